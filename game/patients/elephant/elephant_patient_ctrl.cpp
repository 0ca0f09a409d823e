/*
 * Leads a four-step treatment by counting messages. The step methods bring in the tools, and the
 * handlers count lumps, flakes, painted masks and lit tusks until a total is reached, then put the
 * tool away and move the treatment on. Nothing here sets the counts back, so one instance serves
 * one treatment. OnFrame adds an idle hint, governed by isStopPlayGuide and elapsedTime: steps 1
 * and 2 let it run, and step 3 stops it for good. Waits between a tool's exit and the next scene
 * are routines, which is why several handlers only start one and return.
 */
#include "game/patients/elephant/elephant_patient_ctrl.h"

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/elephant/elephant_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/hand_slide.h"
#include "game/treatment/show_util.h"
#include "game/treatment/water_absorption_trigger.h"

namespace game {

using Names = ElephantSoundNames;

void ElephantPatientCtrl::OnWake() {
  PatientBase::OnWake();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
}

void ElephantPatientCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("BigTriggerCtrlElephant", this, &ElephantPatientCtrl::BigTriggerCtrlElephant);
  Msg::Add("SmallTriggerCtrlElephant", this, &ElephantPatientCtrl::SmallTriggerCtrlElephant);
  Msg::Add("WaterAbsorptionWorkOver", this, &ElephantPatientCtrl::WaterAbsorptionWorkOver);
  Msg::Add("DrawEnd", this, &ElephantPatientCtrl::DrawEnd);
  Msg::Add("IvoryIlluminatorEnd", this, &ElephantPatientCtrl::IvoryIlluminatorEnd);
  Msg::Add("Shaving", this, &ElephantPatientCtrl::Shaving);
  Msg::Add("PointUpShaver", this, &ElephantPatientCtrl::PointUpShaver);
  Msg::Add("PointDownShaver", this, &ElephantPatientCtrl::PointDownShaver);
  Msg::Add("HideGuide", this, &ElephantPatientCtrl::HideGuide);
}

void ElephantPatientCtrl::OnStart() {
  PatientBase::OnStart();
  if (AudioManager* audio = Audio()) audio->PlayVoice(Names::Voice_elephant_remove_tartar, 1.f, 3.f);
}

// Counts the time without a touch and sends the hint whenever it reaches operaionTime. A held
// pointer sets the count to zero on each frame, so the wait starts at release; with a limit of 5
// s, an untouched screen gets hints at about 5, 10 and 15 s.
void ElephantPatientCtrl::OnFrame(float dt) {
  PatientBase::OnFrame(dt);
  // While the hint is off elapsedTime keeps its old value, so whoever turns it on again has to
  // think of clearing it, as StepTwo does.
  if (isStopPlayGuide) return;
  engine::Runtime* rt = engine::Runtime::Current();
  isOperaion = rt && rt->pointer().held();
  if (isOperaion) {
    elapsedTime = 0;
    return;
  }
  elapsedTime += dt;
  if (elapsedTime >= operaionTime) {
    elapsedTime = 0;
    Msg::Send("TipsStep2GlowNoAudio", 2);
  }
}

// If the patient is put away in the middle of the suction, no handler is left to end the sound, so
// it is stopped here.
void ElephantPatientCtrl::OnDisabled() {
  PatientBase::OnDisabled();
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_absorbing_water);
}

// Both sounds are requested at once and nothing is awaited, so the co_await in ShowDrill adds no
// pause of its own.
engine::Routine ElephantPatientCtrl::GuidelineShine() {
  if (AudioManager* audio = Audio()) {
    audio->PlayCommoneEffect(CommonSoundNames::SFX_dashed_guideline_shine, 0.5f, false);
    audio->PlayCommoneEffect(CommonSoundNames::SFX_dashed_guideline_shine, 1.5f, false);
  }
  co_return;
}

// --- Step 1: drilling ---------------------------------------------------------------

void ElephantPatientCtrl::StepOne() {
  SetAllShown(tartarGuides, true);
  StartRoutine(ShowDrill());
}

