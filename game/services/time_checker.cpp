/*
 * Measures how long a run spent in the foreground and reports it on the next start. OnStart reads
 * the previous run's value before this run stores its own under the same key; losing focus or
 * quitting then writes the time so far.
 */
#include "game/services/time_checker.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/prefab/type_registry.h"
#include "game/services/ky_log_sender.h"

ENGINE_COMPONENT(kytheon::util::TimeChecker) {}

namespace kytheon::util {
namespace {
double EngineTime() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? rt->time().unscaledTime : 0;
}
}  // namespace

double TimeChecker::ForegroundTime() const {
  double paused = 0;
  for (float p : pausedTimes) paused += p;
  // At engine time 100 with pauses of 20 and 5 seconds this gives 75.
  return EngineTime() - paused;
}

void TimeChecker::Store() {
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  settings.SetFloat(timeKey, float(ForegroundTime()));
  settings.Save();
}

void TimeChecker::OnStart() {
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  const float saved = settings.GetFloat(timeKey, 0);
  char line[64];
  std::snprintf(line, sizeof line, "TimeChecker: the last session was %.1f s", saved);
  engine::Log::Info(line);
  if (saved <= kReportOver) return;
  // The cast drops the fraction: 12.7 is sent as 12.
  KyLogSender::SendEventLog("tts", nlohmann::ordered_json{{"stime", int(saved)}});
  settings.SetFloat(timeKey, 0);
  settings.Save();
}

void TimeChecker::OnAppFocus(bool focused) {
  away_ = !focused;
  if (!focused) {
    lastPausedTime = EngineTime();
    Store();
  } else if (lastPausedTime > 0) {
    // A focus gain with no loss before it, as at launch, adds no pause.
    pausedTimes.push_back(float(EngineTime() - lastPausedTime));
  }
}

void TimeChecker::OnAppQuit() {
  // A run that ends without losing focus first has its time kept too.
  if (!away_) Store();
}

}  // namespace kytheon::util
