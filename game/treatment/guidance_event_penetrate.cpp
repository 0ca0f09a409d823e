/*
 * Tests a touch in the target image's local space, so the hole follows wherever that image stands.
 */
#include "game/treatment/guidance_event_penetrate.h"

#include "engine/prefab/type_registry.h"
#include "engine/ui/canvas.h"

namespace game {

bool GuidanceEventPenetrate::IsRaycastLocationValid(glm::vec2 screenPoint, const engine::Camera* camera) const {
  engine::Image* target = _targetImage.get();
  if (!target) return true;
  const engine::UiRect& rect = target->rect();
  glm::vec2 local;
  // A point that cannot be mapped into the rectangle counts as outside the hole.
  if (!engine::ScreenToLocalInRect(rect, screenPoint, camera, local)) return true;
  return !rect.rect().Contains(local);
}

}  // namespace game

ENGINE_COMPONENT(game::GuidanceEventPenetrate) {
  type.Field("_targetImage", &game::GuidanceEventPenetrate::_targetImage);
}
