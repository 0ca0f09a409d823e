/*
 * Runs the crocodile's three treatment steps, driven by messages from the tools. StepOne(),
 * StepTwo() and StepThree() put out a step's objects; the handlers put a finished tool away and
 * either bring the next one or start a routine that calls FinishStep(). The flags drained_,
 * dressed_, padsOff_ and ointed_ are set once and not reset here, so a repeated message cannot end
 * a step twice.
 */
#include "game/patients/crocodile/crocodile_patient_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/crocodile/crocodile_sound_names.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_manager.h"
#include "game/patients/crocodile/crocodile_sound_names.h"
#include "game/treatment/gel_kit.h"
#include "game/treatment/hand_slide.h"
#include "game/treatment/show_util.h"

namespace game {

using Names = CrocodileSoundName;

// Messages are matched by their text, so each name must equal what the sender uses:
// "SuccessSyring" and "HideGuide" come from CrocodileSyringCtrl, "SuccessCotton" from CottonCtrl.
void CrocodilePatientCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("SuccessSyring", this, &CrocodilePatientCtrl::SuccessSyring);
  Msg::Add("SuccessCotton", this, &CrocodilePatientCtrl::SuccessCotton);
  Msg::Add("AddGarbage", this, &CrocodilePatientCtrl::AddGarbage);
  Msg::Add("MomFinkoDentalFilerFinish", this, &CrocodilePatientCtrl::MomFinkoDentalFilerFinish);
  Msg::Add("HideGuide", this, &CrocodilePatientCtrl::HideGuide);
}

void CrocodilePatientCtrl::OnStart() {
  PatientBase::OnStart();
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_crocodile_remove_fluid, Names::Voice_crocodile_lets_remove, 1.f, 3.f);
}

// Arrives on every drag move of the syringe, not just the first, so hiding a tip that is already
// hidden is the normal case.
void CrocodilePatientCtrl::HideGuide() {
  if (HandTip* tip = handTip.get()) tip->Hide();
}

// --- Step 1: draining ---------------------------------------------------------------

void CrocodilePatientCtrl::StepOne() {
  ShowSlideBetween(handTip.get(), guideStep1StartPos.get(), guideStep1EndPos.get());
  SetShown(syringObj, true);
}

void CrocodilePatientCtrl::SuccessSyring() {
  if (drained_) return;
  // Set before the routine starts, because FinishDraining() waits 1 s and a second message in that
  // time would otherwise start it again.
  drained_ = true;
  SetShown(syringObj, false);
  StartRoutine(FinishDraining());
}

engine::Routine CrocodilePatientCtrl::FinishDraining() {
  co_await WaitHelper::GetWait(1.f);
  // The line about the gauze is requested before FinishStep(), so the prompt for step 2 does not
  // depend on StepTwo().
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_crocodile_put_gauze, Names::Voice_crocodile_lets_put, 0.5f, 3.f);
  FinishStep();
}

// --- Step 2: dressing -------------------------------------------------------------------

void CrocodilePatientCtrl::StepTwo() {
  SetShown(stepOneObj, false);
  SetShown(stepTwoObj, true);
  // Showing the tool leads to CottonCtrl::OnEnabled(), which offers the first pad. The spots are
  // therefore put out before it.
  SetShown(cottonObj, true);
}

// Ends only the laying half of step 2. There is no FinishStep() here, because the pads must still
// come off; AddGarbage() leads to that.
void CrocodilePatientCtrl::SuccessCotton() {
  if (dressed_) return;
  dressed_ = true;
  // The pad tool has given its last pad; it goes with its last picture.
  SetShown(cottonObj, false);
  SetAllShown(guideObjs, true);
  SetShown(tweezersObj, true);
  if (AudioManager* audio = Audio()) audio->PlayVoice(Names::Voice_crocodile_remove_gauze, 0.5f, 3.f);
}

void CrocodilePatientCtrl::AddGarbage() {
  if (padsOff_ || garbageCount <= 0) return;
  // With the default of 5, the first four messages leave 4, 3, 2 and 1 and return; the fifth
  // reaches 0 and goes on. A count that starts at 0 is stopped by the check above, so it never
  // finishes the step.
  if (--garbageCount > 0) return;
  padsOff_ = true;
  SetShown(tweezersObj, false);
  StartRoutine(GermsCome());
}

