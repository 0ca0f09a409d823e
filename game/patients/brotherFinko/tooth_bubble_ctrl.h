#pragma once
// ToothBubbleCtrl: one bubble spot of step 2, on a 2D trigger collider. It
// counts entries of the toothbrush's collider (an object named exactly
// "Step2"), but only once `timeDelay` has run down to 0: it starts at 0.5 s,
// runs down with the frame time while at most one entry was counted, and is
// held at 0.5 s after the second. The second counted entry foams the spot
// (its animation "animation" once, then "idle" looping) and sends
// "ShowBubble"; nothing more happens after that.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"

namespace game {

class ToothBubbleCtrl : public engine::Named<ToothBubbleCtrl>, public engine::TriggerHandler {
 public:
  static constexpr float kDelay = 0.5f;
  static constexpr const char* kBrushName = "Step2";

  // Counted entries.
  int trigCount = 0;
  // Seconds before an entry counts.
  float timeDelay = kDelay;
  // The foam.
  engine::Ref<engine::SkeletonImage> bubbleAnim;

  void OnFrame(float dt) override;
  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace game
