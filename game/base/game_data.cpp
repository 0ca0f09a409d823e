/*
 * Reads, changes and stores the chosen language, and builds video folder paths from it. The stored
 * setting wins over the device language, and a change is saved before it is announced.
 */
#include "game/base/game_data.h"

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "game/base/language_code.h"
#include "game/base/msg.h"

namespace game {
namespace {
constexpr const char* kCurLanguageKey = "CurLanguage";
}  // namespace

engine::SystemLanguage GameData::GetCurLanguage() {
  const engine::StoredSettings& settings = engine::StoredSettings::Get();
  // The stored int is cast back without a range check, so its numbering must stay stable between
  // releases.
  if (settings.HasKey(kCurLanguageKey)) return static_cast<engine::SystemLanguage>(settings.GetInt(kCurLanguageKey));
  const engine::SystemLanguage device = engine::Application::systemLanguage();
  switch (device) {
    case engine::SystemLanguage::ChineseSimplified:
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseTraditional:
      return engine::SystemLanguage::Chinese;
    default:
      return device;
  }
}

void GameData::ChangeLanguage(engine::SystemLanguage language) {
  if (language == defaltLanguage) {
    isChangeLanguage = false;
  } else {
    isChangeLanguage = true;
    defaltLanguage = language;
  }
  SaveCurLanguage();
  // Sent after saving, so a handler that calls GetCurLanguage already reads the new language.
  Msg::Send("ChangeLanguageEvent");
}

void GameData::SaveCurLanguage() {
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  settings.SetInt(kCurLanguageKey, static_cast<int>(defaltLanguage));
  settings.Save();
}

std::string GameData::PathVideo(const std::string& fileName) const {
  // Tablets (4:3 up to 16:9) get the "pad" cut of a video, longer screens the "phone" cut.
  bool pad = false;
  // 1920x1200 gives 1.6, under 1.78, so "pad"; 2400x1080 gives 2.22, so "phone". Without a runtime
  // or a screen height it stays "phone".
  if (const engine::Runtime* rt = engine::Runtime::Current(); rt && rt->screenHeight() > 0)
    pad = double(rt->screenWidth()) / double(rt->screenHeight()) <= 16.0 / 9.0;
  const std::string code = LanguageCode::ContentsCode(GetCurLanguage());
  std::filesystem::path p = std::filesystem::path(engine::Application::persistentDataPath()) / "Videos" / fileName /
                            code / (pad ? "pad" : "phone");
  return p.string();
}

}  // namespace game
