#pragma once
// TimeChecker: how long the game was in front of the child. Each loss of
// focus (and the end of the run) stores the foreground time of this run so
// far under "timechecker_time"; the next run reports it to the kit's event
// log as "tts" ("stime": whole seconds) once its first event has gone out,
// when it is over a second, and then stores 0.
#include <vector>

#include "game/base/component_singleton.h"

namespace kytheon::util {

class TimeChecker : public ComponentSingleton<TimeChecker> {
 public:
  static constexpr const char* timeKey = "timechecker_time";
  // Saved times up to this many seconds are not reported.
  static constexpr float kReportOver = 1.f;

  // Lengths of this run's pauses, in seconds.
  std::vector<float> pausedTimes;
  // Engine time of the last loss of focus; 0 until then.
  double lastPausedTime = 0;

  // Seconds in the foreground so far this run.
  double ForegroundTime() const;

  void OnStart() override;
  void OnAppFocus(bool focused) override;
  void OnAppQuit() override;

 private:
  void Store();
  bool away_ = false;
};

}  // namespace kytheon::util
