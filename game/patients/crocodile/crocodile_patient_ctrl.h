#pragma once
// CrocodilePatientCtrl: the crocodile of the animal hospital, whose gums are
// swollen with pus, in three steps started by the treatment room
// ("BeginStep" n), each ended with exactly one "FinishStep":
//   1. draining: the syringe drains five pustules ("SuccessSyring" after the
//      fifth burst); the syringe goes, and 1 s later the step ends;
//   2. dressing: five gauze pads are laid on the drained spots
//      ("SuccessCotton"), then picked off again with the tweezers
//      ("AddGarbage" per pad); the last one ends the step (2.5 s after the
//      "all off" line in Korean) while the germs jump in one by one;
//   3. ointment: the filer rubs gel over the germs' spots until the germs of
//      every spot are gone ("MomFinkoDentalFilerFinish"); sparkles, and 1 s
//      later the step ends.
// The germs live outside the steps' own objects, so step 3 putting away
// step 2's objects leaves them where they jumped in.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/patient_base.h"

namespace game {

class CrocodilePatientCtrl : public engine::Named<CrocodilePatientCtrl, PatientBase> {
 public:
  static constexpr float kKoreanLineSeconds = 2.5f;  // the "all off" line before the step ends
  static constexpr float kGermGap = 0.4f;            // between two germs jumping in
  static constexpr float kGermScale = 0.8f;
  static constexpr float kPillsAfter = 0.5f;  // step 3's targets show this far into it

  // The mouth set-up of each step: pustules; gauze spots and pads; ointment spots.
  engine::Ref<engine::SceneObject> stepOneObj, stepTwoObj, stepThreeObj;
  // The syringe (its object is named "syringObj"), the pad tool and the tweezers.
  engine::Ref<engine::SceneObject> syringObj, cottonObj, tweezersObj;
  // Pads still to pick off.
  int garbageCount = 5;
  // The germs shown at the end of step 2, in order.
  std::vector<engine::Ref<engine::SkeletonImage>> GermList;
  // The sparkle when step 3 is done.
  engine::Ref<engine::SceneObject> starsObj;
  // Markers shown when the tweezers come.
  std::vector<engine::Ref<engine::SceneObject>> guideObjs;
  // Step 3's targets, shown 0.5 s into it.
  std::vector<engine::Ref<engine::SceneObject>> pills;
  // The filer of step 3.
  engine::Ref<engine::SceneObject> dental_filler;
  // Start and end of step 1's slide hint (their local positions are used).
  engine::Ref<engine::SceneObject> guideStep1StartPos, guideStep1EndPos;
  engine::Ref<HandTip> handTip;

  void OnStart() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;

  // Bus handlers.
  void SuccessSyring();
  void SuccessCotton();
  void AddGarbage();
  void MomFinkoDentalFilerFinish();
  void HideGuide();

 private:
  engine::Routine FinishDraining();
  engine::Routine GermsCome();
  engine::Routine ShowPills();
  engine::Routine FinishOintment();
  // A germ whose spot the gel has already cleared does not come back.
  bool GermCleared(const engine::SkeletonImage* germ) const;

  bool drained_ = false, dressed_ = false, padsOff_ = false, ointed_ = false;
};

}  // namespace game
