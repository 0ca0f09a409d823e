/*
 * Adds the length of a fixed step to a running total, spotting repeat calls by the step's
 * unchanged fixed time.
 */
#include "game/treatment/step_clock.h"

#include "engine/core/runtime.h"

namespace game {

float StepClock::Tick() {
  const engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return seconds_;
  const double step = rt->time().fixedTime;
  if (step == countedStep_) return seconds_;
  countedStep_ = step;
  seconds_ += rt->time().fixedDeltaTime;
  return seconds_;
}

}  // namespace game
