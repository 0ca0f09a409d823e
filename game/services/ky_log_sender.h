#pragma once
// KyLogSender: the kit's event log, delivered to the log server's "/q.php"
// as a form POST ("data=" + the percent-encoded JSON document).
//
//   KyLogSender::SendEventLog("start_app");
//   KyLogSender::SendEventLog("tts", {{"stime", 61}});
//
// Delivery is reliable across bad networks and crashes:
// - Every event not yet delivered is kept in "my_app_data/send_failed_event.json"
//   (replaced atomically), written before its request goes out, so a crash or
//   a killed game loses nothing.
// - There is one queue and one POST at a time. A batch is the events raised
//   since the last request, then the older undelivered ones.
// - Only a 200 answer delivers a batch; then the file keeps only what came
//   after. Any other answer, a cut answer, a refused or timed-out connection
//   keeps the batch, which goes again with the next event (or the next start).
// - Each event carries a random "event_id", so a batch the server took but
//   whose answer never arrived (the game ended meanwhile) is sent again and
//   counted once.
// - A damaged file is set aside ("...damaged") and sending goes on.
//
// Privacy: nothing is sent or kept before the grown-up's consent is stored
// ("policy_agree"): events raised before it are dropped. The "id" sent is
// the random install id made after consent. Without a server address
// (ServerAddress) nothing is sent and nothing is kept. With MuteEventLog
// nothing is sent and the file is left as it is.
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/http_client.h"
#include "game/base/component_singleton.h"

namespace kytheon::util {

// One event: its name, its local creation time ("yyyy-MM-dd HH:mm:ss"), its
// parameters (an ordered JSON object, or null) and its delivery id.
struct KyEventLog {
  std::string name;
  std::string time;
  nlohmann::ordered_json data;
  std::string eventId;

  // A new event now, with a fresh id.
  static KyEventLog Make(std::string name, nlohmann::ordered_json data = nullptr);
};

class KyLogSender : public ComponentSingleton<KyLogSender> {
 public:
  static constexpr const char* kPath = "/q.php";
  static constexpr const char* failedEventLogListFile = "send_failed_event.json";
  static constexpr const char* kLocalFolder = "my_app_data";
  // Seconds a request may take in all.
  static constexpr double kTimeout = 20;

  // Class-wide user data, filled once per run by SetUserData().
  static bool isUserDataSetted;
  static std::string cms_id, lang, country, os, os_ver, id, device, variant, app_id, app_ver;
  static int timezone;

  // Sends one new event (dropped before consent, muted or without a server).
  static void SendEventLog(const std::string& eventName, nlohmann::ordered_json data = nullptr);
  static void SendEventLog(KyEventLog eventLog);
  static void SendEventLog(std::vector<KyEventLog> eventLogList);
  static void SetUserData();
  // Writes `eventLogList` as the failed-event file (atomically); false when
  // it could not be written.
  static bool SaveFailedLog(const std::vector<KyEventLog>& eventLogList);
  // The failed-event file's path.
  static std::string FailedEventFile();

  // The request document of a batch, and the form body that carries it.
  static nlohmann::ordered_json RequestDocument(const std::vector<KyEventLog>& batch);
  static std::string FormBody(const nlohmann::ordered_json& document);
  // application/x-www-form-urlencoded escaping of one value.
  static std::string PercentEncode(const std::string& text);

  // Events not yet delivered (in flight, new, older), for tests.
  size_t undelivered() const { return inflight_.size() + fresh_.size() + older_.size(); }
  bool sending() const { return sending_; }

  void OnFrame(float dt) override;
  void OnDestroyed() override;

  // Tests: forgets the class-wide user data.
  static void ResetForTests();

 private:
  void Add(std::vector<KyEventLog> events);
  void LoadFileOnce();
  void Persist();
  engine::Routine Pump();

  engine::HttpClient http_;
  std::vector<KyEventLog> inflight_;
  std::vector<KyEventLog> fresh_;
  std::vector<KyEventLog> older_;
  bool loaded_ = false;
  bool sending_ = false;
};

}  // namespace kytheon::util
