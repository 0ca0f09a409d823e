#pragma once
// WaitHelper: every wait inside a routine goes through this cache, so a
// duration asked for again reuses one wait object.
//
//   co_await WaitHelper::GetWait(0.5f);
//
// Durations are quantised to hundredths of a second (halves to the even
// neighbour: 0.125 -> 0.12, 0.375 -> 0.38), and a zero or negative request
// waits 0.01 s, never zero.
#include <map>

#include "engine/core/routine.h"
#include "game/base/singleton.h"

namespace game {

class WaitHelper : public Singleton<WaitHelper> {
 public:
  // The cached wait for `seconds`, rounded as above. A suspended routine keeps
  // referring to the object it awaits, and routines may outlive a helper that
  // came with an unloaded scene, so the cache lives for the whole process
  // rather than inside the component.
  static const engine::WaitSeconds& GetWait(float seconds);

  // The cache key for `seconds`: hundredths, halves to even; 0.01 for <= 0.
  static float Quantise(float seconds);

  // Duration (already quantised) -> its one wait object; only grows.
  static const std::map<float, engine::WaitSeconds>& timeInterval();
};

}  // namespace game