// The drill fades in for a second, then the sounds and the first hint come together. The idle hint
// is let loose two seconds after that, so it cannot crowd the first one.
engine::Routine ElephantPatientCtrl::ShowDrill() {
  SetShown(drillObj, true);
  FadeIn(drillImg.get(), 1.f);
  co_await WaitHelper::GetWait(1.f);
  co_await GuidelineShine();
  Msg::Send("TipsStep2GlowNoAudio", 2);
  co_await WaitHelper::GetWait(2.f);
  // The tenth lump may already have switched the glow off for good.
  if (bigTartarCount < kBigTartars) isStopPlayGuide = false;
}

// Counts up and returns until the last lump, whose call alone runs the rest. With ten lumps, calls
// one to nine stop at the second test, the tenth ends the step, and later ones stop at the first
// test.
void ElephantPatientCtrl::BigTriggerCtrlElephant() {
  if (bigTartarCount >= kBigTartars) return;  // step 1 is over
  if (++bigTartarCount < kBigTartars) return;
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_drilling);
  SetShown(drillObj, false);
  // Set before FinishStep because StepTwo clears it again and must have the last word.
  isStopPlayGuide = true;
  SetAllShown(smallGuides, true);
  FinishStep();
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_elephant_wash_flakes, Names::Voice_elephant_lets_wash, 0.5f, 3.f);
}

// --- Step 2: washing and suction ------------------------------------------------------

void ElephantPatientCtrl::StepTwo() {
  Msg::Send("TipsStep2GlowNoAudio", 2);
  StartRoutine(GuidelineShine());
  isStopPlayGuide = false;
  // Time left over from step 1 would otherwise bring a second hint soon after the one just sent.
  elapsedTime = 0;
  engine::SceneObject* jet = rushMachine.get();
  if (!jet) return;
  jet->SetActive(true);
  // Without a marker the jet is moved to where it already is, so the move still completes and its
  // collider still gets switched on.
  const glm::vec3 to = rushMachinePos ? rushMachinePos->rect().localPosition() : jet->rect().localPosition();
  // The callback holds the collider's own reference and not the patient, and checks it when the
  // move is done. The collider is switched on at the end of the slide, not when the jet appears.
  engine::Ref<engine::BoxCollider> collider = rushMachineCollider;
  engine::MoveLocalTo(jet, to, 1.f).OnDone([collider] {
    if (engine::BoxCollider* c = collider.get()) c->SetEnabled(true);
  });
}

// Each flake makes sure the water animation is on. The last one does not finish the step: it
// starts the suction, and step 2 ends in WaterAbsorptionWorkOver. The count cannot pass
// kSmallTartars, so PrepareSuction starts once.
void ElephantPatientCtrl::SmallTriggerCtrlElephant() {
  if (smallTartarCount >= kSmallTartars) return;
  ++smallTartarCount;
  if (engine::SkeletonImage* water = waterAnim.get()) water->SetEnabled(true);
  if (smallTartarCount == kSmallTartars) StartRoutine(PrepareSuction());
}

engine::Routine ElephantPatientCtrl::PrepareSuction() {
  // The patient hears each flake before the jet does (it registered first);
  // hiding the jet at once would keep the last flake's news from it and the
  // water would never reach the top. One frame lets every listener hear it.
  co_await engine::NextFrame{};
  if (AudioManager* audio = Audio()) {
    audio->PlayVoice(Names::Voice_elephant_water_out, Names::Voice_elephant_lets_suction, 0.5f, 3.f);
    audio->StopEffect(CommonSoundNames::SFX_squirt);
  }
  SetShown(rushMachine, false);
  // The two boxes are set 220 units to either side of their parent's origin, whatever their former
  // place; a shorter list is tolerated.
  if (rushBoxColliders.size() > 0 && rushBoxColliders[0]) rushBoxColliders[0]->rect().SetLocalPosition({220, 0, 0});
  if (rushBoxColliders.size() > 1 && rushBoxColliders[1]) rushBoxColliders[1]->rect().SetLocalPosition({-220, 0, 0});
  co_await BringSuctionTube(
      {absorbMachine, absorbMahinePos, waterCollider, handTip, handTipStep2Pos1, handTipStep2Pos2, 1.f});
}

