#pragma once
// Small numeric helpers of the UI's motion.
#include <limits>

namespace engine {

// Moves `current` toward `target` like a critically damped spring that takes
// about `smoothTime` seconds, updating `velocity` (kept by the caller between
// calls). Never overshoots the target; `maxSpeed` limits the speed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine
