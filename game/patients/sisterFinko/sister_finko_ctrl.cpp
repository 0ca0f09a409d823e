/*
 * Runs a four-step treatment by bringing in a tool when a step begins and then waiting for bus
 * messages that report the work as done. The handlers registered in RegisterEventFun count or
 * check those reports, put the tool away and call FinishOnce, which lets one FinishStep through
 * per step. Steps 1, 3 and 4 end when a per-tooth count reaches badTeeth; step 2 needs two
 * messages in turn, washing and then suction. The counters and flags are not reset here, so they
 * cover a single treatment.
 */
#include "game/patients/sisterFinko/sister_finko_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/sisterFinko/sister_finko_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"
#include "game/treatment/water_absorption_trigger.h"

namespace game {

using Names = SisterFinkoSoundNames;

void SisterFinkoCtrl::OnWake() {
  PatientBase::OnWake();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
}

void SisterFinkoCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  // The drill, filler and light messages come from each tooth separately, so their handlers count
  // them. The irrigator and suction messages stand for all teeth at once and are guarded against
  // repeats instead.
  Msg::Add("SisterDentalDrillUseSucceed", this, &SisterFinkoCtrl::SisterDentalDrillUseSucceed);
  Msg::Add("OralIrrigatorFinish", this, &SisterFinkoCtrl::SisterWashSucceed);
  Msg::Add("WaterAbsorptionWorkOver", this, &SisterFinkoCtrl::WaterAbsorptionWorkOver);
  Msg::Add("SisterResinFillerSucceed", this, &SisterFinkoCtrl::SisterResinFillerSucceed);
  Msg::Add("SisterPhotocuringMachineSucceed", this, &SisterFinkoCtrl::SisterPhotocuringMachineSucceed);
}

void SisterFinkoCtrl::OnStart() {
  PatientBase::OnStart();
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_come, 1.f, false);
    audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_jump, 1.5f, false);
    audio->PlayVoice(Names::Voice_sisterfinko_pointy_drill, Names::Voice_sisterfinko_lets_grind, 1.f, 3.f);
  }
}

void SisterFinkoCtrl::OnDisabled() {
  PatientBase::OnDisabled();
  // The drill and jet sounds are otherwise stopped by the handlers that end their work, which a
  // patient disabled in mid-step does not reach.
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->StopEffect(CommonSoundNames::SFX_drilling);
    audio->StopEffect(CommonSoundNames::SFX_squirt);
  }
}

void SisterFinkoCtrl::FinishOnce(int step) {
  // finished_ holds the highest step ended, so a repeat or a late report of a lower step sends
  // nothing: after FinishOnce(3), FinishOnce(2) returns here. It is set before FinishStep, which
  // also drops a repeat raised during that call.
  if (finished_ >= step) return;
  finished_ = step;
  FinishStep();
}

// --- Step 1: drilling -------------------------------------------------------------------

void SisterFinkoCtrl::StepOne() {
  SetShown(dentalDrillNodeObj, true);
  FadeIn(dentalDrillImg.get(), 1.f);
  FadeIn(dentalDrillHeadImg.get(), 1.f);
}

void SisterFinkoCtrl::SisterDentalDrillUseSucceed() {
  // With badTeeth at 2, the first report makes the count 1 and returns, the second makes it 2 and
  // ends the step, and a third would make it 3 and be ignored. Testing for equality is what keeps
  // the code below from running twice.
  if (++step1Count != badTeeth) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(CommonSoundNames::SFX_drilling);
  SetShown(dentalDrillNodeObj, false);
  FinishOnce(1);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_sisterfinko_lets_away, Names::Voice_sisterfinko_lets_wash, 0.5f, 3.f);
}

// --- Step 2: washing and suction ------------------------------------------------------------

void SisterFinkoCtrl::StepTwo() { SlideIn(washObj.get(), washAnimPos.get(), 1.f); }

void SisterFinkoCtrl::SisterWashSucceed() {
  // A second report would start another routine moving the same suction tube, so the flag is set
  // before the routine starts. Washing alone does not end step 2; FinishOnce(2) waits for the
  // suction's own message.
  if (suctionComing_) return;
  suctionComing_ = true;
  SetShown(washObj, false);
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(CommonSoundNames::SFX_squirt);
  StartRoutine(BringSuctionTube({waterObsorptionDrag, waterObsorptionPos, boxCollider2D, handTip, handTipStep3Pos1,
                                 handTipStep3Pos2, washAnimMoveTime}));
}

