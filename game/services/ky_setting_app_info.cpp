/*
 * Loads the app's settings from a JSON text asset and derives store ids, the device class and the
 * patch address from them. Instance triggers Load on first use, and Load has Parse check the text
 * and fill the one shared settings object that the getters read. GetPatcherUrl joins the pieces:
 * server address, test mode, app id and screen class. Apart from the settings, the only state is
 * patcherUrl, which holds the result of the latest GetPatcherUrl call.
 */
#include "game/services/ky_setting_app_info.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "game/base/server_address.h"
#include "game/services/ky_application.h"

namespace kytheon::util {

std::string KySettingAppInfomation::patcherUrl;

namespace {

struct SettingsState {
  KyProjectAppSettings settings;
  // Means that loading was tried, not that it succeeded.
  bool loaded = false;
};

SettingsState& SettingsNow() {
  static SettingsState state;
  return state;
}

// Reads `key` into `out` when present; a value of the wrong type is a fault.
template <class T>
bool Read(const nlohmann::json& doc, const char* key, T& out, std::string& error) {
  auto it = doc.find(key);
  // An absent key is no fault: the field keeps the value it already has.
  if (it == doc.end()) return true;
  // There is no conversion between kinds, so 1 or "true" is refused for a flag.
  const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
  if (!fits) {
    error = std::string("\"") + key + "\" is not " + (std::is_same_v<T, bool> ? "true or false" : "a text");
    return false;
  }
  out = it->get<T>();
  return true;
}

}  // namespace

// Works on a fresh copy of the built-in values and assigns it to the result only at the end. A
// damaged text therefore leaves the result untouched, and a key missing from a good text gets its
// built-in value, not the one held before.
bool KySettingAppInfomation::Parse(const std::string& text, KyProjectAppSettings& out, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  KyProjectAppSettings s;
  // Each table pairs a JSON key with the member it fills, so a new flag or text needs a row here
  // besides its field. Keys in the document that no row names are ignored.
  const std::pair<const char*, bool KyProjectAppSettings::*> flags[] = {
      {"RequireInternet", &KyProjectAppSettings::RequireInternet},
      {"RequireNetworkState", &KyProjectAppSettings::RequireNetworkState},
      {"RequireCamera", &KyProjectAppSettings::RequireCamera},
      {"RequireRecord", &KyProjectAppSettings::RequireRecord},
      {"RequireWriteExternal", &KyProjectAppSettings::RequireWriteExternal},
      {"OptionalInternet", &KyProjectAppSettings::OptionalInternet},
      {"OptionalNetworkState", &KyProjectAppSettings::OptionalNetworkState},
      {"OptionalCamera", &KyProjectAppSettings::OptionalCamera},
      {"OptionalRecord", &KyProjectAppSettings::OptionalRecord},
      {"OptionalWriteExternal", &KyProjectAppSettings::OptionalWriteExternal},
      {"MuteEventLog", &KyProjectAppSettings::MuteEventLog},
  };
  const std::pair<const char*, std::string KyProjectAppSettings::*> texts[] = {
      {"AppName", &KyProjectAppSettings::AppName},
      {"AppSKU", &KyProjectAppSettings::AppSKU},
      {"AppURLScheme", &KyProjectAppSettings::AppURLScheme},
      {"appId_amazon", &KyProjectAppSettings::appId_amazon},
      {"appId_googlemarket", &KyProjectAppSettings::appId_googlemarket},
      {"appId_appstore", &KyProjectAppSettings::appId_appstore},
      {"storeId_amazon", &KyProjectAppSettings::storeId_amazon},
      {"storeId_googlemarket", &KyProjectAppSettings::storeId_googlemarket},
      {"bundleId_appstore", &KyProjectAppSettings::bundleId_appstore},
      {"storeId_appstore", &KyProjectAppSettings::storeId_appstore},
  };
  for (const auto& [key, field] : flags)
    if (!Read(doc, key, s.*field, error)) return false;
  for (const auto& [key, field] : texts)
    if (!Read(doc, key, s.*field, error)) return false;
  if (auto it = doc.find("AndroidPlatform"); it != doc.end()) {
    // The integer test comes first, so texts and fractions such as 1.0 are refused before a number
    // is read; 2 is refused by the range test.
    if (!it->is_number_integer() || (it->get<int>() != 0 && it->get<int>() != 1)) {
      error = "\"AndroidPlatform\" is neither 0 (Google) nor 1 (Amazon)";
      return false;
    }
    s.androidPlatform = AndroidPlatform(it->get<int>());
  }
  out = s;
  return true;
}

bool KySettingAppInfomation::Load() {
  SettingsState& state = SettingsNow();
  // Set before the attempt, so a missing or damaged asset is logged once and not on every Instance
  // call; an explicit Load tries again.
  state.loaded = true;
  std::string error;
  std::shared_ptr<engine::TextAsset> asset;
  // A missing asset skips the load and leaves the error text empty, so the message below adds a
  // reason only when loading itself reported one.
  if (engine::Resources::Exists(kAssetName, "text"))
    asset = std::static_pointer_cast<engine::TextAsset>(
        engine::Resources::LoadAny("text", kAssetName, typeid(engine::TextAsset), &error).ptr);
  if (!asset) {
    engine::Log::Error(std::string("No kit settings \"") + kAssetName + "\"" + (error.empty() ? "" : ": " + error) +
                       "; the built-in values hold");
    return false;
  }
  if (!Parse(asset->text, state.settings, error)) {
    engine::Log::Error(std::string("The kit settings \"") + kAssetName + "\" are damaged (" + error +
                       "); the built-in values hold");
    return false;
  }
  return true;
}

// Callers get the shared object itself, so a change made through it is seen by later readers such
// as the permission masks, until a successful Load overwrites it.
KyProjectAppSettings& KySettingAppInfomation::Instance() {
  if (!SettingsNow().loaded) Load();
  return SettingsNow().settings;
}

std::string KySettingAppInfomation::GetAppId() {
  const KyProjectAppSettings& s = Instance();
  // The Amazon or Google choice counts only on Android; elsewhere androidPlatform is not looked
  // at.
  if (engine::Application::platform() != engine::Platform::Android) return s.appId_appstore;
  return s.androidPlatform == AndroidPlatform::Amazon ? s.appId_amazon : s.appId_googlemarket;
}

std::string KySettingAppInfomation::GetstoreId() {
  const KyProjectAppSettings& s = Instance();
  return s.androidPlatform == AndroidPlatform::Amazon ? s.storeId_amazon : s.storeId_googlemarket;
}

DeviceType KySettingAppInfomation::DeviceTypeOf(int width, int height) {
  // This also keeps the division below from meeting a zero.
  if (width <= 0 || height <= 0) return DeviceType::Unknown;
  const float ratio = float(std::max(width, height)) / float(std::min(width, height));
  // The width itself is tested, not the longer side: 1280 x 800 has ratio 1.6 and is a tablet,
  // while 800 x 1280 has the same ratio but is a phone. 1920 x 1080, at about 1.78, is a phone by
  // its ratio.
  return width > 1000 && ratio < 1.6161617f ? DeviceType::Tablet : DeviceType::Phone;
}

DeviceType KySettingAppInfomation::GetdeviceType() {
  engine::Runtime* rt = engine::Runtime::Current();
  // Without a runtime there is no screen to measure; GetPatcherUrl then uses the "phone" ending,
  // as it does for each class but Tablet.
  return rt ? DeviceTypeOf(rt->screenWidth(), rt->screenHeight()) : DeviceType::Unknown;
}

std::string KySettingAppInfomation::GetPatcherUrl() {
  if (!game::ServerAddress::IsSet()) {
    // Emptied so that an address from an earlier call does not linger once the server is unset.
    patcherUrl.clear();
    return "";
  }
  // Asking the platform may fail; the live service is the safe answer then
  // (a released game must never fetch test patches).
  bool testMode = false;
  try {
    testMode = KyApplication::Platform().IsTestMode();
  } catch (const std::exception& e) {
    // Only logged: testMode is still false here, so the production path is chosen below.
    engine::Log::Error(std::string("GetPatcherUrl: ") + e.what());
  }
  const std::string endpoint = game::ServerAddress::Url(testMode ? kTestVersionPath : kProductionVersionPath);
  // With the built-in settings on a phone the address ends in "/dentist_phone".
  patcherUrl = endpoint + "/" + GetAppId() + "_" + (GetdeviceType() == DeviceType::Tablet ? "tablet" : "phone");
  return patcherUrl;
}

}  // namespace kytheon::util
