/*
 * Delivers events to the game's server in batches and keeps the undelivered ones in a file between
 * runs. SendEventLog() drops events without consent, when muted or without a server; the others
 * reach Add(), which queues them in fresh_, writes the file and starts Pump() if it is idle.
 * Pump() moves fresh_ and older_ into inflight_, posts them as one form and, on failure, puts them
 * back in older_. Persist() rewrites the file from these three lists, so the old file must be
 * loaded before its first call.
 */
#include "game/services/ky_log_sender.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/base/server_address.h"
#include "game/services/ky_application.h"
#include "game/services/ky_language_manager.h"
#include "game/services/ky_native_manager.h"
#include "game/services/ky_setting_app_info.h"
#include "game/services/language_code.h"
#include "game/services/time_checker.h"
#include "game/util/date_time.h"

ENGINE_COMPONENT(kytheon::util::KyLogSender) {}

namespace kytheon::util {
namespace {

using Json = nlohmann::ordered_json;

std::string NowText() {
  const DateTime now = DateTime::Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  return text;
}

// One generator is seeded on first use and then shared. Its 64 bits print as 16 digits,
// zero-padded to a fixed length.
std::string RandomEventId() {
  static std::mt19937_64 rng{std::random_device{}()};
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(rng()));
  return text;
}

// These keys are the ones ParseFailedFile() reads back, so the two must change together. The event
// id is kept, and a resend after a restart carries the same one.
Json ToFileEntry(const KyEventLog& e) {
  return Json{{"name", e.name}, {"time", e.time}, {"data", e.data}, {"event_id", e.eventId}};
}

// The events of a failed-event file; throws on a damaged one.
std::vector<KyEventLog> ParseFailedFile(const std::string& text) {
  std::vector<KyEventLog> events;
  const Json doc = Json::parse(text);
  for (const Json& j : doc.at("failed_event")) {
    KyEventLog e;
    // Only the name is required; a missing one throws and rejects the whole file, not just this
    // event.
    e.name = j.at("name").get<std::string>();
    e.time = j.value("time", std::string());
    e.data = j.contains("data") ? j.at("data") : Json();
    if (!e.data.is_null() && !e.data.is_object()) throw std::runtime_error("an event's data is not an object");
    e.eventId = j.value("event_id", std::string());
    // An entry saved without an id gets one now, so it does not go out with an empty id.
    if (e.eventId.empty()) e.eventId = RandomEventId();
    events.push_back(std::move(e));
  }
  return events;
}

bool ConsentGiven() { return KyApplication::HasConsent(); }

}  // namespace

bool KyLogSender::isUserDataSetted = false;
std::string KyLogSender::cms_id, KyLogSender::lang, KyLogSender::country, KyLogSender::os, KyLogSender::os_ver,
    KyLogSender::id, KyLogSender::device, KyLogSender::variant, KyLogSender::app_id, KyLogSender::app_ver;
int KyLogSender::timezone = 0;

// Time and id are fixed when the event is raised, so a late or repeated delivery still shows the
// original moment.
KyEventLog KyEventLog::Make(std::string name, nlohmann::ordered_json data) {
  return KyEventLog{std::move(name), NowText(), std::move(data), RandomEventId()};
}

void KyLogSender::ResetForTests() {
  isUserDataSetted = false;
  cms_id = lang = country = os = os_ver = id = device = variant = app_id = app_ver = "";
  timezone = 0;
}

// Fills the sender fields that each request repeats. Add() calls it once per run, after the
// consent check, because InstallId() gives "" before consent.
void KyLogSender::SetUserData() {
  cms_id = KySettingAppInfomation::GetAppId();
  lang = KyNativeManager::GetLanguageCodeFromNative();
  if (lang.empty()) lang = LanguageCode::GetCode(engine::Application::systemLanguage());
  country = KyNativeManager::GetCountryCodeFromNative();
  // "KR" becomes "kr". The cast is needed because tolower is undefined for negative char values.
  for (char& c : country) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Seconds east of UTC, daylight saving included: nine hours ahead is 32400.
  timezone = int(local.tm_gmtoff);
  os = "linux";
  os_ver = KyNativeManager::GetOsVersion();
  id = KyApplication::InstallId();
  device = KyNativeManager::GetDeviceModel();
  variant = KySettingAppInfomation::GetdeviceType() == DeviceType::Tablet ? "galtab" : "gals";
  app_id = KySettingAppInfomation::GetstoreId();
  app_ver = engine::Application::version();
  isUserDataSetted = true;
}

