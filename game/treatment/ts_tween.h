#pragma once
// Tween shortcuts of the small TS library.
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

namespace game {

class TSTween {
 public:
  // Moves `object` by (x, 0, 0) / (0, y, 0) in world units over `duration`
  // seconds with the default ease. The move is additive: it adds to any other
  // such move running on the same object instead of replacing it.
  static engine::Tween& MvByX(engine::SceneObject* object, float x, float duration);
  static engine::Tween& MvByY(engine::SceneObject* object, float y, float duration);
};

}  // namespace game
