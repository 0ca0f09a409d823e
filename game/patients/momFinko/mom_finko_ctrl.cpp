/*
 * Leads the patient through four steps: tartar, washing, suction and gel. A StepX method prepares
 * its step, and the tool's finish message on the bus ends it through EndStep. In steps 1 and 2 the
 * tool slides in only after the glow has answered with "GlowGuideOver". All handlers share
 * finished_, the highest step ended, which makes messages for steps already over harmless. Each
 * step leaves things ready for the next one, so the steps have to run in order.
 */
#include "game/patients/momFinko/mom_finko_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/momFinko/mom_finko_sound_names.h"
#include "game/patients/momFinko/mom_finko_tools.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"
#include "game/treatment/show_util.h"
#include "game/treatment/water_absorption_trigger.h"

namespace game {

using Names = MomFinkoSoundNames;

namespace {
// GlowGuideOver uses these to tell which step the glow belonged to. Steps 3 and 4 set no name, so
// the second stays in stepName after step 2; the slide-in flag and finished_ then keep the
// irrigator from returning.
constexpr const char* kStepOne = "stepOne";
constexpr const char* kStepTwo = "stepTwo";

}  // namespace

void MomFinkoCtrl::OnWake() {
  PatientBase::OnWake();
  CountPieces();
}

// Gives the tools their goals from the pieces really present, so adding a deposit or a flake to
// the prefab needs no number changed: 12 deposits make the grinder's finishNum 12. The count is
// taken once, at wake, so pieces created later are not included.
void MomFinkoCtrl::CountPieces() {
  const int deposits = int(object()->FindAllInChildren<MomFinkoTartarStepOne>(true).size());
  if (engine::SceneObject* grinder = step1Obj.get())
    if (TeetherMachine* machine = grinder->Get<TeetherMachine>()) machine->finishNum = deposits;
  const std::vector<MomFinkoTartarStepTwo*> flakes = object()->FindAllInChildren<MomFinkoTartarStepTwo>(true);
  if (engine::SceneObject* irrigator = step2Obj.get())
    if (OralIrrigator* jet = irrigator->Get<OralIrrigator>()) jet->finishNum = int(flakes.size());
  // Each flake gets the total as well, not only the irrigator.
  for (MomFinkoTartarStepTwo* flake : flakes) flake->finishNum = float(flakes.size());
}

// The names must match those the tools and the glow send, letter for letter; a handler under
// another name is not called and its step does not end.
void MomFinkoCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("TeetherMachineFinish", this, &MomFinkoCtrl::TeetherMachineFinish);
  Msg::Add("OralIrrigatorFinish", this, &MomFinkoCtrl::OralIrrigatorFinish);
  Msg::Add("WaterAbsorptionWorkOver", this, &MomFinkoCtrl::WaterAbsorptionWorkOver);
  Msg::Add("MomFinkoDentalFilerFinish", this, &MomFinkoCtrl::MomFinkoDentalFilerFinish);
  Msg::Add("GlowGuideOver", this, &MomFinkoCtrl::GlowGuideOver);
}

void MomFinkoCtrl::OnStart() {
  PatientBase::OnStart();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_mommyfinko_rid_tartar, Names::Voice_mommyfinko_let_start, 1.f, 3.f);
}

void MomFinkoCtrl::OnDisabled() {
  PatientBase::OnDisabled();
  // WaterAbsorptionWorkOver normally stops this sound; a patient disabled in the middle of the
  // suction does not get that far.
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_absorbing_water);
}

// Ends a step once and returns whether this call did it. With finished_ at 1, EndStep(1) does
// nothing and EndStep(2) goes through. Numbers are not checked for gaps: ending 3 straight after 1
// would make a later EndStep(2) fail.
bool MomFinkoCtrl::EndStep(int step) {
  if (finished_ >= step) return false;
  // Raised before FinishStep, so a finish message that arrives during that call already finds the
  // step over.
  finished_ = step;
  FinishStep();
  return true;
}

