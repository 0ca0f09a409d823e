/*
 * Advances a damped spring by one step, with a polynomial standing in for the exponential decay so
 * that long steps still settle.
 */
#include "engine/ui/ui_math.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0) return current;
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float maxChange = maxSpeed * smoothTime;
  // Capping the distance limits the speed: with maxSpeed 10 and smoothTime 0.5, at most 5 units of
  // the gap pull on the value.
  change = std::clamp(change, -maxChange, maxChange);
  float goal = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = goal + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // passed the target: stop on it
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace engine
