/*
 * Runs the lion's three steps: ointment, gel, then hardening with a light. Slide brings each tool
 * in and may show a hand hint when it arrives. One running total, drawCount, covers both drawing
 * steps: DrawEnd raises it and ends the ointment or the gel when it reaches their limits. Delayed
 * work checks step_, StepOver and the flags before acting, since the player may have moved on. The
 * gel step ends behind a loading page, where the view changes from the open mouth to the whole
 * lion, and the light step ends with the smile.
 */
#include "game/patients/lion/lion_patient_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/lion/lion_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/patients/lion/lion_sound_names.h"
#include "game/treatment/hand_slide.h"
#include "game/treatment/show_util.h"
#include "game/ui/ui_mgr.h"

namespace game {

using Names = LionSoundNames;

void LionPatientCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("DrawEnd", this, &LionPatientCtrl::DrawEnd);
  Msg::Add("GlowGuideOver", this, &LionPatientCtrl::GlowGuideOver);
  Msg::Add("LionLightInspectionEnd", this, &LionPatientCtrl::LionLightInspectionEnd);
  Msg::Add("PointDownShaver", this, &LionPatientCtrl::PointDown);
  Msg::Add("RayLionWork", this, &LionPatientCtrl::RayLionWork);
}

void LionPatientCtrl::OnStart() {
  PatientBase::OnStart();
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_lion_put_ointment, Names::Voice_lion_apply_ointment, 1.f, 3.f);
}

void LionPatientCtrl::OnDisabled() {
  PatientBase::OnDisabled();
  // The lists are emptied for good here: after a disable, StepOne and EndOintment would find no
  // papers or guides to show.
  step2Guides.clear();
  papers.clear();
}

void LionPatientCtrl::OnDestroyed() {
  // The light's sound is otherwise stopped when the inspection ends, which may not happen if the
  // lion goes away in the middle of step 3.
  if (AudioManager* audio = Audio()) audio->StopEffect(Names::SFX_harden_light);
  PatientBase::OnDestroyed();
}

// Tells whether a step's work is done, which comes before its FinishStep when an ending pause
// follows: step 2 counts as over as soon as the last area is drawn, and step 3 as soon as smiled_
// is set. Other step numbers are never over.
bool LionPatientCtrl::StepOver(int s) const {
  switch (s) {
    case 1:
      return drawCount >= float(kOintmentAreas);
    case 2:
      return drawCount >= float(kAllDrawn);
    case 3:
      return smiled_;
    default:
      return false;
  }
}

void LionPatientCtrl::Slide(engine::SceneObject* tool, engine::SceneObject* to, engine::SceneObject* hintFrom,
                            engine::SceneObject* hintTo, int inStep) {
  if (!tool) return;
  tool->SetActive(true);
  // The marker's local position is used as it stands, so the marker and the tool must share the
  // same parent space. Without a marker the tool keeps its place, and the hint still waits for the
  // move to end.
  const glm::vec3 at = to ? to->rect().localPosition() : tool->rect().localPosition();
  // The lion or the hint markers may be gone when the move ends a second later, so the callback
  // holds Refs and looks them up again. A null hintFrom, as in step 2, means no hint.
  engine::Ref<LionPatientCtrl> self(this);
  engine::Ref<engine::SceneObject> from(hintFrom), end(hintTo);
  engine::MoveLocalTo(tool, at, 1.f).OnDone([self, from, end, inStep] {
    LionPatientCtrl* c = self.get();
    // A step that has ended meanwhile wants no hint any more.
    if (!c || !from || c->step_ != inStep || c->StepOver(inStep)) return;
    // A light switched on while it slid in has dismissed its hint already.
    if (inStep == 3 && c->lightWorked_) return;
    ShowSlideBetween(c->handTip.get(), from.get(), end.get());
  });
}

// --- Step 1: ointment ----------------------------------------------------------------------

