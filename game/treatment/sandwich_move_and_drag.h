#pragma once
// SandwichMoveAndDrag: a drag tool that counts only once it has been picked
// up from its start zone (a collider on an object named "medicinebefore");
// from then on, every frame the pointer stays over one of the three goal
// zones ("feather1guide1", "feather2guide2", "feather3guide3") it announces
// "FeatherSuccess1", "FeatherSuccess2" or "FeatherSuccess3". A press sends
// "TouchTowel" and, with isDragScale, lights the tool up and enlarges it.
// Pressing stops the finger tutorial's demonstration; dragging ends the
// tutorial for good.
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/treatment/drag.h"

namespace game {

class SandwichMoveAndDrag : public engine::Named<SandwichMoveAndDrag, Drag> {
 public:
  bool isDragging = false;
  glm::vec3 startPosition{0};                // the tool's world position at the last press while dragging
  glm::vec2 minPosition{0}, maxPosition{0};  // not used
  bool isDragScale = false;
  float scaleValue = 1.1f;                    // scale while pressed
  float startValue = 1.f;                     // scale at rest
  engine::Ref<engine::SceneObject> lightObj;  // shown while pressed; may be none
  bool isLimit = false;                       // not used
  float limitY = 500;                         // not used

  void OnFrame(float dt) override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;
  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;
};

}  // namespace game
