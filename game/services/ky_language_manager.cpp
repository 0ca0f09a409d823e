/*
 * Decides the contents language and turns a language into its path code. ContentsLanguage() looks
 * in the run's cache, then in the stored settings, then at the system language; a choice made from
 * the last goes through Store(), which writes, saves and caches it. SetContentsLanguage() uses the
 * same Store() after checking the language against usableLanguages.
 */
#include "game/services/ky_language_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "game/base/game_data.h"
#include "game/base/language_code.h"
#include "game/services/language_code.h"

namespace kytheon::util {
namespace {
constexpr const char* kKey = "contentsLanguage";
// Handed back when the key is absent, so that a stored 0 is still read as a language.
constexpr int kNothingStored = -999;
}  // namespace

const std::vector<engine::SystemLanguage> KyLanguageManager::usableLanguages = {engine::SystemLanguage::English,
                                                                                engine::SystemLanguage::Korean};
std::optional<engine::SystemLanguage> KyLanguageManager::contentslLanguage;

engine::SystemLanguage KyLanguageManager::ContentsLanguage() {
  if (contentslLanguage) return *contentslLanguage;
  const int stored = engine::StoredSettings::Get().GetInt(kKey, kNothingStored);
  // Returned as stored, without a check against usableLanguages and without filling the cache.
  if (stored != kNothingStored) return static_cast<engine::SystemLanguage>(stored);
  const engine::SystemLanguage phone = engine::Application::systemLanguage();
  // The first choice sticks: a French system gets English stored, and a later change of the system
  // language has no effect while that value is there.
  return Store(IsUsableLanguage(phone) ? phone : defaltLanguage);
}

void KyLanguageManager::SetContentsLanguage(engine::SystemLanguage language) {
  if (!IsUsableLanguage(language)) {
    engine::Log::Error("[KyLanguageManager] " + LanguageCode::NameOf(language) + " is not a usable contents language");
    return;
  }
  Store(language);
}

std::string KyLanguageManager::GetLanguageCode(engine::SystemLanguage language) {
  if (language == engine::SystemLanguage::Unknown) language = game::GameData::GetCurLanguage();
  // The `game::` prefix matters, because a plain LanguageCode here is the kit's own class, the one
  // used in Store().
  return game::LanguageCode::ContentsCode(language);
}

bool KyLanguageManager::IsUsableLanguage(engine::SystemLanguage language) {
  return std::find(usableLanguages.begin(), usableLanguages.end(), language) != usableLanguages.end();
}

engine::SystemLanguage KyLanguageManager::Store(engine::SystemLanguage language) {
  if (LanguageCode::GetCode(language) == "zh") language = engine::SystemLanguage::Chinese;
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  settings.SetInt(kKey, static_cast<int>(language));
  settings.Save();
  contentslLanguage = language;
  return language;
}

// The stored setting stays, so the next ContentsLanguage() reads that one.
void KyLanguageManager::ResetForTests() { contentslLanguage.reset(); }

}  // namespace kytheon::util