void LionPatientCtrl::StepOne() {
  // The applicator is not brought in here; it waits for the glow to end and report in
  // GlowGuideOver.
  step_ = 1;
  Msg::Send("TipsGlowGuide", 2);
  if (AudioManager* audio = Audio()) {
    audio->PlayEffect(Names::SFX_dashed_guideline_shine, false, 1.f);
    audio->PlayEffect(Names::SFX_dashed_guideline_shine, 1.f, false, 1.f);
  }
  for (const engine::Ref<Paper>& ref : papers)
    if (Paper* p = ref.get()) p->isDraggingBool = true;
  StartRoutine(ShowPapers());
}

engine::Routine LionPatientCtrl::ShowPapers() {
  // A surface hides itself when its first-frame set-up ends; shown before
  // that, it would go again.
  co_await engine::Until([this] {
    // Only a paper that is active and not yet set up holds the wait. Missing and inactive papers
    // are passed over, so they cannot block the others, and an empty list ends the wait at once.
    for (const engine::Ref<Paper>& ref : papers)
      if (Paper* p = ref.get(); p && !p->setUpDone() && p->object()->activeInHierarchy()) return false;
    return true;
  });
  // An area finished meanwhile keeps its surface hidden.
  if (StepOver(1)) co_return;
  for (const engine::Ref<Paper>& ref : papers)
    if (Paper* p = ref.get()) p->object()->SetActive(true);
}

void LionPatientCtrl::GlowGuideOver() {
  // The step-2 glow ends with "GlowGuideOver" too: only the first glow of
  // step 1 calls the applicator.
  if (step_ != 1 || applicatorCalled_ || StepOver(1)) return;
  applicatorCalled_ = true;
  Slide(ointmentMachineLionObj.get(), ointmentMachineLionObjPos.get(), handPos1.get(), handPos2.get(), 1);
}

// Both drawing steps report here, and the total alone tells them apart: reports up to
// kOintmentAreas belong to the ointment, later ones to the gel. Once kAllDrawn is reached, further
// reports are dropped, so EndGel starts only once. The equality tests on a float are exact as long
// as it starts from a small whole number, because it grows by 1.
void LionPatientCtrl::DrawEnd() {
  if (drawCount >= float(kAllDrawn)) return;
  drawCount += 1;
  if (drawCount == float(kOintmentAreas))
    EndOintment();
  else if (drawCount == float(kAllDrawn))
    StartRoutine(EndGel());
}

void LionPatientCtrl::EndOintment() {
  // The gel's guides are put up before FinishStep, so they are already there when the next step
  // begins. If the applicator is still sliding in, its callback finds step 1 over and shows no
  // hint.
  SetAllShown(step2Guides, true);
  SetShown(unguent_1, false);
  SetShown(unguent_2, false);
  if (HandTip* tip = handTip.get()) tip->object()->SetActive(false);
  SetShown(ointmentMachineLionObj, false);
  FinishStep();
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_lion_which_color, Names::Voice_lion_apply_gel, 0.5f, 3.f);
}

// --- Step 2: gel -------------------------------------------------------------------------------

void LionPatientCtrl::StepTwo() {
  // Must be set before the glow is requested, or the GlowGuideOver that ends this glow could be
  // taken for step 1's.
  step_ = 2;
  Slide(dentalMasticObj.get(), dentalMasticObjPos.get(), nullptr, nullptr, 2);
  Msg::Send("TipsGlowGuide", 2);
}

void LionPatientCtrl::PointDown() {
  // Switches off the whole tip object, as EndOintment does, so StepThree has to switch it on again
  // before a new hint can be seen.
  if (HandTip* tip = handTip.get()) tip->object()->SetActive(false);
}