engine::Routine CrocodilePatientCtrl::GermsCome() {
  // Only Korean has this extra line. The 2.5 s wait lets it be heard before the ointment line is
  // requested, and it delays FinishStep() and the germs as well.
  if (kytheon::util::KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown) == "ko") {
    if (AudioManager* audio = Audio()) audio->PlayVoice(Names::Voice_crocodile_remove_gauze2);
    co_await WaitHelper::GetWait(kKoreanLineSeconds);
  }
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_crocodile_apply_ointment, Names::Voice_crocodile_lets_apply, 0.5f, 3.f);
  // The step ends here; the germs arrive while the next tool is offered.
  FinishStep();
  // The loop is suspended between germs, so GermList must not be changed while this routine runs.
  // An empty list simply ends it, with the step already finished.
  for (const engine::Ref<engine::SkeletonImage>& ref : GermList) {
    engine::SkeletonImage* germ = ref.get();
    // Checked afresh for each germ, since step 3 may have begun during the waits and its gel may
    // have cleared a spot whose germ has not arrived yet. A skipped germ costs no wait.
    if (!germ || GermCleared(germ)) continue;
    germ->object()->SetActive(true);
    germ->SetEnabled(true);
    if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_come, false);
    // The growth lasts as long as the wait below, 0.4 s, so one germ reaches its size about when
    // the next appears. The callback captures nothing and so does not depend on this object.
    engine::ScaleTo(germ->object(), kGermScale, kGermGap).OnDone([] {
      if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_jump, false);
    });
    co_await WaitHelper::GetWait(kGermGap);
  }
}

bool CrocodilePatientCtrl::GermCleared(const engine::SkeletonImage* germ) const {
  // A spot whose removal routine is still running counts as cleared too; waiting for removed()
  // alone would let its germ be switched on again in the middle of leaving.
  for (const MomFinkoDestoryGerm* spot : object()->FindAllInChildren<MomFinkoDestoryGerm>(true))
    if (spot->germAnim.get() == germ && (spot->removed() || spot->removeRoutine.running())) return true;
  return false;
}

// --- Step 3: ointment ------------------------------------------------------------------

void CrocodilePatientCtrl::StepThree() {
  SetShown(stepTwoObj, false);
  SetShown(stepThreeObj, true);
  SetShown(dental_filler, true);
  // The pills come from a routine, so StepThree() returns with the filer already shown and its
  // targets still to come.
  StartRoutine(ShowPills());
}

engine::Routine CrocodilePatientCtrl::ShowPills() {
  co_await WaitHelper::GetWait(kPillsAfter);
  SetAllShown(pills, true);
}

void CrocodilePatientCtrl::MomFinkoDentalFilerFinish() {
  if (ointed_) return;
  ointed_ = true;
  SetShown(starsObj, true);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  SetShown(dental_filler, false);
  StartRoutine(FinishOintment());
}

// Keeps the step open for 1 s after the filer has gone, so that the sparkles are seen before the
// room moves on.
engine::Routine CrocodilePatientCtrl::FinishOintment() {
  co_await WaitHelper::GetWait(1.f);
  FinishStep();
}

}  // namespace game

ENGINE_COMPONENT(game::CrocodilePatientCtrl) {
  using T = game::CrocodilePatientCtrl;
  type.Base<game::PatientBase>()
      .Field("stepOneObj", &T::stepOneObj)
      .Field("stepTwoObj", &T::stepTwoObj)
      .Field("stepThreeObj", &T::stepThreeObj)
      .Field("syringObj", &T::syringObj)
      .Field("cottonObj", &T::cottonObj)
      .Field("tweezersObj", &T::tweezersObj)
      .Field("garbageCount", &T::garbageCount)
      .Field("GermList", &T::GermList)
      .Field("starsObj", &T::starsObj)
      .Field("guideObjs", &T::guideObjs)
      .Field("pills", &T::pills)
      .Field("dental_filler", &T::dental_filler)
      .Field("guideStep1StartPos", &T::guideStep1StartPos)
      .Field("guideStep1EndPos", &T::guideStep1EndPos)
      .Field("handTip", &T::handTip);
}