// The end of step 2. The tool is hidden before FinishStep, and the line about the next step is
// spoken from a routine of its own so that its one-second delay does not hold the step up.
void ElephantPatientCtrl::WaterAbsorptionWorkOver() {
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_absorbing_water);
  if (Drag* suction = absorbMachine.get()) suction->object()->SetActive(false);
  FinishStep();
  StartRoutine(SpeakCoverLater());
}

engine::Routine ElephantPatientCtrl::SpeakCoverLater() {
  co_await WaitHelper::GetWait(1.f);
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_elephant_cover_teeth, Names::Voice_elephant_lets_cover, 0.5f, 3.f);
}

// --- Step 3: gel ------------------------------------------------------------------------

void ElephantPatientCtrl::StepThree() {
  SetAllShown(colorObjList, true);
  // Nothing below turns the idle hint on again, so steps 3 and 4 go without it.
  isStopPlayGuide = true;
  SetShown(step3LowerGuide, true);
  SetShown(step3UpperGuide, true);
  if (DrawPenCtrl* pen = drawPen.get()) pen->object()->SetActive(true);
  FadeIn(drawPenAnim.get(), 1.f);
}

// Belongs to the gel pen in spite of its name: it gives the touch sound, and its partner below
// stops the gel sound.
void ElephantPatientCtrl::PointDownShaver() {
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_touch, false);
}

void ElephantPatientCtrl::PointUpShaver() {
  if (AudioManager* audio = Audio()) audio->StopEffect(Names::SFX_apply_gel);
}

// One counter serves two stages of step 3. If there were 6 tooth masks and 8 in all, the sixth
// call would change the view and the eighth would end the step. kTeethMasks has to be smaller than
// kAllMasks, because the second branch is not tried when the first one matches.
void ElephantPatientCtrl::DrawEnd() {
  if (drawTeethCount >= kAllMasks) return;
  ++drawTeethCount;
  if (drawTeethCount == kTeethMasks) {
    StartRoutine(ShowWholeElephant());
  } else if (drawTeethCount == kAllMasks) {
    if (DrawPenCtrl* pen = drawPen.get()) pen->object()->SetActive(false);
    Msg::Send("DrawIvoryEnd");
    SetAllShown(rushBoxColliders, false);
    FinishStep();
    if (AudioManager* audio = Audio())
      audio->PlayVoice(Names::Voice_elephant_lasers_vibrant, Names::Voice_elephant_user_lasers, 0.5f, 3.f);
  }
}

engine::Routine ElephantPatientCtrl::ShowWholeElephant() {
  // Started on the pen, so the routine belongs to the pen, and this one goes on without waiting
  // for it.
  if (DrawPenCtrl* pen = drawPen.get()) pen->StartRoutine(pen->RefreshMode());
  SetShown(endingObj, true);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  co_await WaitHelper::GetWait(2.f);
  // The background is shown before the mouth goes, so there is no moment with neither on the
  // screen.
  SetShown(elephantBg, true);
  SetShown(mouthCavityObj, false);
  // Gives the newly shown view one frame before it starts to move.
  co_await engine::NextFrame{};
  if (engine::SceneObject* whole = elephantTrans.get()) {
    engine::ScaleTo(whole, 1.f, 1.f);
    engine::MoveLocalTo(whole, {0, 59, 0}, 1.f);
  }
  // As long as the scaling and the move above, so the pen returns when the picture stands still,
  // about three seconds after the last tooth mask.
  co_await WaitHelper::GetWait(1.f);
  if (DrawPenCtrl* pen = drawPen.get()) pen->object()->SetActive(true);
  // Step 3 is still running at this point: these guides accompany the masks that remain after the
  // teeth, despite the step in their names.
  SetShown(step4LeftGuide, true);
  SetShown(step4RightGuide, true);
}

// --- Step 4: light ----------------------------------------------------------------------

