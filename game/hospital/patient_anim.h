#pragma once
// PatientAnim: a patient figure with a skeletal animation. PlayAnim (wired in
// the asset) dresses it in the skin of the item chosen in the treatment
// (HospitalDataMgr::currentStepThreeCell) and plays "animation" looping, or
// "animation2" for the patient "dinosaur".
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_image.h"

namespace game {

class PatientAnim : public engine::Named<PatientAnim> {
 public:
  engine::Ref<engine::SkeletonImage> patientAnim;
  void PlayAnim();
};

}  // namespace game
