#include "game/base/wait_helper.h"

#include <cmath>

namespace game {
namespace {

// Halves go to the even neighbour (12.5 -> 12, 13.5 -> 14), whatever the
// floating-point rounding mode happens to be.
float RoundHalfToEven(float k) {
  float lower = std::floor(k);
  float frac = k - lower;
  if (frac > 0.5f) return lower + 1;
  if (frac < 0.5f) return lower;
  return std::fmod(lower, 2.f) == 0 ? lower : lower + 1;
}

std::map<float, engine::WaitSeconds>& Cache() {
  static std::map<float, engine::WaitSeconds> cache;
  return cache;
}

}  // namespace

float WaitHelper::Quantise(float seconds) {
  float k = seconds > 0 ? seconds * 100.f : 1.f;
  return RoundHalfToEven(k) / 100.f;
}

const engine::WaitSeconds& WaitHelper::GetWait(float seconds) {
  float key = Quantise(seconds);
  auto& cache = Cache();
  auto it = cache.find(key);
  // The wait itself uses the exact decimal duration, not the float key's.
  if (it == cache.end()) it = cache.try_emplace(key, std::round(double(key) * 100.0) / 100.0).first;
  return it->second;
}

const std::map<float, engine::WaitSeconds>& WaitHelper::timeInterval() { return Cache(); }

}  // namespace game
