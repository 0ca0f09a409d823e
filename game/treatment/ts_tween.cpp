/*
 * Both shortcuts start one additive move along a single axis and return its tween for further
 * settings.
 */
#include "game/treatment/ts_tween.h"

namespace game {

engine::Tween& TSTween::MvByX(engine::SceneObject* object, float x, float duration) {
  return engine::MoveByAdditive(object, {x, 0, 0}, duration);
}

engine::Tween& TSTween::MvByY(engine::SceneObject* object, float y, float duration) {
  return engine::MoveByAdditive(object, {0, y, 0}, duration);
}

}  // namespace game
