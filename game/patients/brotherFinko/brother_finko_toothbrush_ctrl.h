#pragma once
// BrotherFinkoToothbrushCtrl: the toothbrush of step 2, a Drag tool.
//
// When it starts it records its world position and wiggles as a
// demonstration: `repetitions` times to start + distance x right and to
// start - distance x right, then home; each move `duration` seconds, sine
// in-out. While dragged it plays "brush teeth" looping (never stacked); the
// drag end stops it. Every frame it shows the upper head above the middle
// line (local y > 0) and the lower one below, mirrors the shown head so it
// points at the teeth (rotation y 0 for the upper head right of centre and
// the lower head left of centre, 180 otherwise) and moves its collider onto
// the bristles. Its images fade in over 1 s when it becomes active and out
// over 1 s when it is deactivated. Its object must be named "Step2": that is
// the name the bubble spots react to.
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"

namespace game {

class BrotherFinkoToothbrushCtrl : public engine::Named<BrotherFinkoToothbrushCtrl, Drag> {
 public:
  // Collider offsets (local units) right / left of centre and in the upper / lower half.
  static constexpr float kOffsetRightX = 220.f;
  static constexpr float kOffsetLeftX = -198.9f;
  static constexpr float kOffsetUpperY = 146.73f;
  static constexpr float kOffsetLowerY = -106.2f;

  engine::Ref<engine::SceneObject> upperNode, lowerNode;  // brush heads for the upper / lower teeth
  engine::Ref<engine::BoxCollider> boxCollider2D;
  engine::Ref<engine::Image> upImg, downImg;
  float duration = 0.4f;  // seconds of one wiggle move
  float distance = 0.8f;  // world units of the wiggle
  int repetitions = 2;
  glm::vec3 startPosition{0};  // world position at start

  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;
  void OnFrame(float dt) override;

 private:
  engine::Routine Wiggle();
  void FadeImages(float alpha);
};

}  // namespace game
