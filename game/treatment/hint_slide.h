#pragma once
// A slide hint between two marker objects: the patients place empty markers
// where a hand hint starts and ends, anywhere in their prefab, and the hint
// wants positions local to the hand's parent.
#include "engine/core/scene_object.h"
#include "game/treatment/hand_tip.h"

namespace game {

// Shows `tip`'s object and arms its slide hint from `from` to `to` (no wait,
// no sound, repeating after every touch). Nothing without all three.
void ShowSlideBetween(HandTip* tip, const engine::SceneObject* from, const engine::SceneObject* to);

}  // namespace game
