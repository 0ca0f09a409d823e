#pragma once
// GrandpaFinkoCtrl: Grandpa Finko, a patient of the family hospital, gets two
// implants in three steps started by the treatment room ("BeginStep" n), each
// ended by exactly one "FinishStep":
//   1. injection: the syringe slides in ("ShowHandGuide" once it is there)
//      and is dragged onto the upper and the lower gum; each injection plays
//      by itself (grandpa_injection.h); "SuccessSyring" ends the step a
//      second later.
//   2. drilling: the drill opens both gums stage by stage
//      (grandpa_drill.h); the second "GrandpaGumComplete" ends the step a
//      second later.
//   3. hammering: four taps for the upper implant bring in the lower one,
//      four taps for that ("GrandpaHammerComplete" each, grandpa_hammer.h);
//      the sparkle shows and the step ends two seconds later.
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/treatment/patient_base.h"

namespace game {

class GrandpaFinkoCtrl : public engine::Named<GrandpaFinkoCtrl, PatientBase> {
 public:
  static constexpr float kSyringSlideTime = 1.f;
  static constexpr float kStepEndDelay = 1.f;       // after the injections and after the drilling
  static constexpr float kTreatmentEndDelay = 2.f;  // after the second implant

  engine::Ref<engine::SceneObject> stepOneObj, stepTwoObj, stepThreeObj;
  engine::Ref<engine::SceneObject> syringObj;
  engine::Ref<engine::SceneObject> drillobj;
  int gumCompleteCount = 0;
  int hammerCompleteCount = 0;
  // The lower implant's hammer set-up, shown once the upper one is in.
  engine::Ref<engine::SceneObject> stepThreeHammer_LowerObj;
  engine::Ref<engine::SceneObject> stepThreeHammer_UpperObj;  // not used
  engine::Ref<engine::SceneObject> starObj;
  // The two gum targets of step 1.
  engine::Ref<engine::SceneObject> target1, target2;
  // Where the syringe slides in to.
  engine::Ref<engine::SceneObject> syringPos;
  // Gum pictures hidden when step 3 begins.
  engine::Ref<engine::SceneObject> upper_gum, lower_gum;

  void OnStart() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;

  void SuccessSyring();
  void GrandpaGumComplete();
  void GrandpaHammerComplete();

 private:
  // A second after the injections or the drilling: hides the step's tool,
  // asks for the next step's line and ends the step.
  engine::Routine EndStepWith(engine::Ref<engine::SceneObject> tool, std::string voice, std::string reminder);
  engine::Routine EndTreatment();

  bool stepOneBegun_ = false, stepTwoBegun_ = false, stepThreeBegun_ = false;
  bool injectionsDone_ = false;
};

}  // namespace game
