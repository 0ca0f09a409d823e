/*
 * Moves a decoration a little each frame, scaled by dt so the speed doesn't depend on the frame
 * rate.
 */
#include "game/hospital/heart_move.h"

#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"

ENGINE_COMPONENT(game::HeartMove) { type.Field("speed", &game::HeartMove::speed); }

namespace game {

void HeartMove::OnFrame(float dt) {
  engine::UiRect& r = rect();
  // Tested before the step, so a wrapping frame still moves: at speed 60 and dt 0.5, an unrotated
  // heart ends at -4184.
  if (r.localPosition().x > kWrapX) r.SetLocalPosition({kRestartX, 0, 0});
  r.SetLocalPosition(r.localPosition() + glm::vec3(r.localRotation() * glm::vec3(speed * dt, 0, 0)));
}

}  // namespace game