std::string KyLogSender::FailedEventFile() {
  return engine::Application::persistentDataPath() + "/" + kLocalFolder + "/" + failedEventLogListFile;
}

// Replaces the whole file, so the list must hold every event still to be kept. Invalid UTF-8 in an
// event is replaced while dumping instead of throwing.
bool KyLogSender::SaveFailedLog(const std::vector<KyEventLog>& eventLogList) {
  Json list = Json::array();
  for (const KyEventLog& e : eventLogList) list.push_back(ToFileEntry(e));
  engine::MakeDirectories(engine::Application::persistentDataPath() + "/" + kLocalFolder);
  if (engine::WriteFileAtomic(FailedEventFile(),
                              Json{{"failed_event", list}}.dump(2, ' ', false, Json::error_handler_t::replace)))
    return true;
  engine::Log::Error("KyLogSender: the undelivered events could not be written to " + FailedEventFile());
  return false;
}

Json KyLogSender::RequestDocument(const std::vector<KyEventLog>& batch) {
  // Unknown values go out as null, not as empty strings.
  auto field = [](const std::string& v) { return v.empty() ? Json() : Json(v); };
  Json doc;
  doc["cms_id"] = field(cms_id);
  doc["lang"] = field(lang);
  doc["country"] = field(country);
  doc["timezone"] = timezone;
  doc["os"] = field(os);
  doc["os_ver"] = field(os_ver);
  doc["id"] = field(id);
  doc["device"] = field(device);
  doc["app_ver"] = field(app_ver);
  doc["app_id"] = field(app_id);
  doc["variant"] = field(variant);
  Json log = Json::array();
  for (const KyEventLog& e : batch) {
    Json entry{{"event", e.name}, {"time", e.time}};
    if (e.data.is_object())
      for (auto it = e.data.begin(); it != e.data.end(); ++it) entry[it.key()] = it.value();
    // Set after the data is merged in, so a data member called "event_id" cannot replace the real
    // id. Data {"level": 3} becomes a plain "level" beside "event" and "time", and a member with
    // one of those two names would overwrite it.
    entry["event_id"] = e.eventId;
    log.push_back(std::move(entry));
  }
  doc["log"] = std::move(log);
  return doc;
}

std::string KyLogSender::PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3 / 2);
  // Works on bytes, not characters: a space becomes "%20" and "é" in UTF-8 becomes "%C3%A9". The
  // unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Encoding the document turns any "&" or "=" inside it into escapes, so the body stays a single
// form field.
std::string KyLogSender::FormBody(const Json& document) {
  return "data=" + PercentEncode(document.dump(2, ' ', false, Json::error_handler_t::replace));
}

void KyLogSender::SendEventLog(const std::string& eventName, nlohmann::ordered_json data) {
  SendEventLog(KyEventLog::Make(eventName, std::move(data)));
}

void KyLogSender::SendEventLog(KyEventLog eventLog) {
  std::vector<KyEventLog> list;
  list.push_back(std::move(eventLog));
  SendEventLog(std::move(list));
}

void KyLogSender::SendEventLog(std::vector<KyEventLog> eventLogList) {
  // Checked before Instance() is reached, so without consent no user data is gathered and nothing
  // is written to disk.
  if (!ConsentGiven()) {
    engine::Log::Info("KyLogSender: no consent yet; dropped " + std::to_string(eventLogList.size()) + " event(s)");
    return;
  }
  // Events dropped here or for want of a server are not saved for later either.
  if (KySettingAppInfomation::Current().MuteEventLog) return;
  if (!game::ServerAddress::IsSet()) return;
  if (KyLogSender* sender = Instance()) sender->Add(std::move(eventLogList));
}