void SisterFinkoCtrl::WaterAbsorptionWorkOver() {
  // FinishOnce would block a second FinishStep by itself, but not the guides and the voice line,
  // so a repeat has to leave before them.
  if (finished_ >= 2) return;
  if (HandTip* tip = handTip.get()) tip->Hide();
  // The filling guides already appear as step 2 ends, stay up through step 3 and are hidden when
  // StepFour begins.
  SetAllShown(step3GuideList, true);
  FinishOnce(2);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(Names::Voice_sisterfinko_lets_put, 0.5f, 3.f);
}

// --- Step 3: filling ----------------------------------------------------------------------

void SisterFinkoCtrl::StepThree() {
  Msg::Send("TipsGlowGuide", 2);
  SetShown(resin_fillerNode, true);
  FadeIn(resin_fillerImg.get(), 1.f);
}

void SisterFinkoCtrl::SisterResinFillerSucceed() {
  if (++step3Count != badTeeth) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(Names::SFX_filling_hole);
  SetShown(resin_fillerNode, false);
  // From here until StepFour runs, the guides of both steps are shown together.
  SetAllShown(step4GuideList, true);
  FinishOnce(3);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(Names::Voice_sisterfinko_lets_harden, 0.5f, 3.f);
}

// --- Step 4: hardening --------------------------------------------------------------------

void SisterFinkoCtrl::StepFour() {
  SetAllShown(step3GuideList, false);
  Msg::Send("TipsGlowGuide", 2);
  SetShown(photocuringMachineNode, true);
  FadeIn(photocuringMachine.get(), 1.f);
  FadeIn(blueLight.get(), 1.f);
  // The curing light is not ready yet: its glow starts to change size only after the message
  // StepFourReady sends, one second later, when the one-second fades above have had their time.
  StartRoutine(StepFourReady());
}

engine::Routine SisterFinkoCtrl::StepFourReady() {
  co_await WaitHelper::GetWait(1.f);
  Msg::Send("SisterFinkoStepFourInitOver");
}

void SisterFinkoCtrl::SisterPhotocuringMachineSucceed() {
  if (++step4Count != badTeeth) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(Names::SFX_bibibi_light);
  SetShown(photocuringMachineNode, false);
  SetAllShown(step4GuideList, false);
  SetShown(endingStar, true);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  // The star and its sound start at once, while the step's end is put off by half a second so that
  // they are noticed before FinishStep moves the treatment on.
  StartRoutine(FinishHardening());
}

engine::Routine SisterFinkoCtrl::FinishHardening() {
  co_await WaitHelper::GetWait(0.5f);
  FinishOnce(4);
}

}  // namespace game

ENGINE_COMPONENT(game::SisterFinkoCtrl) {
  using T = game::SisterFinkoCtrl;
  // The strings are the names under which content reaches these members, so renaming one here
  // breaks its link to the content. The step counters are left out and start at zero.
  type.Base<game::PatientBase>()
      .Field("dentalDrillNodeObj", &T::dentalDrillNodeObj)
      .Field("dentalDrillImg", &T::dentalDrillImg)
      .Field("dentalDrillHeadImg", &T::dentalDrillHeadImg)
      .Field("washObj", &T::washObj)
      .Field("washAnimPos", &T::washAnimPos)
      .Field("waterObsorptionDrag", &T::waterObsorptionDrag)
      .Field("waterObsorptionPos", &T::waterObsorptionPos)
      .Field("waterAnim", &T::waterAnim)
      .Field("boxCollider2D", &T::boxCollider2D)
      .Field("handTip", &T::handTip)
      .Field("handTipStep3Pos1", &T::handTipStep3Pos1)
      .Field("handTipStep3Pos2", &T::handTipStep3Pos2)
      .Field("resin_fillerNode", &T::resin_fillerNode)
      .Field("resin_fillerImg", &T::resin_fillerImg)
      .Field("photocuringMachineNode", &T::photocuringMachineNode)
      .Field("photocuringMachine", &T::photocuringMachine)
      .Field("blueLight", &T::blueLight)
      .Field("endingStar", &T::endingStar)
      .Field("badTeeth", &T::badTeeth)
      .Field("washAnimMoveTime", &T::washAnimMoveTime)
      .Field("step3GuideList", &T::step3GuideList)
      .Field("step4GuideList", &T::step4GuideList);
}
