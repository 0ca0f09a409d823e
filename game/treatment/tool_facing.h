#pragma once
// Tools that turn to face the tooth they are on: the tool's picture takes
// one placement on the left of the patient and another (usually mirrored,
// y rotation 180) on the right.
#include <glm/glm.hpp>

#include "engine/core/scene_object.h"

namespace game {

// Below `splitX` (the tool's local x) the picture takes the left placement,
// at or above it the right one. Nothing without a tool or a picture.
void FaceBySide(engine::SceneObject* tool, engine::SceneObject* picture, float splitX, glm::vec3 leftPos,
                glm::vec3 leftRotation, glm::vec3 rightPos, glm::vec3 rightRotation);

}  // namespace game