void KyLogSender::LoadFileOnce() {
  if (loaded_) return;
  // Set before reading, so a file that fails is not tried again in this run.
  loaded_ = true;
  const std::string path = FailedEventFile();
  std::optional<std::string> text = engine::ReadFile(path);
  if (!text || text->empty()) return;
  try {
    older_ = ParseFailedFile(*text);
  } catch (const std::exception& e) {
    const std::string aside = path + ".damaged";
    std::error_code ec;
    // Moved away because the next Persist() would write over it. The error code keeps a failed
    // rename from throwing.
    std::filesystem::rename(path, aside, ec);
    engine::Log::Error("KyLogSender: " + path + " is damaged (" + e.what() + "); set aside as " + aside);
    older_.clear();
  }
}

void KyLogSender::Persist() {
  std::vector<KyEventLog> all;
  all.reserve(undelivered());
  all.insert(all.end(), inflight_.begin(), inflight_.end());
  all.insert(all.end(), fresh_.begin(), fresh_.end());
  all.insert(all.end(), older_.begin(), older_.end());
  // With nothing left to deliver the file is removed, so the next start does not send old events
  // again. A file that is already gone is no error.
  if (all.empty()) {
    std::error_code ec;
    std::filesystem::remove(FailedEventFile(), ec);
    return;
  }
  SaveFailedLog(all);
}

void KyLogSender::Add(std::vector<KyEventLog> events) {
  if (!isUserDataSetted) SetUserData();
  // Must come before Persist(), which would otherwise replace the earlier run's events with only
  // the new ones.
  LoadFileOnce();
  for (KyEventLog& e : events) fresh_.push_back(std::move(e));
  Persist();  // on disk before it goes out
  // While a request is out, the new events just wait in fresh_, and the running Pump() takes them
  // in its next round.
  if (!sending_) StartRoutine(Pump());
}

engine::Routine KyLogSender::Pump() {
  sending_ = true;
  // Only fresh events keep the loop going. After a failure older_ alone does not, which prevents
  // endless retries against a server that is down.
  while (!fresh_.empty()) {
    inflight_.clear();
    inflight_.insert(inflight_.end(), fresh_.begin(), fresh_.end());
    inflight_.insert(inflight_.end(), older_.begin(), older_.end());
    // Emptied before the wait, so events raised meanwhile stay apart from the batch. With 2 fresh
    // and 3 older events 5 go out; if that fails and 1 more arrives, the next batch has 6.
    fresh_.clear();
    older_.clear();
    const std::string url = game::ServerAddress::Url(kPath);
    if (url.empty()) {
      // The events are already in the file from Add(), so leaving the loop without Persist() loses
      // nothing.
      older_ = std::move(inflight_);
      inflight_.clear();
      break;
    }
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = FormBody(RequestDocument(inflight_));
    request.timeout = kTimeout;
    std::shared_ptr<engine::HttpTransfer> transfer = http_.Send(std::move(request));
    co_await engine::WaitOperation(transfer);
    // Only status 200 counts as delivered; another success code such as 204 keeps the events for a
    // resend.
    if (transfer->succeeded() && transfer->status() == 200) {
      inflight_.clear();
    } else {
      engine::Log::Warning(
          "KyLogSender: " + std::to_string(inflight_.size()) + " event(s) not delivered (" +
          (transfer->error().empty() ? "status " + std::to_string(transfer->status()) : transfer->error()) +
          "); kept for the next send");
      older_ = std::move(inflight_);
      inflight_.clear();
    }
    // The first finished request of a run makes the session timer, which
    // reports the previous session.
    TimeChecker::Instance();
    // Events raised meanwhile go at once (taking any undelivered along);
    // otherwise the next event does.
    Persist();
  }
  sending_ = false;
}

void KyLogSender::OnFrame(float) { http_.Poll(); }

// inflight_ is emptied only once a request has finished, so an event whose answer never came is
// saved and sent again. With nothing pending Persist() is skipped, since it would remove a file
// that this object may not have loaded.
void KyLogSender::OnDestroyed() {
  // Whatever is still in flight stays in the file for the next start.
  if (undelivered() > 0) Persist();
}

}  // namespace kytheon::util
