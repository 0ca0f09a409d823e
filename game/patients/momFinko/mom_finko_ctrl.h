#pragma once
// MomFinkoCtrl: Mom Finko of the family hospital, in four steps started by
// the treatment room ("BeginStep" n) and each ended with one "FinishStep":
//   1. tartar: the glow flashes over the deposits, then the grinder slides
//      in; it grinds every deposit away ("TeetherMachineFinish");
//   2. washing: the glow flashes over the flakes, then the irrigator slides
//      in; it washes every flake while the water fills the mouth
//      ("OralIrrigatorFinish");
//   3. suction: the tube slides in and sucks the water up by itself once it
//      touches it ("WaterAbsorptionWorkOver"); the germs come out;
//   4. gel: gel painted on every sore spot kills its germs
//      ("MomFinkoDentalFilerFinish"); the teeth shine.
//
// The tools count pieces that must agree with what the content holds: the
// controller hands the grinder the number of deposits and the irrigator and
// every flake the number of flakes when it wakes; the gel applicator counts
// its own markers.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"
#include "game/treatment/gel_kit.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/paper.h"
#include "game/treatment/patient_base.h"

namespace game {

class MomFinkoCtrl : public engine::Named<MomFinkoCtrl, PatientBase> {
 public:
  static constexpr int kGlowFlashes = 2;
  static constexpr float kStep3SlideTime = 1.f;  // the tube comes in faster than step3ObjMoveTime
  static constexpr float kStep4FadeTime = 1.5f;
  static constexpr float kEndingDelay = 0.5f;

  engine::Ref<engine::Image> step1ObjImg;
  engine::Ref<engine::SceneObject> step1Obj, step1ObjPos;  // the grinder and where it works
  float step1ObjMoveTime = 1.5f;
  std::vector<engine::Ref<engine::SceneObject>> step1Glow;
  engine::Ref<engine::Image> step2ObjImg;
  engine::Ref<engine::SceneObject> step2Obj, step2ObjPos;  // the irrigator and where it works
  float step2ObjMoveTime = 1.5f;
  std::vector<engine::Ref<engine::SceneObject>> step2Glow;
  engine::Ref<Drag> step3Obj;  // the suction tube
  engine::Ref<engine::SceneObject> step3ObjPos;
  float step3ObjMoveTime = 1.5f;
  engine::Ref<engine::BoxCollider> waterCollider;  // the water ("water")
  std::vector<engine::Ref<PillRt>> pillRts;
  std::vector<engine::Ref<Paper>> pillList;
  engine::Ref<engine::Image> step4ObjImg;  // hidden at the end
  engine::Ref<engine::SceneObject> step4;
  engine::Ref<engine::Image> step4_topImg;
  engine::Ref<engine::SceneObject> endingStar;
  // The step whose glow hint runs: "stepOne" or "stepTwo".
  std::string stepName;
  engine::Ref<HandTip> handTip;
  engine::Ref<engine::SceneObject> handTipStep3Pos1, handTipStep3Pos2;

  void OnWake() override;
  void OnStart() override;
  void OnDisabled() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;
  void StepFour() override;

  // Bus handlers.
  void TeetherMachineFinish();
  void OralIrrigatorFinish();
  void WaterAbsorptionWorkOver();
  void MomFinkoDentalFilerFinish();
  void GlowGuideOver();

  // Steps that have sent their "FinishStep" (1 to 4).
  int finishedSteps() const { return finished_; }

 private:
  // Hands the tools the numbers of pieces the content holds.
  void CountPieces();
  // A tool's work is done: its sound stops, it goes, and the next step's
  // line is asked for (with its reminder).
  void PutToolAway(const engine::Ref<engine::SceneObject>& tool, const char* sound, const char* line,
                   const char* reminder);
  // Ends step `step` once: its "FinishStep" goes out only the first time.
  bool EndStep(int step);
  engine::Routine FlashGlow();
  engine::Routine FinishGel();
  int finished_ = 0;
  bool toolSlidIn_[2] = {false, false};
};

}  // namespace game
