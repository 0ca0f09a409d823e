#pragma once
// AdsKit: what the ads read from and report to the app-services kit — the
// remote-configuration values "ad_environment" and "vesta_crm_value", and
// the cross-promotion's analytics events.
//
// The program installs the kit's remote configuration as the reader and its
// analytics as the event sink (game/app/kit_services). Without them (tests of
// the ads alone) reads return the built-in defaults below, as the remote
// configuration does before its first fetch, and events are a log line.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace game {

class AdsKit {
 public:
  // "test" selects the test ad units; the default is "prod".
  static constexpr const char* kAdEnvironment = "ad_environment";
  // "flag#app#link": the app the cross-promotion advertises.
  static constexpr const char* kCrmValue = "vesta_crm_value";

  // A remote-configuration value, or nullopt when the service has none.
  using Reader = std::function<std::optional<std::string>(const std::string& key)>;
  using EventParams = std::map<std::string, std::string>;
  using EventSink = std::function<void(const std::string& name, const EventParams& params)>;

  // The value the reader gives, else the built-in default (empty for keys
  // that have none).
  static std::string GetString(const std::string& key);
  // The built-in default of a key.
  static std::string DefaultValue(const std::string& key);
  // Installs the remote configuration's reader (nullptr: defaults only).
  static void SetReader(Reader reader);

  // An analytics event with text parameters.
  static void LogEvent(const std::string& name, const EventParams& params);
  static void SetEventSink(EventSink sink);
};

}  // namespace game