engine::Routine LionPatientCtrl::EndGel() {
  SetShown(dentalMasticObj, false);
  co_await WaitHelper::GetWait(1.f);
  UIMgr* ui = UIMgr::Instance();
  if (!ui) co_return;  // the app is quitting
  engine::Ref<LionPatientCtrl> self(this);
  // The view changes and the step finishes inside the callback, and the page is told to close
  // last, so it does not uncover a half-changed scene. The Ref is checked because the lion may be
  // gone by the time the callback runs.
  ui->OpenLoading(LoadingType::Tooth, [self] {
    LionPatientCtrl* c = self.get();
    if (!c) return;
    SetShown(c->lionBgObj, true);
    SetShown(c->mouthCavityObj, false);
    c->FinishStep();
    if (AudioManager* audio = Audio())
      audio->PlayVoice(Names::Voice_lion_will_shine, Names::Voice_lion_shine_some, 0.5f, 3.f);
    if (UIMgr* pages = UIMgr::Instance()) pages->CloseUI(UIInfo::LoadingPage);
  });
}

// --- Step 3: hardening -----------------------------------------------------------------------

void LionPatientCtrl::StepThree() {
  step_ = 3;
  if (HandTip* tip = handTip.get()) tip->object()->SetActive(true);
  Slide(rayObj.get(), rayObjPos.get(), handGuideStep3StartPos.get(), handGuideStep3EndPos.get(), 3);
}

void LionPatientCtrl::RayLionWork() {
  // Hiding the tip is not enough while the light is still sliding in, as the end of the slide
  // would show it again; the flag prevents that.
  lightWorked_ = true;
  if (HandTip* tip = handTip.get()) {
    tip->Hide();
    tip->object()->SetActive(false);
  }
}

void LionPatientCtrl::LionLightInspectionEnd() {
  if (smiled_) return;
  // Set at once, not after the smile: it blocks a second report during the routine's waits and
  // makes StepOver(3) true, which also stops a late hint.
  smiled_ = true;
  SetShown(rayObj, false);
  if (AudioManager* audio = Audio()) audio->StopEffect(Names::SFX_harden_light);
  StartRoutine(Smile());
}

engine::Routine LionPatientCtrl::Smile() {
  // The teeth change 1 s after the light is put away, and the smile then stays for another second,
  // so FinishStep comes about 2 s after the report.
  co_await WaitHelper::GetWait(1.f);
  SetShown(whiteTeeth, false);
  SetShown(mouthObj, false);
  SetShown(smileTeeth, true);
  SetShown(endingObj, true);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  co_await WaitHelper::GetWait(1.f);
  FinishStep();
}

}  // namespace game

ENGINE_COMPONENT(game::LionPatientCtrl) {
  using T = game::LionPatientCtrl;
  // drawCount is registered although it is a running total, so a starting value from content
  // counts as areas already drawn. It should be a whole number below kOintmentAreas, or DrawEnd's
  // equality test for the ointment will never match.
  type.Base<game::PatientBase>()
      .Field("ointmentMachineLionObj", &T::ointmentMachineLionObj)
      .Field("ointmentMachineLionObjPos", &T::ointmentMachineLionObjPos)
      .Field("dentalMasticObj", &T::dentalMasticObj)
      .Field("dentalMasticObjPos", &T::dentalMasticObjPos)
      .Field("rayObj", &T::rayObj)
      .Field("rayObjPos", &T::rayObjPos)
      .Field("whiteTeeth", &T::whiteTeeth)
      .Field("smileTeeth", &T::smileTeeth)
      .Field("mouthObj", &T::mouthObj)
      .Field("mouthCavityObj", &T::mouthCavityObj)
      .Field("lionBgObj", &T::lionBgObj)
      .Field("endingObj", &T::endingObj)
      .Field("handTip", &T::handTip)
      .Field("handPos1", &T::handPos1)
      .Field("handPos2", &T::handPos2)
      .Field("handGuideStep3StartPos", &T::handGuideStep3StartPos)
      .Field("handGuideStep3EndPos", &T::handGuideStep3EndPos)
      .Field("step2Guides", &T::step2Guides)
      .Field("papers", &T::papers)
      .Field("drawCount", &T::drawCount)
      .Field("unguent_1", &T::unguent_1)
      .Field("unguent_2", &T::unguent_2);
}
