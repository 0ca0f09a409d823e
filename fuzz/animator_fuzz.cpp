// Animator controllers (states, parameters, transitions). A controller that
// is read is sound: every transition and condition names what exists.
#include "engine/core/log.h"
#include "engine/skeleton/animator.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  engine::AnimatorControllerLoad load = engine::AnimatorController::Parse(fuzz::Text(data, size), "fuzz_animator.json");
  if (!load) {
    FUZZ_CHECK(!load.error.empty());
    return 0;
  }
  const engine::AnimatorController& c = *load.controller;
  FUZZ_CHECK(c.Validate().empty());
  for (const auto& t : c.transitions) {
    FUZZ_CHECK(t.from == "*" || c.FindState(t.from) >= 0);
    FUZZ_CHECK(c.FindState(t.to) >= 0);
    for (const auto& cond : t.conditions) FUZZ_CHECK(c.FindParameter(cond.parameter) >= 0);
  }
  if (!c.defaultState.empty()) FUZZ_CHECK(c.FindState(c.defaultState) >= 0);
  return 0;
}
