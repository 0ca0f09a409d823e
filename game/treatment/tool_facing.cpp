/*
 * Chooses between two fixed placements afresh on each call, remembering no earlier side.
 */
#include "game/treatment/tool_facing.h"

namespace game {

void FaceBySide(engine::SceneObject* tool, engine::SceneObject* picture, float splitX, glm::vec3 leftPos,
                glm::vec3 leftRotation, glm::vec3 rightPos, glm::vec3 rightRotation) {
  if (!tool || !picture) return;
  // With splitX 0, x = -5 is left and x = 0 is right.
  const bool left = tool->rect().localPosition().x < splitX;
  picture->rect().SetLocalEulerAngles(left ? leftRotation : rightRotation);
  picture->rect().SetLocalPosition(left ? leftPos : rightPos);
}

}  // namespace game
