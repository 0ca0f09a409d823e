#pragma once
// ElephantPatientCtrl: the elephant of the animal hospital, in four steps
// started by the treatment room ("BeginStep" n) and each ended with
// "FinishStep":
//   1. drilling: ten big tartar lumps crumble under the drill
//      ("BigTriggerCtrlElephant" per lump) into small flakes;
//   2. washing: the water jet washes off eight flakes
//      ("SmallTriggerCtrlElephant" per flake), then the suction tool sucks up
//      the water ("WaterAbsorptionWorkOver");
//   3. gel: the pen paints four gel masks, the view changes to the whole
//      elephant, then the two tusk masks ("DrawEnd" per mask);
//   4. light: the curing light lights both tusks ("IvoryIlluminatorEnd").
// While a step waits for the child, the glow guide flashes twice after every
// operaionTime seconds without a touch ("TipsStep2GlowNoAudio" 2).
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"
#include "game/treatment/draw_pen_ctrl.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/patient_base.h"

namespace game {

class ElephantPatientCtrl : public engine::Named<ElephantPatientCtrl, PatientBase> {
 public:
  static constexpr int kBigTartars = 10;
  static constexpr int kSmallTartars = 8;
  static constexpr int kTeethMasks = 4;
  static constexpr int kAllMasks = 6;  // four teeth groups and the two tusks
  static constexpr int kTusks = 2;

  engine::Ref<engine::SceneObject> drillObj;
  engine::Ref<engine::Image> drillImg;
  engine::Ref<engine::SceneObject> rushMachine, rushMachinePos;
  engine::Ref<engine::BoxCollider> waterCollider;
  engine::Ref<Drag> absorbMachine;
  engine::Ref<engine::SceneObject> absorbMahinePos;
  engine::Ref<HandTip> handTip;
  engine::Ref<engine::SceneObject> handTipStep2Pos1, handTipStep2Pos2;
  std::vector<engine::Ref<engine::SceneObject>> colorObjList;
  engine::Ref<DrawPenCtrl> drawPen;
  engine::Ref<engine::SkeletonImage> drawPenAnim;
  engine::Ref<engine::SceneObject> endingObj;
  engine::Ref<engine::SceneObject> rayMachine, rayMachinePos;
  engine::Ref<engine::SceneObject> finishEnd;
  engine::Ref<engine::SceneObject> mouthCavityObj;
  engine::Ref<engine::SceneObject> elephantBg, elephantTrans;
  int bigTartarCount = 0;
  int smallTartarCount = 0;
  int drawTeethCount = 0;
  engine::Ref<engine::SceneObject> step3UpperGuide, step3LowerGuide;
  std::vector<engine::Ref<engine::SceneObject>> tartarGuides;
  std::vector<engine::Ref<engine::SceneObject>> smallGuides;
  engine::Ref<engine::SceneObject> step4LeftGuide, step4RightGuide;
  engine::Ref<engine::SkeletonImage> waterAnim;
  engine::Ref<engine::BoxCollider> rushMachineCollider;
  std::vector<engine::Ref<engine::SceneObject>> rushBoxColliders;
  engine::Ref<engine::SceneObject> step4HandStartGuide, step4HandEndGuide;
  float elapsedTime = 0;
  float operaionTime = 3;
  bool isOperaion = false;
  bool isStopPlayGuide = true;
  int lightInspectionCount = 0;

  void OnWake() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnDisabled() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;
  void StepFour() override;

  // Bus handlers.
  void BigTriggerCtrlElephant();
  void SmallTriggerCtrlElephant();
  void WaterAbsorptionWorkOver();
  void DrawEnd();
  void IvoryIlluminatorEnd();
  void Shaving() {}
  void PointUpShaver();
  void PointDownShaver();
  void HideGuide();

 private:
  engine::Routine ShowDrill();
  engine::Routine GuidelineShine();
  engine::Routine PrepareSuction();
  engine::Routine SpeakCoverLater();
  engine::Routine ShowWholeElephant();
  engine::Routine FinishLight();
  bool lightFinished_ = false;
};

}  // namespace game
