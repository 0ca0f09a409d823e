#pragma once
// LionPatientCtrl: the lion of the animal hospital, in three steps started
// by the treatment room ("BeginStep" n) and each ended with "FinishStep":
//   1. ointment: the glow shows the two sore areas, then the applicator
//      slides in; each area painted until enough of its spots are covered
//      reveals the treated gum ("DrawEnd" per area);
//   2. gel: the gel tool's upper and lower tips scrub the two gel masks off
//      the teeth ("DrawEnd" per mask); behind the tooth transition the whole
//      lion shows;
//   3. hardening: the curing light held on the mouth turns the green teeth
//      white ("LionLightInspectionEnd"); the lion smiles.
// "DrawEnd" is counted over both steps: the second ends step 1, the fourth
// step 2. The gel colour chosen on the toolbox's tray changes nothing here.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/paper.h"
#include "game/treatment/patient_base.h"

namespace game {

class LionPatientCtrl : public engine::Named<LionPatientCtrl, PatientBase> {
 public:
  static constexpr int kOintmentAreas = 2;
  static constexpr int kAllDrawn = 4;  // the two areas and the two gel masks

  engine::Ref<engine::SceneObject> ointmentMachineLionObj, ointmentMachineLionObjPos;
  engine::Ref<engine::SceneObject> dentalMasticObj, dentalMasticObjPos;
  engine::Ref<engine::SceneObject> rayObj, rayObjPos;
  engine::Ref<engine::SceneObject> whiteTeeth, smileTeeth, mouthObj, mouthCavityObj, lionBgObj, endingObj;
  engine::Ref<HandTip> handTip;
  engine::Ref<engine::SceneObject> handPos1, handPos2;
  engine::Ref<engine::SceneObject> handGuideStep3StartPos, handGuideStep3EndPos;
  std::vector<engine::Ref<engine::SceneObject>> step2Guides;
  std::vector<engine::Ref<Paper>> papers;
  // Finished areas and masks.
  float drawCount = 0;
  engine::Ref<engine::SceneObject> unguent_1, unguent_2;

  void OnStart() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;

  // Bus handlers.
  void DrawEnd();
  void GlowGuideOver();
  void LionLightInspectionEnd();
  void PointDown();
  void RayLionWork();

  // The step begun last (0 before the first).
  int step() const { return step_; }
  // Step s (1..3) has ended.
  bool StepOver(int s) const;

 private:
  engine::Routine ShowPapers();
  void EndOintment();
  engine::Routine EndGel();
  engine::Routine Smile();
  void Slide(engine::SceneObject* tool, engine::SceneObject* to, engine::SceneObject* hintFrom,
             engine::SceneObject* hintTo, int inStep);

  int step_ = 0;
  bool applicatorCalled_ = false;
  bool smiled_ = false;
  bool lightWorked_ = false;  // "RayLionWork" has come
};

}  // namespace game
