#pragma once
// A slide hint between two marker objects: the hint hand shows the child how
// to drag a tool from `from` to `to` (where the markers stand in the world),
// at once (no idle wait), repeating, without sound. The hand object is shown
// first. Nothing happens when any of the three is missing.
#include "engine/core/scene_object.h"
#include "game/treatment/hand_tip.h"

namespace game {

void ShowSlideBetween(HandTip* tip, engine::SceneObject* from, engine::SceneObject* to);

}  // namespace game
