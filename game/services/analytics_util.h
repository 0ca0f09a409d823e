#pragma once
// AnalyticsUtil: the second tracking channel. Tracking lines (one compact
// JSON object each) are collected in memory, kept in "analyse.txt" in the
// data folder while the game is paused or closed, and posted by API to
// "<server>/track" every 30 seconds of real time.
//
//   {"time":1766700000,"day":"2026-12-26","clock":"7","event":"launch_app","param":{...}}
//
// No code creates this component: a scene that wants the channel carries it
// (with API beside it, which holds the product code). Nothing is collected
// before the grown-up's consent ("policy_agree") or without a server address:
// such lines are dropped, not kept.
//
// Delivery: the lines of a send are written to "analyse.txt" (atomically)
// before they go out and taken out of it only once the server took them, so
// a failed send, a closed game or a crash keeps them for a later tick. A
// line in the file that is not a JSON object is dropped with a log line and
// sending goes on. The file keeps at most kMaxStoredLines, the oldest going
// first.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/base/singleton.h"

namespace kytheon::util {

class AnalyticsUtil : public game::Singleton<AnalyticsUtil> {
 public:
  static constexpr double kCronSeconds = 30;
  static constexpr size_t kMaxStoredLines = 2000;
  static constexpr uintmax_t kMaxFileBytes = 2 * 1024 * 1024;

  enum class Network { None, Mobile, Local };

  bool isSending = false;
  std::vector<std::string> eventList;    // collected, not yet sent
  std::vector<std::string> sendingList;  // in flight
  int64_t pauseTime = 0;                 // UNIX seconds of the last pause; 0 when not paused
  int64_t pauseDuration = 0;             // seconds of the last pause

  void AddEvent(const std::string& eventName, const nlohmann::ordered_json& paramData = nullptr);
  void LaunchApp();
  void PauseApp() { AddEvent("pause_app"); }
  void ResumeApp() { AddEvent("resume_app"); }
  void QuitApp() { AddEvent("quit_app"); }
  void SelectAnimal(int animalId) { AddEvent("select_animal", {{"animalId", animalId}}); }
  // The 30-second tick: sends what was collected and what the file kept.
  void CronAnalyse();
  // Appends the collected lines to "analyse.txt".
  void SaveEventListToLocal();
  engine::Routine SendRoutine(std::vector<std::string> dataList);
  // {"time", "day", "clock", "event"}.
  static nlohmann::ordered_json GetBaseData(const std::string& eventName);
  // "RRGGBB" of a colour with channels 0..1 (alpha is not written).
  static std::string ColorHexStr(float r, float g, float b, float a = 1);

  // The \uXXXX escapes of a JSON text written as the characters they stand
  // for (UTF-8, surrogate pairs joined). Escapes of characters that must stay
  // escaped in JSON (controls, '"', '\\', lone surrogates) and escaped
  // backslashes are left as they are, so the text stays the same JSON.
  static std::string UnescapeUnicode(const std::string& json);
  // "ipad", "iphone", "android" or the lower-cased model.
  static std::string DeviceKind(const std::string& model);
  // By width ÷ height against 9 ÷ 16: "宽屏" wider, "长屏" narrower, "正常屏" equal.
  static std::string ResolutionType(int width, int height);
  static std::string NetworkName(Network n);
  // The connection now: a local network when an interface other than
  // loopback is up with an address (the desktop has no mobile data).
  static Network CurrentNetwork();
  // Tests: replaces the connection check (nullptr: the real one).
  static void SetNetworkProbe(std::function<Network()> probe);

  // The lines "analyse.txt" holds (valid ones only).
  static std::vector<std::string> ReadStoredLines();

  void OnStart() override;
  void OnFrame(float dt) override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  static bool WriteStoredLines(const std::vector<std::string>& lines);
  double sinceCron_ = 0;
};

}  // namespace kytheon::util
