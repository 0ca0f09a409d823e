#pragma once
// HandTip: the animated hand that shows a child what to do once the screen
// has been left untouched for a while: tapping at a point, or sliding from
// one point to another. Any touch hides it at once; with `loop` it comes back
// after the next idle wait, without it a hint that has shown stays hidden
// after the first touch. Placed on the hand object; `startPos` and `endPos`
// are local positions of that object.
//
//   tip->ShowHandTipClick({120, -40, 0}, 0.f, 1.f, true);  // first at once, then 1 s after every touch
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace game {

enum class HandTipType {
  None = 0,
  SameClick = 1,         // tap, the same idle time every time
  DistinctiveClick = 2,  // tap, firstTime before the first showing, operaionTime after
  SameDraw = 3,          // slide
  DistinctiveDraw = 4,   // slide, the first showing after firstTime
};

class HandTip : public engine::Named<HandTip> {
 public:
  // The hand; its default animation is the tapping hand.
  engine::Ref<engine::SkeletonImage> skeletonGraphic;
  glm::vec3 startPos{0};  // tap point or slide start (local)
  glm::vec3 endPos{0};    // slide end (local)
  // Idle seconds before the hint shows (and before it shows again).
  float operaionTime = 0;
  // The idle timer is armed.
  bool checkLoop = false;
  // After a touch hides the hint, arm the timer again.
  bool loop = false;
  // Idle seconds before the first showing of the distinctive kinds.
  float firstTime = 0;
  // Idle seconds counted so far.
  float elapsedTime = 0;
  HandTipType tipType = HandTipType::None;
  // Ease and repetition of the slide.
  engine::Ease ease = engine::kDefaultEase;
  engine::LoopMode looptype = engine::LoopMode::Restart;

  // A tap hint at `pos` after `operaionTime` idle seconds (kind SameClick).
  void ShowHandTipClick(glm::vec3 pos, float operaionTime, bool loop);
  // A tap hint: the first showing after `firstTime`, later ones after
  // `operaionTime` (kind DistinctiveClick).
  void ShowHandTipClick(glm::vec3 pos, float firstTime, float operaionTime, bool loop);
  // A slide hint from `startPos` to `endPos` after `operaionTime` idle
  // seconds (kind SameDraw). `clipName` is accepted for callers' sake; no
  // sound plays.
  void ShowHandTipDraw(glm::vec3 startPos, glm::vec3 endPos, float operaionTime, const std::string& clipName,
                       bool loop);
  // Kind None, timer disarmed, no loop, hand graphic off. Also runs whenever
  // the hand object becomes active, and when a drag tool carrying this hint
  // is pressed.
  void Hide();

  void OnEnabled() override;
  void OnFrame(float dt) override;

 private:
  void Arm(HandTipType kind, bool loop);
};

}  // namespace game