void ElephantPatientCtrl::StepFour() {
  engine::SceneObject* light = rayMachine.get();
  if (!light) return;
  light->SetActive(true);
  const glm::vec3 to = rayMachinePos ? rayMachinePos->rect().localPosition() : light->rect().localPosition();
  // The slide takes a second and the patient may be gone by then, so the callback holds a
  // reference it can test. It also leaves the hand hidden if the light has already done its work.
  engine::Ref<ElephantPatientCtrl> self(this);
  engine::MoveLocalTo(light, to, 1.f).OnDone([self] {
    ElephantPatientCtrl* c = self.get();
    if (!c || c->lightFinished_) return;
    ShowSlideBetween(c->handTip.get(), c->step4HandStartGuide.get(), c->step4HandEndGuide.get());
  });
}

void ElephantPatientCtrl::HideGuide() {
  if (HandTip* tip = handTip.get()) tip->object()->SetActive(false);
}

// Counts reports and not particular tusks, so a tusk has to report once. Going past kTusks does no
// harm, as lightFinished_ is set before the closing routine begins its wait.
void ElephantPatientCtrl::IvoryIlluminatorEnd() {
  ++lightInspectionCount;
  if (lightInspectionCount < kTusks || lightFinished_) return;
  lightFinished_ = true;  // the step ends once, however many tusks report
  StartRoutine(FinishLight());
}

// The lamp goes first, and the finished picture is shown for 1.5 s before the step is reported as
// done.
engine::Routine ElephantPatientCtrl::FinishLight() {
  if (AudioManager* audio = Audio()) audio->StopEffect(Names::SFX_harden_light);
  SetShown(rayMachine, false);
  SetShown(finishEnd, true);
  co_await WaitHelper::GetWait(1.5f);
  FinishStep();
}

}  // namespace game

ENGINE_COMPONENT(game::ElephantPatientCtrl) {
  using T = game::ElephantPatientCtrl;
  // Three of the counts are registered as well, so a prefab can set where they start: a
  // bigTartarCount of 3 would leave three lumps fewer to drill. lightInspectionCount and the idle
  // timer's state are not registered.
  type.Base<game::PatientBase>()
      .Field("drillObj", &T::drillObj)
      .Field("drillImg", &T::drillImg)
      .Field("rushMachine", &T::rushMachine)
      .Field("rushMachinePos", &T::rushMachinePos)
      .Field("waterCollider", &T::waterCollider)
      .Field("absorbMachine", &T::absorbMachine)
      .Field("absorbMahinePos", &T::absorbMahinePos)
      .Field("handTip", &T::handTip)
      .Field("handTipStep2Pos1", &T::handTipStep2Pos1)
      .Field("handTipStep2Pos2", &T::handTipStep2Pos2)
      .Field("colorObjList", &T::colorObjList)
      .Field("drawPen", &T::drawPen)
      .Field("drawPenAnim", &T::drawPenAnim)
      .Field("endingObj", &T::endingObj)
      .Field("rayMachine", &T::rayMachine)
      .Field("rayMachinePos", &T::rayMachinePos)
      .Field("finishEnd", &T::finishEnd)
      .Field("mouthCavityObj", &T::mouthCavityObj)
      .Field("elephantBg", &T::elephantBg)
      .Field("elephantTrans", &T::elephantTrans)
      .Field("bigTartarCount", &T::bigTartarCount)
      .Field("smallTartarCount", &T::smallTartarCount)
      .Field("drawTeethCount", &T::drawTeethCount)
      .Field("step3UpperGuide", &T::step3UpperGuide)
      .Field("step3LowerGuide", &T::step3LowerGuide)
      .Field("tartarGuides", &T::tartarGuides)
      .Field("smallGuides", &T::smallGuides)
      .Field("step4LeftGuide", &T::step4LeftGuide)
      .Field("step4RightGuide", &T::step4RightGuide)
      .Field("waterAnim", &T::waterAnim)
      .Field("rushMachineCollider", &T::rushMachineCollider)
      .Field("rushBoxColliders", &T::rushBoxColliders)
      .Field("step4HandStartGuide", &T::step4HandStartGuide)
      .Field("step4HandEndGuide", &T::step4HandEndGuide)
      .Field("operaionTime", &T::operaionTime);
}
