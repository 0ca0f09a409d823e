/*
 * Runs the hippo's treatment: step methods bring each tool in, and bus messages from the tools and
 * teeth report the work done. Each handler counts or filters its reports, puts the finished tool
 * away and ends the step through FinishOnce, at once or after a pause in a routine. The handlers
 * do not check which step is running; they rely on counters, flags and finished_ to ignore
 * repeats. Sound is optional throughout, so a missing AudioManager never holds up a step.
 */
#include "game/patients/hippo/hippo_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/hippo/hippo_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"
#include "game/treatment/water_absorption_trigger.h"

namespace game {

using Names = HippoSoundNames;

void HippoCtrl::OnWake() {
  PatientBase::OnWake();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
}

void HippoCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("SisterDentalDrillUseSucceed", this, &HippoCtrl::DentalDrillUseSucceed);
  Msg::Add("OralIrrigatorFinish", this, &HippoCtrl::WashSucceed);
  Msg::Add("WaterAbsorptionWorkOver", this, &HippoCtrl::WaterAbsorptionWorkOver);
  Msg::Add("SuccessInstallingTooth", this, &HippoCtrl::SuccessInstallingTooth);
}

void HippoCtrl::OnStart() {
  PatientBase::OnStart();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(Names::Voice_hippo_remove, 1.f, 3.f);
}

// The suction sound is otherwise stopped by WaterAbsorptionWorkOver, which may not come if the
// hippo is disabled in the middle of step 3.
void HippoCtrl::OnDisabled() {
  PatientBase::OnDisabled();
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(CommonSoundNames::SFX_absorbing_water);
}

// Keeps the highest step finished so far, so a repeat or a late call for an earlier step does
// nothing: after FinishOnce(3), FinishOnce(2) returns at once. The number is stored before
// FinishStep so that a call made while it runs is already blocked.
void HippoCtrl::FinishOnce(int step) {
  if (finished_ >= step) return;
  finished_ = step;
  FinishStep();
}

// --- Step 1: drilling -------------------------------------------------------------------

void HippoCtrl::StepOne() {
  SetShown(dentalDrillNodeObj, true);
  FadeIn(dentalDrillImg.get(), 1.f);
  FadeIn(dentalDrillHeadImg.get(), 1.f);
}

void HippoCtrl::DentalDrillUseSucceed() {
  // Only the exact count passes: with badTeeth 2, the first report makes 1 and returns, the second
  // makes 2 and ends the step, and a third makes 3 and returns.
  if (++step1Count != badTeeth) return;
  AudioManager* audio = AudioManager::Instance();
  if (audio) audio->StopEffect(CommonSoundNames::SFX_drilling);
  SetShown(dentalDrillNodeObj, false);
  FinishOnce(1);
  if (audio) audio->PlayVoice(Names::Voice_hippo_wash_flakes, Names::Voice_hippo_wash, 0.5f, 3.f);
}

// --- Step 2: washing ----------------------------------------------------------------------

void HippoCtrl::StepTwo() { SlideIn(washObj.get(), washAnimPos.get(), 1.f); }

void HippoCtrl::WashSucceed() {
  if (washDone_) return;
  // Set before the routine starts, because finished_ changes only after its pause and a second
  // report in that time would start another routine.
  washDone_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(CommonSoundNames::SFX_squirt);
  SetShown(washObj, false);
  StartRoutine(FinishWashing());
}

engine::Routine HippoCtrl::FinishWashing() {
  co_await WaitHelper::GetWait(washAnimMoveTime);
  FinishOnce(2);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_hippo_water_out, Names::Voice_hippo_suction_repeat, 0.5f, 3.f);
}

// --- Step 3: suction ----------------------------------------------------------------------

void HippoCtrl::StepThree() {
  // The last value is the tube's travel time, the same field that FinishWashing uses as its pause,
  // so changing it alters both.
  StartRoutine(BringSuctionTube({waterObsorptionDrag, waterObsorptionPos, boxCollider2D, handTip,
                                 handTipWaterObsorptionPos1, handTipWaterObsorptionPos2, washAnimMoveTime}));
}

void HippoCtrl::WaterAbsorptionWorkOver() {
  // FinishOnce alone would stop a second FinishStep but not a second voice line, so repeats leave
  // here.
  if (finished_ >= 3) return;
  AudioManager* audio = AudioManager::Instance();
  if (audio) audio->StopEffect(CommonSoundNames::SFX_absorbing_water);
  if (HandTip* tip = handTip.get()) tip->Hide();
  FinishOnce(3);
  if (audio) audio->PlayVoice(Names::Voice_hippo_treat_cavity, 0.5f, 3.f);
}

// --- Step 4: caps -------------------------------------------------------------------------

void HippoCtrl::StepFour() {
  SetShown(stepFourObj, true);
  StartRoutine(DelayPlayVoice(kWhichShapeDelay, Names::Voice_hippo_which_shape_repeat));
}

void HippoCtrl::SuccessInstallingTooth() {
  // Counts down to the last cap: from 2, the first report leaves 1 and returns, the second leaves
  // 0 and goes on. At 0 the first test returns without counting, so the ending cannot start twice.
  if (installingToothCount <= 0 || --installingToothCount > 0) return;
  SetShown(endingStar, true);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  StartRoutine(FinishCaps());
}

engine::Routine HippoCtrl::FinishCaps() {
  // Leaves the ending star on show for 2 s before the step is reported as finished.
  co_await WaitHelper::GetWait(kEndingDelay);
  FinishOnce(4);
}

}  // namespace game

ENGINE_COMPONENT(game::HippoCtrl) {
  using T = game::HippoCtrl;
  // badTeeth, installingToothCount and washAnimMoveTime are registered, so content can replace
  // their defaults. The first two must match the number of teeth and caps that report, or steps 1
  // and 4 will not end at the right moment.
  type.Base<game::PatientBase>()
      .Field("dentalDrillNodeObj", &T::dentalDrillNodeObj)
      .Field("dentalDrillImg", &T::dentalDrillImg)
      .Field("dentalDrillHeadImg", &T::dentalDrillHeadImg)
      .Field("washObj", &T::washObj)
      .Field("washAnimPos", &T::washAnimPos)
      .Field("handTip", &T::handTip)
      .Field("handTipWaterObsorptionPos1", &T::handTipWaterObsorptionPos1)
      .Field("handTipWaterObsorptionPos2", &T::handTipWaterObsorptionPos2)
      .Field("waterObsorptionDrag", &T::waterObsorptionDrag)
      .Field("waterObsorptionPos", &T::waterObsorptionPos)
      .Field("boxCollider2D", &T::boxCollider2D)
      .Field("washAnimMoveTime", &T::washAnimMoveTime)
      .Field("badTeeth", &T::badTeeth)
      .Field("endingStar", &T::endingStar)
      .Field("stepFourObj", &T::stepFourObj)
      .Field("installingToothCount", &T::installingToothCount);
}
