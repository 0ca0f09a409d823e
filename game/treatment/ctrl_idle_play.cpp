/*
 * Clears a flag on the animator once its current state has played to the end, and registers the
 * behaviour during static initialisation.
 */
#include "game/treatment/ctrl_idle_play.h"

#include <memory>

namespace game {

void CtrlIdlePlay::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  if (animator.CurrentStateInfo().normalizedTime >= 1.f) animator.SetBool(kFlag, false);
}

void CtrlIdlePlay::Register() {
  engine::StateBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<CtrlIdlePlay>(); });
}

namespace {
const bool kRegistered = (CtrlIdlePlay::Register(), true);
}  // namespace

}  // namespace game
