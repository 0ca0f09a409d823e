#pragma once
// KyAnalyticsManager: the game's usage events (hospital chosen, patient
// chosen, video skipped, language chosen...) as named events with typed
// parameters. Each parameter is typed by its value: every integer type
// becomes a 64-bit integer, float and double a floating-point number, and
// anything else text (a bool as "True" / "False").
//
//   KyAnalyticsManager::SendEventLog("selectPeople", {{"hospitalName", room}, {"patientName", key}, {"num", 3}});
//
// Every event is written to the diagnostic log ("Analytics event: name
// k=v ..."). It reaches the analytics service only after the grown-up's
// consent; before it the event is dropped, not queued.
//
// The service is "<server>/analytics/events" (KyAnalyticsService below);
// without a server address nothing is sent. A test may also install a sink
// that sees every event after consent.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/http_client.h"
#include "game/base/component_singleton.h"

namespace kytheon::util {

class KyAnalyticsManager {
 public:
  using Parameter = std::variant<int64_t, double, std::string>;
  using Parameters = std::vector<std::pair<std::string, Parameter>>;
  using Sink = std::function<void(const std::string& name, const Parameters& parameters)>;

  // One value as the service receives it.
  template <class T>
  static Parameter ToParameter(const T& value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, bool>)
      return std::string(value ? "True" : "False");
    else if constexpr (std::is_integral_v<V>)
      return int64_t(value);
    else if constexpr (std::is_floating_point_v<V>)
      return double(value);
    else
      return std::string(value);
  }
  // A parameter list from name/value pairs of any types.
  template <class... Pairs>
  static Parameters Params(const Pairs&... pairs) {
    return Parameters{{pairs.first, ToParameter(pairs.second)}...};
  }

  static void SendEventLog(const std::string& eventKey, const Parameters& diParms = {});
  static void LogPlainEvent(const std::string& name) { SendEventLog(name); }
  static void SelectPeople(const std::string& hospitalName, const std::string& patientName, int num);
  static void SelectSong(const std::string& songName, const std::string& language);
  static void JumpPatientVideo(const std::string& hospitalName, const std::string& patientName);
  static void SelectLanguage(const std::string& language);
  static void MainIconEvent(const std::string& iconName);
  static void LanguageAndTimeZone();
  static void SetScreenView(const std::string&) {}

  // The analytics name of a character key; the key itself when unmapped.
  static std::string GetCharacterName(const std::string& name);
  static const std::map<std::string, std::string>& characterDic();

  // The analytics service; nullptr: the log line only.
  static void SetSink(Sink sink);
  // The text a parameter is logged as ("3", "0.5", "text").
  static std::string Describe(const Parameter& p);
  // One event as the service receives it: {"name", "params" (values keep
  // their type), "time" (UNIX seconds), "install_id"}.
  static nlohmann::ordered_json EventDocument(const std::string& name, const Parameters& parameters);
};

// Delivers analytics events to "<server>/analytics/events" as a JSON POST
// {"events": [...]}, one request at a time. Events wait in memory (never on
// disk: usage statistics are not worth keeping a child's activity in a file)
// while a request is out, while the server cannot be reached and after a
// failed answer; the oldest are dropped beyond kMaxQueued. A batch that was
// not answered with 2xx goes again, first, with the next event.
class KyAnalyticsService : public ComponentSingleton<KyAnalyticsService> {
 public:
  static constexpr const char* kPath = "analytics/events";
  static constexpr size_t kMaxQueued = 200;
  static constexpr size_t kMaxBatch = 50;
  static constexpr double kTimeout = 20;

  // Queues one event (a KyAnalyticsManager::EventDocument) and sends.
  void Add(nlohmann::ordered_json event);

  // Events not yet delivered, the batch in flight included.
  size_t queued() const { return inflight_.size() + queue_.size(); }
  bool sending() const { return sending_; }
  // Events given up because the queue was full.
  size_t dropped() const { return dropped_; }

  void OnFrame(float dt) override;

 private:
  engine::Routine Pump();
  void DropOldest();

  engine::HttpClient http_;
  std::vector<nlohmann::ordered_json> inflight_;
  std::deque<nlohmann::ordered_json> queue_;  // waiting, oldest first
  bool sending_ = false;
  size_t dropped_ = 0;
};

}  // namespace kytheon::util
