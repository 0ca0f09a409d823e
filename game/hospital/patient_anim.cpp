/*
 * Puts the skin named by the manager's currentStepThreeCell on the patient's skeleton and then
 * starts its animation, "animation2" for the dinosaur; without the graphic or either manager it
 * does nothing.
 */
#include "game/hospital/patient_anim.h"

#include "engine/prefab/type_registry.h"
#include "game/base/animation_util.h"
#include "game/hospital/hospital_data_mgr.h"

ENGINE_COMPONENT(game::PatientAnim) { type.Field("patientAnim", &game::PatientAnim::patientAnim); }

namespace game {

void PatientAnim::PlayAnim() {
  engine::SkeletonImage* graphic = patientAnim.get();
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  AnimationUtil* anim = AnimationUtil::Instance();
  if (!graphic || !data || !anim) return;
  anim->ChangeSkin(graphic, data->currentStepThreeCell);
  anim->Play(graphic, data->currentPatientName == "dinosaur" ? "animation2" : "animation", true);
}

}  // namespace game