void MomFinkoCtrl::GlowGuideOver() {
  // The glow has flashed: the step's tool slides in, once.
  if (stepName == kStepOne && !toolSlidIn_[0] && finished_ < 1) {
    // Recorded per step, so a second "GlowGuideOver" in the same step does not start the slide
    // again.
    toolSlidIn_[0] = true;
    SlideIn(step1Obj.get(), step1ObjPos.get(), step1ObjMoveTime);
    // Speech still running, such as the opening lines from OnStart, stops when the first tool
    // arrives.
    if (AudioManager* audio = Audio()) audio->StopVoice(true);
  } else if (stepName == kStepTwo && !toolSlidIn_[1] && finished_ < 2) {
    toolSlidIn_[1] = true;
    SlideIn(step2Obj.get(), step2ObjPos.get(), step2ObjMoveTime);
  }
}

// --- Step 1: tartar ---------------------------------------------------------------------

void MomFinkoCtrl::StepOne() {
  // Set before the glow is asked to flash, because the answer is sorted by this name. From here
  // control goes through FlashGlow to the glow and comes back in GlowGuideOver, which brings the
  // tool.
  stepName = kStepOne;
  StartRoutine(FlashGlow());
}

engine::Routine MomFinkoCtrl::FlashGlow() {
  // A glow shown in this very frame (step 2's, at the end of step 1) hears
  // the bus once it has started, at the next frame.
  co_await engine::NextFrame{};
  Msg::Send("TipsGlowGuide", kGlowFlashes);
}

void MomFinkoCtrl::TeetherMachineFinish() {
  // Without this check a repeated message would play the next step's line again and bring back the
  // second glow.
  if (finished_ >= 1) return;
  PutToolAway(step1Obj, CommonSoundNames::SFX_drilling, Names::Voice_mommyfinko_wash_flake,
              Names::Voice_mommyfinko_Let_use);
  // The glows change over before EndStep, so that step 2's is already showing when StepTwo asks it
  // to flash.
  SetAllShown(step1Glow, false);
  SetAllShown(step2Glow, true);
  EndStep(1);
}

// Shared by the ends of steps 1 and 2: silences and hides the tool, then speaks the line for the
// step to come. It does not end the step; the caller does that afterwards with EndStep.
void MomFinkoCtrl::PutToolAway(const engine::Ref<engine::SceneObject>& tool, const char* sound, const char* line,
                               const char* reminder) {
  if (AudioManager* audio = Audio()) audio->StopEffect(sound);
  SetShown(tool, false);
  if (AudioManager* audio = Audio()) audio->PlayVoice(line, reminder, 0.5f, 3.f);
}

// --- Step 2: washing --------------------------------------------------------------------

void MomFinkoCtrl::StepTwo() {
  stepName = kStepTwo;
  StartRoutine(FlashGlow());
}

void MomFinkoCtrl::OralIrrigatorFinish() {
  if (finished_ >= 2) return;
  PutToolAway(step2Obj, CommonSoundNames::SFX_squirt, Names::Voice_mommyfinko_water_out,
              Names::Voice_mommyfinko_let_suction);
  EndStep(2);
  // Stopped once more after the step has ended, and again in StepThree, so a squirt started in
  // between does not run on into the suction.
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_squirt);
}

// --- Step 3: suction --------------------------------------------------------------------

void MomFinkoCtrl::StepThree() {
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_squirt);
  if (engine::BoxCollider* water = waterCollider.get()) {
    // The collider is enabled before the tube is sent for, so the water can be touched as soon as
    // the tube arrives.
    water->SetEnabled(true);
    // The irrigator left the water paused at full, its animation's last
    // pose; its clock runs again so that the suction's "small" can drain it.
    if (engine::SkeletonImage* graphic = water->object()->Get<engine::SkeletonImage>()) graphic->timeScale = 1;
  }
  StartRoutine(
      BringSuctionTube({step3Obj, step3ObjPos, nullptr, handTip, handTipStep3Pos1, handTipStep3Pos2, kStep3SlideTime}));
}

