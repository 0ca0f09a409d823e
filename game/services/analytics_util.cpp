/*
 * Turns game events into one-line JSON texts and moves them through three places: eventList in
 * memory, the stored file, and sendingList while a request is out. OnFrame drives CronAnalyse,
 * which merges the file with memory, writes the result back and starts SendRoutine; that routine
 * hands the lines to API and trims the file by count on success. Trimming by count works only
 * because the sent lines stay at the head of the file and later saves append behind them.
 * isSending guards this order: it blocks a second send and makes DropOldest spare the head.
 */
#include "game/services/analytics_util.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "game/base/path_mgr.h"
#include "game/base/server_address.h"
#include "game/services/api.h"
#include "game/services/ky_application.h"
#include "game/services/ky_native_manager.h"
#include "game/services/ky_native_manager.h"
#include "game/util/date_time_util.h"

ENGINE_COMPONENT(kytheon::util::AnalyticsUtil) {}

namespace kytheon::util {
namespace {

using Json = nlohmann::ordered_json;

// The function-local static is built on first use, and the returned reference lets SetNetworkProbe
// assign through it. An empty function means that the interfaces are examined instead.
std::function<AnalyticsUtil::Network()>& NetworkProbe() {
  static std::function<AnalyticsUtil::Network()> probe;
  return probe;
}

// The OS description of the desktop ("Linux 6.1.0-18-amd64"); the model
// is the kit's (KyNativeManager).
std::string TrackingDeviceModel() { return KyNativeManager::GetDeviceModel(); }
std::string TrackingOsDescription() {
  utsname u{};
  // A failed uname yields empty text, so launch_app still goes out, with an empty device_version.
  if (uname(&u) != 0) return "";
  return std::string(u.sysname) + " " + u.release;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" (or "\UXXXX") escape at `i`, or -1.
long EscapeAt(const std::string& s, size_t i) {
  // The length test comes first, so the indexing behind it stays in range; UnescapeUnicode relies
  // on this when it asks for a low surrogate at i + 6, which may be the end of the text.
  if (i + 6 > s.size() || s[i] != '\\' || (s[i + 1] != 'u' && s[i + 1] != 'U')) return -1;
  long v = 0;
  for (size_t k = i + 2; k < i + 6; ++k) {
    const int d = HexDigit(s[k]);
    if (d < 0) return -1;
    // Four hex digits build one 16-bit unit: 4, e, 2, d gives 0x4E2D.
    v = v * 16 + d;
  }
  return v;
}

// Picks the shortest UTF-8 form by range: 0xE9 takes two bytes, C3 A9, and 0x4E2D three, E4 B8 AD.
// The largest value a surrogate pair can give is 0x10FFFF, which fits the four-byte form.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string StoreFile() { return game::PathMgr::Analyse_GetList(); }

bool CollectingAllowed() { return KyApplication::HasConsent() && game::ServerAddress::IsSet(); }

// Keeps the newest kMaxStoredLines, never dropping the first `keep` lines
// (those of a send in flight, taken out of the file when it succeeds).
void DropOldest(std::vector<std::string>& lines, size_t keep) {
  if (lines.size() <= AnalyticsUtil::kMaxStoredLines) return;
  // Capping keep ensures that keep + extra does not pass the end of the vector. With 2005 lines
  // and keep = 100, extra is 5 and indexes 100 to 104 go; with keep = 0 the first five go.
  keep = std::min(keep, AnalyticsUtil::kMaxStoredLines);
  const size_t extra = lines.size() - AnalyticsUtil::kMaxStoredLines;
  engine::Log::Warning("AnalyticsUtil: " + std::to_string(extra) + " old tracking line(s) dropped");
  lines.erase(lines.begin() + long(keep), lines.begin() + long(keep + extra));
}

}  // namespace

std::string AnalyticsUtil::UnescapeUnicode(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    if (json[i] != '\\') {
      out += json[i];
      continue;
    }
    const long unit = EscapeAt(json, i);
    if (unit < 0) {  // another escape ("\\", "\"", "\n"...): both characters stay
      out += json[i];
      if (i + 1 < json.size()) out += json[++i];
      continue;
    }
    uint32_t cp = uint32_t(unit);
    size_t length = 6;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      const long low = EscapeAt(json, i + 6);
      if (low < 0xDC00 || low > 0xDFFF)
        cp = 0;  // a lone surrogate stays escaped
      else
        cp = 0x10000 + ((cp - 0xD800) << 10) + (uint32_t(low) - 0xDC00), length = 12;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      cp = 0;
    }
    // The cp = 0 set for lone surrogates lands here too. Only the six characters of this escape
    // are copied, so whatever follows a lone high surrogate is examined on its own in the next
    // round.
    if (cp < 0x20 || cp == '"' || cp == '\\') {
      out.append(json, i, 6);
      // The loop's own ++i supplies the last step, hence 5 here and length - 1 below.
      i += 5;
      continue;
    }
    AppendUtf8(out, cp);
    i += length - 1;
  }
  return out;
}

