#pragma once
// HippoCtrl: the hippo of the animal hospital, with two decayed teeth
// (ToothCtrlHippo), in four steps started by the treatment room ("BeginStep"
// n), each ended by exactly one "FinishStep":
//   1. drilling: the drill held on each tooth grinds its decay away stage by
//      stage while the smoke fades ("SisterDentalDrillUseSucceed" per tooth);
//   2. washing: the water jet washes the drilling's dirt off both teeth
//      ("OralIrrigatorFinish" once both are clean);
//   3. suction: the suction tube sucks the water up ("WaterAbsorptionWorkOver");
//   4. caps: each cap dropped on its own tooth (HippoInstallingToothCtrl,
//      "SuccessInstallingTooth" per cap); a wrong one springs back.
// The drill and the jet are the shared tools of game/treatment.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/patient_base.h"

namespace game {

class HippoCtrl : public engine::Named<HippoCtrl, PatientBase> {
 public:
  static constexpr float kEndingDelay = 2.f;
  static constexpr float kWhichShapeDelay = 3.f;

  // --- Content fields ----------------------------------------------------
  engine::Ref<engine::SceneObject> dentalDrillNodeObj;
  engine::Ref<engine::Image> dentalDrillImg, dentalDrillHeadImg;
  engine::Ref<engine::SceneObject> washObj, washAnimPos;
  engine::Ref<HandTip> handTip;
  engine::Ref<engine::SceneObject> handTipWaterObsorptionPos1, handTipWaterObsorptionPos2;
  engine::Ref<Drag> waterObsorptionDrag;
  engine::Ref<engine::SceneObject> waterObsorptionPos;
  // The water pool ("water"): on in step 3, for the suction.
  engine::Ref<engine::BoxCollider> boxCollider2D;
  // Seconds the suction tube takes to come in; also the pause after washing.
  float washAnimMoveTime = 1.f;
  int badTeeth = 2;
  engine::Ref<engine::SceneObject> endingStar;
  // The caps and their targets.
  engine::Ref<engine::SceneObject> stepFourObj;

  // --- State ---------------------------------------------------------------
  int step1Count = 0;
  // Caps still to place.
  int installingToothCount = 2;

  void OnWake() override;
  void OnStart() override;
  void OnDisabled() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;
  void StepFour() override;

  // Bus handlers.
  void DentalDrillUseSucceed();  // "SisterDentalDrillUseSucceed"
  void WashSucceed();            // "OralIrrigatorFinish"
  void WaterAbsorptionWorkOver();
  void SuccessInstallingTooth();

  // Steps that have sent their "FinishStep" (each step once).
  int finishedSteps() const { return finished_; }

 private:
  void FinishOnce(int step);
  engine::Routine FinishWashing();
  engine::Routine FinishCaps();
  int finished_ = 0;
  bool washDone_ = false;
};

}  // namespace game
