#pragma once
// SisterFinkoCtrl: Sister Finko, a patient of the family hospital with two
// bad teeth (ToothCtrlSisterFinko), in four steps started by the treatment
// room ("BeginStep" n), each ended by exactly one "FinishStep":
//   1. drilling: the drill held on each tooth grinds its decay away stage by
//      stage until the germ pops out ("SisterDentalDrillUseSucceed" per
//      tooth);
//   2. washing and suction: the water jet washes the drilled teeth while the
//      water rises ("OralIrrigatorFinish" once both are clean), then the
//      suction tube sucks the water out ("WaterAbsorptionWorkOver");
//   3. filling: the resin filler held on each tooth fills its hole in three
//      layers ("SisterResinFillerSucceed" per tooth);
//   4. hardening: the curing light held on each filling hardens it
//      ("SisterPhotocuringMachineSucceed" per tooth), then the stars.
// The drill and the jet are the shared tools of game/treatment.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/patient_base.h"

namespace game {

class SisterFinkoCtrl : public engine::Named<SisterFinkoCtrl, PatientBase> {
 public:
  // --- Content fields ----------------------------------------------------
  engine::Ref<engine::SceneObject> dentalDrillNodeObj;
  engine::Ref<engine::Image> dentalDrillImg, dentalDrillHeadImg;
  engine::Ref<engine::SceneObject> washObj, washAnimPos;
  engine::Ref<Drag> waterObsorptionDrag;
  engine::Ref<engine::SceneObject> waterObsorptionPos;
  engine::Ref<engine::SkeletonImage> waterAnim;
  // The water's collider: on once the teeth are washed, for the suction.
  engine::Ref<engine::BoxCollider> boxCollider2D;
  engine::Ref<HandTip> handTip;
  engine::Ref<engine::SceneObject> handTipStep3Pos1, handTipStep3Pos2;
  engine::Ref<engine::SceneObject> resin_fillerNode;
  engine::Ref<engine::Image> resin_fillerImg;
  engine::Ref<engine::SceneObject> photocuringMachineNode;
  engine::Ref<engine::Image> photocuringMachine, blueLight;
  engine::Ref<engine::SceneObject> endingStar;
  int badTeeth = 2;
  // Seconds the suction tube takes to come in.
  float washAnimMoveTime = 1.f;
  std::vector<engine::Ref<engine::SceneObject>> step3GuideList, step4GuideList;

  // --- State ---------------------------------------------------------------
  int step1Count = 0, step3Count = 0, step4Count = 0;

  void OnWake() override;
  void OnStart() override;
  void OnDisabled() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;
  void StepFour() override;

  // Bus handlers.
  void SisterDentalDrillUseSucceed();
  void SisterWashSucceed();  // "OralIrrigatorFinish"
  void WaterAbsorptionWorkOver();
  void SisterResinFillerSucceed();
  void SisterPhotocuringMachineSucceed();

  // Steps that have sent their "FinishStep" (each step once).
  int finishedSteps() const { return finished_; }

 private:
  // Sends "FinishStep" for step `step` unless it has been sent for it.
  void FinishOnce(int step);
  engine::Routine StepFourReady();
  engine::Routine FinishHardening();
  int finished_ = 0;
  bool suctionComing_ = false;
};

}  // namespace game
