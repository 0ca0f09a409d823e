#include "game/base/random_seed.h"

#include <optional>
#include <random>

namespace game {
namespace {

std::optional<uint64_t>& FixedBase() {
  static std::optional<uint64_t> base;
  return base;
}

}  // namespace

uint32_t RandomSeed(std::string_view use) {
  if (!FixedBase()) return std::random_device{}();
  // FNV-1a over the use's name, then mixed with the base (splitmix64's finaliser).
  uint64_t h = 1469598103934665603ull;
  for (char c : use) h = (h ^ uint8_t(c)) * 1099511628211ull;
  uint64_t z = h ^ (*FixedBase() + 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return uint32_t(z ^ (z >> 31));
}

void FixRandomSeeds(uint64_t base) { FixedBase() = base; }

}  // namespace game
