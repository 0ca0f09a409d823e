/*
 * Logs usage events and, once consent is given, passes them to an optional sink and to a delivery
 * queue. SendEventLog turns each event into a JSON document, and KyAnalyticsService::Add queues it
 * and starts Pump unless it is already running. Pump moves events from queue_ to inflight_ batch
 * by batch and puts a failed batch back at the front, so the order is kept. OnFrame polls the HTTP
 * client that Pump waits on.
 */
#include "game/services/ky_analytics_manager.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/base/server_address.h"
#include "game/services/ky_application.h"
#include "game/services/language_code.h"
#include "game/util/date_time_util.h"

ENGINE_COMPONENT(kytheon::util::KyAnalyticsService) {}

namespace kytheon::util {
namespace {
KyAnalyticsManager::Sink& TheService() {
  static KyAnalyticsManager::Sink sink;
  return sink;
}
}  // namespace

const std::map<std::string, std::string>& KyAnalyticsManager::characterDic() {
  static const std::map<std::string, std::string> table = {
      {"policeman", "police"},        {"fireman", "firefighter"},
      {"repairman", "mechanic"},      {"yellowHairKid", "yellow_hair"},
      {"brownHairKid", "curly_hair"}, {"blackHairKid", "black_hair"},
      {"giraffe", "giraffe"},         {"eagle", "eagle"},
      {"dinosaur", "dino"},           {"lion", "lion"},
      {"leopard", "cheetah"},         {"bear", "bear"},
  };
  return table;
}

std::string KyAnalyticsManager::GetCharacterName(const std::string& name) {
  // The match is exact and case-sensitive: "policeman" becomes "police", while "Policeman" comes
  // back unchanged.
  auto it = characterDic().find(name);
  return it == characterDic().end() ? name : it->second;
}

void KyAnalyticsManager::SetSink(Sink sink) { TheService() = std::move(sink); }

std::string KyAnalyticsManager::Describe(const Parameter& p) {
  if (const int64_t* i = std::get_if<int64_t>(&p)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&p)) {
    // The stream's default format gives "0.5" where std::to_string would give "0.500000", but it
    // keeps six significant digits: 1234567.0 reads "1.23457e+06". This affects the log text only,
    // as EventDocument stores the double itself.
    std::ostringstream s;
    s << *d;
    return s.str();
  }
  return std::get<std::string>(p);
}

void KyAnalyticsManager::SendEventLog(const std::string& eventKey, const Parameters& diParms) {
  std::string line = "Analytics event: " + eventKey;
  for (const auto& [k, v] : diParms) line += " " + k + "=" + Describe(v);
  engine::Log::Info(line);
  // The order of the checks matters: the log line needs no consent, the sink needs consent but no
  // server address, and the service needs both.
  if (!KyApplication::HasConsent()) return;
  if (const Sink& s = TheService()) s(eventKey, diParms);
  if (!game::ServerAddress::IsSet()) return;
  if (KyAnalyticsService* service = KyAnalyticsService::Instance()) service->Add(EventDocument(eventKey, diParms));
}

nlohmann::ordered_json KyAnalyticsManager::EventDocument(const std::string& name, const Parameters& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Visiting the variant stores numbers as JSON numbers instead of text. If a name occurs twice,
  // the later value wins.
  for (const auto& p : parameters) std::visit([&](const auto& value) { params[p.first] = value; }, p.second);
  return {{"name", name},
          {"params", std::move(params)},
          {"time", DateTimeUtil::GetTimeStamp()},
          {"install_id", KyApplication::InstallId()}};
}

void KyAnalyticsService::Add(nlohmann::ordered_json event) {
  queue_.push_back(std::move(event));
  DropOldest();
  // A running Pump picks the new event up in its own loop; a second one would overwrite inflight_.
  if (!sending_) StartRoutine(Pump());
}

engine::Routine KyAnalyticsService::Pump() {
  sending_ = true;
  while (!queue_.empty()) {
    // The address is looked up again for each batch. If it is gone, the loop ends before anything
    // leaves queue_.
    const std::string url = game::ServerAddress::Url(kPath);
    if (url.empty()) break;
    // With 120 events waiting, three requests go out in turn, with 50, 50 and 20 events.
    const size_t n = std::min(queue_.size(), kMaxBatch);
    inflight_.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + long(n)));
    queue_.erase(queue_.begin(), queue_.begin() + long(n));
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}};
    // The body is a serialized copy, so inflight_ still holds the events if they have to be queued
    // again.
    request.body = nlohmann::ordered_json{{"events", inflight_}}.dump(-1, ' ', false,
                                                                      nlohmann::ordered_json::error_handler_t::replace);
    request.timeout = kTimeout;
    std::shared_ptr<engine::HttpTransfer> t = http_.Send(std::move(request));
    co_await engine::WaitOperation(t);
    if (t->succeeded() && t->status() / 100 == 2) {
      inflight_.clear();
      continue;  // what came meanwhile goes at once
    }
    engine::Log::Warning("KyAnalyticsService: " + std::to_string(inflight_.size()) + " event(s) not delivered (" +
                         (t->error().empty() ? "status " + std::to_string(t->status()) : t->error()) +
                         "); kept for the next send");
    queue_.insert(queue_.begin(), std::make_move_iterator(inflight_.begin()), std::make_move_iterator(inflight_.end()));
    // This must come before DropOldest, because queued() counts inflight_ too. With 50 events put
    // back in front of 150, the total would read 250 instead of 200 and 50 events would be lost.
    inflight_.clear();
    DropOldest();
    // Leaving the loop avoids hammering a server that does not answer; no timer retries, so the
    // batch waits for the next Add.
    break;  // the next event sends again
  }
  sending_ = false;
}

void KyAnalyticsService::DropOldest() {
  // Events in flight count towards the limit but cannot be dropped: with 50 out, at most 150 may
  // wait. The test for an empty queue_ guards pop_front.
  while (queued() > kMaxQueued && !queue_.empty()) {
    queue_.pop_front();
    ++dropped_;
  }
}

void KyAnalyticsService::OnFrame(float) { http_.Poll(); }

void KyAnalyticsManager::SelectPeople(const std::string& hospitalName, const std::string& patientName, int num) {
  // The cast selects the variant's integer type, so num is sent as a JSON number.
  SendEventLog("selectPeople", {{"hospitalName", hospitalName}, {"patientName", patientName}, {"num", int64_t(num)}});
}

void KyAnalyticsManager::SelectSong(const std::string& songName, const std::string& language) {
  SendEventLog("selectSong", {{"songName", songName}, {"language", language}});
}

void KyAnalyticsManager::JumpPatientVideo(const std::string& hospitalName, const std::string& patientName) {
  SendEventLog("jumpPatientVideo", {{"hospitalName", hospitalName}, {"patientName", patientName}});
}

void KyAnalyticsManager::SelectLanguage(const std::string& language) {
  SendEventLog("selectLanguage", {{"language", language}});
}

void KyAnalyticsManager::MainIconEvent(const std::string& iconName) {
  SendEventLog("clickMainIcon", {{"iconName", iconName}});
}

void KyAnalyticsManager::LanguageAndTimeZone() {
  SendEventLog("languageAndTimeZone", {{"language", LanguageCode::NameOf(engine::Application::systemLanguage())},
                                       {"timezone", DateTimeUtil::GetTimeZone()}});
}

}  // namespace kytheon::util
