#pragma once
// Play-script help for the gel kit (game/treatment/gel_kit.h): the
// applicator's tip rubbed over a gel target's zones, back and forth, until
// every zone is covered and the target is done.
//
//   std::function<glm::vec2()> tip = ...;  // the tip's screen point
//   co_await autoplay::AnointTarget(play, filer, tip, play.Find("Pills/Pill1"));
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/autoplay/patient_play.h"

namespace game::autoplay {

// Brings `tip` (a point that moves with `applicator`) onto each zone of
// `target` (an object carrying a PillTriggerCtrl) in turn, resting a moment
// on each, until the target is done; at most `legs` moves. A target without
// zones is rubbed at its own pivot. Nothing for a target that is missing or
// already done. The finger stays down.
engine::Routine AnointTarget(PatientPlay& play, engine::SceneObject* applicator, std::function<glm::vec2()> tip,
                             engine::SceneObject* target, int legs = 40);

}  // namespace game::autoplay
