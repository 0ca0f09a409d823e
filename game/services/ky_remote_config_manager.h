#pragma once
// KyRemoteConfigManager: the game's tunable values. Every key has a built-in
// default; a fetch from the config service ("<server>/config/remote_config.json",
// a JSON object of key → value) brings values that count once activated.
// Reads never wait: until a fetched value is active they return the default,
// with or without the service.
//
//   int64_t n = KyRemoteConfigManager::GetIntValue(KyRemoteConfigKey::INTERSTITIAL_FREQUENCY);  // 3
//
// The fetch identifies the device to the service, so it is made only after
// the grown-up's consent and only with a server address. A failed fetch (no
// answer, a status other than 200, a document that is not an object) keeps
// the values in force.
//
// Live updates: once SetDefaultConfig() has run, the values are fetched
// again every kRefreshSeconds of real time and whenever the game comes back
// to the foreground. A fetched document replaces the active values as a
// whole (a key the service no longer lists goes back to its default); the
// keys whose value changed are logged.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/http_client.h"
#include "game/base/component_singleton.h"

namespace kytheon::util {

struct KyRemoteConfigKey {
  static constexpr const char* INTERSTITIAL_FREQUENCY = "return_trigger_ad_count";
  static constexpr const char* INTERSTITIAL_FREQUENCY_VIDEO = "interstitial_frequency_video";
  static constexpr const char* LOCK_BTN = "lock_btn";
  static constexpr const char* SOURCE_LOCK = "source_lock";
  static constexpr const char* TOPPING_LOCK = "topping_lock";
  static constexpr const char* AD_ENVIRONMENT = "ad_environment";
  static constexpr const char* CRM_VALUE = "vesta_crm_value";
};

class KyRemoteConfigManager : public ComponentSingleton<KyRemoteConfigManager> {
 public:
  static constexpr const char* kPath = "config/remote_config.json";
  static constexpr double kTimeout = 15;
  static constexpr double kRefreshSeconds = 600;

  // The built-in defaults.
  static const nlohmann::json& Defaults();

  // Fetches (after consent, with a server) and activates what arrives.
  static void SetDefaultConfig();
  // Starts a fetch; false when none may be made now.
  static bool FetchDataAsync();
  // Makes the fetched values the ones reads return (a live update does
  // this); returns the keys whose value changed. Nothing pending: no change.
  static std::vector<std::string> Activate();

  // The value as an integer (a number, or a text holding one); 0 with an
  // error line for a key that has no value or one of another kind.
  static int64_t GetIntValue(const std::string& key);
  // The value as text (numbers in their plain form); `defaultValue` when there is none.
  static std::string GetStringValue(const std::string& key, const std::string& defaultValue = "");
  // true, "true" or a non-zero number; false otherwise (an error line when missing).
  static bool GetBooleanValue(const std::string& key);

  // A fetch is running.
  bool fetching() const { return fetching_; }
  // Completed fetches that brought values.
  int fetchCount() const { return fetchCount_; }

  void OnFrame(float dt) override;
  void OnAppFocus(bool focused) override;
  void OnAppPause(bool paused) override;

  // Tests: back to the defaults only.
  static void ResetForTests();

 private:
  static const nlohmann::json* Value(const std::string& key);
  engine::Routine Fetch(std::string url);

  engine::HttpClient http_;
  bool fetching_ = false;
  int fetchCount_ = 0;
  double sinceFetch_ = 0;  // real seconds since the last fetch began
};

}  // namespace kytheon::util