Json AnalyticsUtil::GetBaseData(const std::string& eventName) {
  return Json{{"time", DateTimeUtil::GetTimeStamp()},
              {"day", DateTimeUtil::GetDayString()},
              {"clock", DateTimeUtil::GetHour()},
              {"event", eventName}};
}

void AnalyticsUtil::AddEvent(const std::string& eventName, const Json& paramData) {
  if (!CollectingAllowed()) return;  // before consent (or with no server): dropped, not kept
  Json data = GetBaseData(eventName);
  // A null paramData, the default, leaves the "param" key out rather than writing a null.
  if (!paramData.is_null()) data["param"] = paramData;
  // An indent of -1 keeps the object on one line, which the line-based file needs; line breaks
  // inside strings stay escaped. The replace handler substitutes invalid UTF-8 instead of
  // throwing.
  eventList.push_back(UnescapeUnicode(data.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

std::string AnalyticsUtil::ColorHexStr(float r, float g, float b, float) {
  // Clamping keeps each channel within two hex digits, so six digits and the terminator fit in
  // text. For example (0.5, 1, 0) gives 128, 255, 0 and "80FF00".
  auto channel = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", channel(r), channel(g), channel(b));
  return text;
}

std::string AnalyticsUtil::DeviceKind(const std::string& model) {
  std::string lower = model;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* kind : {"ipad", "iphone", "android"})
    if (lower.find(kind) != std::string::npos) return kind;
  return lower;
}

std::string AnalyticsUtil::ResolutionType(int width, int height) {
  // Cross-multiplying in 64 bits avoids both rounding and a division by a zero height. 1080x1920
  // gives 17280 on both sides and counts as equal, 1080x2400 gives 17280 against 21600 and counts
  // as narrower, and 0x0 counts as equal.
  const int64_t wide = int64_t(width) * 16, tall = int64_t(height) * 9;  // width ÷ height against 0.5625
  return wide > tall ? "宽屏" : wide < tall ? "长屏" : "正常屏";
}

std::string AnalyticsUtil::NetworkName(Network n) {
  switch (n) {
    case Network::None:
      return "没网";
    case Network::Mobile:
      return "4G";
    case Network::Local:
      return "wifi";
  }
  return "没网";
}

void AnalyticsUtil::SetNetworkProbe(std::function<Network()> probe) { NetworkProbe() = std::move(probe); }

AnalyticsUtil::Network AnalyticsUtil::CurrentNetwork() {
  // An installed probe decides alone. Without one the result is None or Local, not Mobile.
  if (NetworkProbe()) return NetworkProbe()();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Network::None;
  Network found = Network::None;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // getifaddrs may list an interface without an address, so ifa_addr is tested before its family
    // is read.
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) && (flags & IFF_UP) &&
        (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
      found = Network::Local;
  }
  freeifaddrs(list);
  return found;
}

void AnalyticsUtil::LaunchApp() {
  const std::string model = TrackingDeviceModel();
  const engine::Runtime* rt = engine::Runtime::Current();
  // Without a runtime the size is reported as "0x0".
  const int w = rt ? rt->screenWidth() : 0, h = rt ? rt->screenHeight() : 0;
  AddEvent("launch_app", Json{{"device", DeviceKind(model)},
                              {"device_model", model},
                              {"device_version", TrackingOsDescription()},
                              {"resolution", std::to_string(w) + "x" + std::to_string(h)},
                              {"resolution_type", ResolutionType(w, h)},
                              {"network", NetworkName(CurrentNetwork())}});
}

std::vector<std::string> AnalyticsUtil::ReadStoredLines() {
  const std::string path = StoreFile();
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A file that does not exist sets ec instead of throwing and reads as no lines.
  if (ec || size == 0) return {};
  if (size > kMaxFileBytes) {
    engine::Log::Error("AnalyticsUtil: " + path + " is too large to be tracking lines; dropped");
    std::filesystem::remove(path, ec);
    return {};
  }
  const std::optional<std::string> text = engine::ReadFile(path);
  std::vector<std::string> lines;
  size_t damaged = 0;
  for (size_t start = 0; text && start < text->size();) {
    size_t end = text->find('\n', start);
    // A last line without a newline still counts; start then moves past the end and stops the
    // loop.
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    // Json::accept alone would also pass arrays, numbers and strings, so the leading brace
    // restricts the lines to objects.
    if (line.front() == '{' && Json::accept(line))
      lines.push_back(std::move(line));
    else
      ++damaged;
  }
  if (damaged) engine::Log::Error("AnalyticsUtil: " + std::to_string(damaged) + " damaged line(s) in " + path);
  return lines;
}

bool AnalyticsUtil::WriteStoredLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  if (engine::WriteFileAtomic(StoreFile(), text)) return true;
  engine::Log::Error("AnalyticsUtil: the tracking lines could not be written to " + StoreFile());
  return false;
}

