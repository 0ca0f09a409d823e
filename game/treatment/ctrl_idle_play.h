#pragma once
// CtrlIdlePlay: a behaviour attached to an animator state (by the name
// "game::CtrlIdlePlay" in controller files). Once its state has played through
// (normalised time 1 or more) it turns the animator's "PlayIdle" flag off, so
// an idle animation asked for with that flag plays once.
#include <string>

#include "engine/skeleton/animator.h"

namespace game {

class CtrlIdlePlay : public engine::StateBehaviour {
 public:
  static constexpr const char* kTypeName = "game::CtrlIdlePlay";
  static constexpr const char* kFlag = "PlayIdle";

  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

  // Makes the behaviour known to controller files. Runs on its own when the
  // program links this file; calling it again does no harm.
  static void Register();
};

}  // namespace game
