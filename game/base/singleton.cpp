/*
 * Collects a reset function from each singleton type that has been used, and runs them in
 * registration order for tests.
 */
#include "game/base/singleton.h"

#include <vector>

namespace game {
namespace {
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

namespace detail {
void RegisterSingletonReset(void (*reset)()) { Resets().push_back(reset); }
}  // namespace detail

void ResetSingletonsForTests() {
  for (auto reset : Resets()) reset();
}

}  // namespace game