void MomFinkoCtrl::WaterAbsorptionWorkOver() {
  if (finished_ >= 3) return;
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_absorbing_water);
  // The suction hint would come back over the gel step otherwise.
  if (HandTip* tip = handTip.get()) tip->Hide();
  // Sent while step 3 still counts as open, so its listeners have reacted before the step ends and
  // the gel step can begin.
  Msg::Send("ShowGerm");
  EndStep(3);
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_mommyfinko_dental_gel, Names::Voice_mommyfinko_let_apply, 0.5f, 3.f);
}

// --- Step 4: gel ------------------------------------------------------------------------

void MomFinkoCtrl::StepFour() {
  // The markers blink inside the step's object: it shows first, or their
  // blinks could not start.
  SetShown(step4, true);
  // Empty entries in either prefab list are skipped, so a missing marker or surface does not stop
  // the others.
  for (const engine::Ref<PillRt>& marker : pillRts)
    if (PillRt* m = marker.get()) m->Blink(1);
  for (const engine::Ref<Paper>& surface : pillList) {
    if (Paper* paper = surface.get()) {
      // The flag is set before the object is activated, so the surface already has it when it
      // comes to life.
      paper->isDraggingBool = true;
      paper->object()->SetActive(true);
    }
  }
  if (engine::Image* top = step4_topImg.get()) engine::FadeTo(top, 1.f, kStep4FadeTime);
}

// The step does not end here: the tool goes and the star appears with its sound, then FinishGel
// ends the step after a delay.
void MomFinkoCtrl::MomFinkoDentalFilerFinish() {
  if (finished_ >= 4) return;
  if (engine::Image* tool = step4ObjImg.get()) tool->object()->SetActive(false);
  SetShown(endingStar, true);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  StartRoutine(FinishGel());
}

engine::Routine MomFinkoCtrl::FinishGel() {
  // The wait leaves the star on view for kEndingDelay before the step is reported as finished.
  co_await WaitHelper::GetWait(kEndingDelay);
  // EndStep accepts step 4 once, so FinishStep is called a single time even if more than one of
  // these routines is waiting.
  EndStep(4);
}

}  // namespace game

// finished_ and the slide-in flags are not registered: they are progress, not prefab settings.
// stepName is, but StepOne and StepTwo overwrite whatever the prefab gives it.
ENGINE_COMPONENT(game::MomFinkoCtrl) {
  using T = game::MomFinkoCtrl;
  type.Base<game::PatientBase>()
      .Field("step1ObjImg", &T::step1ObjImg)
      .Field("step1Obj", &T::step1Obj)
      .Field("step1ObjPos", &T::step1ObjPos)
      .Field("step1ObjMoveTime", &T::step1ObjMoveTime)
      .Field("step1Glow", &T::step1Glow)
      .Field("step2ObjImg", &T::step2ObjImg)
      .Field("step2Obj", &T::step2Obj)
      .Field("step2ObjPos", &T::step2ObjPos)
      .Field("step2ObjMoveTime", &T::step2ObjMoveTime)
      .Field("step2Glow", &T::step2Glow)
      .Field("step3Obj", &T::step3Obj)
      .Field("step3ObjPos", &T::step3ObjPos)
      .Field("step3ObjMoveTime", &T::step3ObjMoveTime)
      .Field("waterCollider", &T::waterCollider)
      .Field("pillRts", &T::pillRts)
      .Field("pillList", &T::pillList)
      .Field("step4ObjImg", &T::step4ObjImg)
      .Field("step4", &T::step4)
      .Field("step4_topImg", &T::step4_topImg)
      .Field("endingStar", &T::endingStar)
      .Field("stepName", &T::stepName)
      .Field("handTip", &T::handTip)
      .Field("handTipStep3Pos1", &T::handTipStep3Pos1)
      .Field("handTipStep3Pos2", &T::handTipStep3Pos2);
}
