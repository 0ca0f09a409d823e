#pragma once
// The hippo's teeth and caps:
//   ToothCtrlHippo             a bad tooth (the kit's DrillWashTooth): drilled
//                              stage by stage while its smoke fades, then
//                              washed by the jet;
//   HippoInstallingToothCtrl   a cap target: takes its own cap only;
//   HippoStepFourDragCtrl      a cap: springs back unless placed.
// The drill and the water jet are shared tools (game/treatment).
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"
#include "game/treatment/drill_wash_tooth.h"
#include "game/treatment/self_fade.h"

namespace game {

// A bad tooth of the kit's drill-and-wash kind (DrillWashTooth): every
// stage drilled fades its decay's smoke a third lighter (never below clear);
// 0.5 s after the last stage it opens for the jet and sends
// "SisterDentalDrillUseSucceed".
class ToothCtrlHippo : public engine::Named<ToothCtrlHippo, DrillWashTooth> {
 public:
  static constexpr float kSmokeStep = 0.33f;
  static constexpr float kSmokeFadeTime = 1.f;
  static constexpr float kDrilledDelay = 0.5f;

  // The decay's smoke, lighter with every stage drilled.
  engine::Ref<engine::SkeletonImage> smokeAnim;

  // The smoke's opacity after `stage` drill actions: 1 - 0.33 x stage, never below 0.
  static float SmokeAlpha(int stage);

 protected:
  void StageReached() override;
  void LastStageReached() override;

 private:
  engine::Routine DrillEnd();
};

// A cap: follows the finger; let go anywhere but on its own target, it slides
// back home (0.5 s) and plays "wrong".
class HippoStepFourDragCtrl : public engine::Named<HippoStepFourDragCtrl, Drag> {
 public:
  // Placed on its target.
  bool isSuccess = false;

  void TouchEnd() override;
  // Lets go of the finger: the cap stops following until it is pressed again.
  void EndHold();
};

// A cap target (a trigger collider over the tooth). Ready `timeDelay` seconds
// after it first appears, it takes its own cap (`triggerObj`): the cap
// disappears, the capped tooth fades in, the outline stops pulsing, the
// success lights flash, and 1.5 s later "SuccessInstallingTooth" (once). Any
// other cap that touches it is sent back at once. Until the cap is placed the
// guide sound plays at 0.8, 2.4 and 4.0 s.
class HippoInstallingToothCtrl : public engine::Named<HippoInstallingToothCtrl>, public engine::TriggerHandler {
 public:
  static constexpr float kGuideTimes[] = {0.8f, 2.4f, 4.0f};
  static constexpr float kTeethFadeTime = 0.5f;
  static constexpr float kLightsHold = 1.f;
  static constexpr float kLightsFadeTime = 2.f;
  static constexpr float kSucceedDelay = 1.5f;

  engine::Ref<engine::Image> teeth;
  engine::Ref<SelfFade> guideObj;
  engine::Ref<engine::Image> successLightObj1, successLightObj2;
  engine::Ref<engine::SceneObject> triggerObj;
  float timeDelay = 1.f;

  void OnStart() override;
  void OnFrame(float dt) override;
  void OnTriggerBegin(engine::Collider& other) override;

  bool placed() const { return placed_; }

 private:
  void Place(HippoStepFourDragCtrl* cap);
  engine::Routine GuideSound();
  engine::Routine Placed();
  engine::RoutineHandle guide_;
  bool placed_ = false;
};

}  // namespace game