void AnalyticsUtil::SaveEventListToLocal() {
  if (eventList.empty()) return;
  std::vector<std::string> lines = ReadStoredLines();
  lines.insert(lines.end(), eventList.begin(), eventList.end());
  // While a send is out, the head of the file belongs to it, and SendRoutine will remove that many
  // lines from the front. Dropping from there would make it remove unsent lines instead.
  DropOldest(lines, isSending ? sendingList.size() : 0);
  // Memory is emptied only after a successful write; on failure the events wait for the next save
  // or tick.
  if (WriteStoredLines(lines)) eventList.clear();
}

void AnalyticsUtil::CronAnalyse() {
  // Events added during a send stay in eventList until a later tick or save.
  if (isSending) return;
  if (!CollectingAllowed()) {
    eventList.clear();
    return;
  }
  if (CurrentNetwork() == Network::None) {
    SaveEventListToLocal();
    return;
  }
  // Everything not yet delivered goes, the file's lines (older) first; they
  // are on disk before the request leaves.
  std::vector<std::string> lines = ReadStoredLines();
  lines.insert(lines.end(), eventList.begin(), eventList.end());
  if (lines.empty()) return;
  // No send is out at this point, so no lines at the head need sparing.
  DropOldest(lines, 0);
  WriteStoredLines(lines);
  eventList.clear();
  StartRoutine(SendRoutine(std::move(lines)));
}

engine::Routine AnalyticsUtil::SendRoutine(std::vector<std::string> dataList) {
  isSending = true;
  sendingList = std::move(dataList);
  engine::Ref<API> api = API::Instance();
  if (api) co_await engine::WaitRoutine(api->StartRoutine(api->SendAnalyseRoutine(sendingList)));
  co_await engine::NextFrame{};
  if (api && api->sendAnalyseResult) {
    // Taken: what the file holds beyond the sent lines was saved meanwhile.
    std::vector<std::string> lines = ReadStoredLines();
    // If 10 lines were sent and a pause saved 3 more meanwhile, the file holds 13 and the first 10
    // go. The min covers a file that now holds fewer lines than were sent.
    lines.erase(lines.begin(), lines.begin() + long(std::min(lines.size(), sendingList.size())));
    WriteStoredLines(lines);
  }
  // Both are reset on success and failure alike, since CronAnalyse does nothing while isSending is
  // true.
  sendingList.clear();
  isSending = false;
}

void AnalyticsUtil::OnStart() {
  LaunchApp();
  sinceCron_ = 0;
}

void AnalyticsUtil::OnFrame(float) {
  const engine::Runtime* rt = engine::Runtime::Current();
  // Unscaled time keeps the interval independent of the game's time scale.
  sinceCron_ += rt ? rt->time().unscaledDeltaTime : 0;
  if (sinceCron_ < kCronSeconds) return;
  // The surplus is discarded, so one long frame leads to one tick, not several.
  sinceCron_ = 0;
  CronAnalyse();
}

void AnalyticsUtil::OnAppPause(bool paused) {
  if (paused) {
    // The event is added before the save so that pause_app itself reaches the file. OnAppQuit
    // keeps the same order for quit_app.
    PauseApp();
    pauseTime = DateTimeUtil::GetTimeStamp();
    SaveEventListToLocal();
  } else {
    ResumeApp();
    // A resume without a recorded pause leaves pauseDuration as it was.
    if (pauseTime > 0) pauseDuration = DateTimeUtil::GetTimeStamp() - pauseTime;
    pauseTime = 0;
  }
}

void AnalyticsUtil::OnAppQuit() {
  QuitApp();
  SaveEventListToLocal();
  Singleton::OnAppQuit();
}

}  // namespace kytheon::util
