#include "game/patients/seal/seal_patient_ctrl.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/seal/seal_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"

namespace game {

using Names = SealSoundNames;
using engine::Ref;
using engine::SceneObject;

void SealPatientCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("Pause", this, &SealPatientCtrl::Pause);
  Msg::Add("ToothExtraction", this, &SealPatientCtrl::ToothExtraction);
}

void SealPatientCtrl::OnStart() {
  PatientBase::OnStart();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  video_ = SegmentedVideo::On(*this, videoPlayer.get(), videoName);
  video_->Load();
  xray_.Attach(
      *this, countPauseNum, step1PauseTimeList, [this](int n) { return OnPausePoint(n); }, [this] { EndStepOne(); });
  video_->Loop(0.f, kOpeningLoopEnd);  // waits for the video to load
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_walrus_xray, Names::Voice_walrus_xray_take, 1.f, 3.f);
  if (SceneObject* box = box_dentalForceps.get()) boxStarPos = box->rect().localPosition();
}

void SealPatientCtrl::SetVideoShown(bool shown) {
  if (engine::VideoPlayer* player = videoPlayer.get())
    if (auto* image = player->object()->Get<engine::RawImage>()) image->SetColor({1, 1, 1, shown ? 1.f : 0.f});
}

// --- Step 1: x-ray ------------------------------------------------------------

void SealPatientCtrl::StepOne() {
  if (stepOneBegun_) return;
  stepOneBegun_ = true;
  countPauseNum = 0;
  if (step1PauseTimeList.empty()) {
    // Nothing to wait for: the step can't show anything, so it ends rather
    // than leaving the child with a tool that does nothing.
    engine::Log::Error("SealPatientCtrl: the x-ray has no pause points");
    xray_.End();
    return;
  }
  // The opening loop ends here; the video plays on from wherever it is (it
  // may not even have loaded yet: the request waits for it).
  xray_.Play(video_.get());
}

bool SealPatientCtrl::OnPausePoint(int n) {
  if (n == 0)
    if (HandTip* tip = handTip.get()) tip->ShowHandTipClick(tip->object()->rect().localPosition(), 0.f, 1.f, true);
  if (n < int(step1BtnList.size())) SetShown(step1BtnList[n], true);
  return true;
}

void SealPatientCtrl::Pause() {
  // Only a tap on the button that waits counts: another tap while the video
  // plays on would start the bone cue again.
  if (!xray_.Tap()) return;
  if (HandTip* tip = handTip.get()) tip->Hide();
  StartRoutine(BoneBlink());
  // The button shown at the pause point just left (the first one for the
  // first pause point).
  const int shown = countPauseNum - 1;
  if (shown >= 0 && shown < int(step1BtnList.size())) SetShown(step1BtnList[shown], false);
  xray_.Play(video_.get());
}

engine::Routine SealPatientCtrl::BoneBlink() {
  co_await WaitHelper::GetWait(kBoneBlinkDelay);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_bone_blink, false);
  co_await WaitHelper::GetWait(kBoneBlinkGap);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_bone_blink, false);
}

void SealPatientCtrl::EndStepOne() {
  if (SegmentedVideo* video = video_.get()) video->Loop(kWaitLoopFrom, kWaitLoopTo);
  FinishStep();
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_walrus_pull_teeth, Names::Voice_walrus_pull_out, 0.5f, 3.f);
}

// --- Step 2: extraction -------------------------------------------------------

void SealPatientCtrl::StepTwo() {
  if (stepTwoBegun_) return;
  stepTwoBegun_ = true;
  StartRoutine(ExtractionSetUp());
}

engine::Routine SealPatientCtrl::ExtractionSetUp() {
  SetVideoShown(false);
  if (SegmentedVideo* video = video_.get()) video->PauseAt(kExtractionTime);  // ends the waiting loop
  SetShown(stepTwoObj, true);
  if (SceneObject* box = box_dentalForceps.get(); box && box_dentalForcepsPos)
    engine::MoveLocalTo(box, box_dentalForcepsPos->rect().localPosition(), step2MoveTime);
  if (SceneObject* f = dentalForceps.get(); f && dentalForcepsPos)
    engine::MoveLocalTo(f, dentalForcepsPos->rect().localPosition(), step2MoveTime);
  co_await WaitHelper::GetWait(step2MoveTime);
  Msg::Send("TipsGlowGuide", 2);
}

void SealPatientCtrl::ToothExtraction() {
  if (toothEnd || !stepTwoBegun_) return;
  toothEnd = true;
  StartRoutine(ExtractionDone());
}

engine::Routine SealPatientCtrl::ExtractionDone() {
  SetShown(dentalForceps, false);
  if (SceneObject* box = box_dentalForceps.get()) engine::MoveLocalTo(box, boxStarPos, step2MoveTime / 2);
  co_await WaitHelper::GetWait(step2MoveTime / 2);
  if (SceneObject* step = stepTwoObj.get()) step->rect().SetLocalScale(glm::vec3(kStepTwoZoom));
  FinishStep();
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_walrus_put_tusks, Names::Voice_walrus_put_tusks, 0.5f, 3.f);
}

// --- Step 3: new tusks --------------------------------------------------------

void SealPatientCtrl::StepThree() {
  if (stepThreeBegun_) return;
  stepThreeBegun_ = true;
  question_ = StartRoutine(DelayPlayVoice(kQuestionDelay, Names::Voice_walrus_which_good));
}

void SealPatientCtrl::SelectStep3Item(std::shared_ptr<engine::Sprite>) {
  // A choice counts in step 3 only, once its scene has ended, and not after
  // the right one.
  if (!stepThreeBegun_ || stepThreeFinished_ || choosing_) return;
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  const std::string cell = data ? data->currentStepThreeCell : std::string();
  const bool right = cell == "cell1", wrong = cell == "cell2";
  if (!right && !wrong) {
    // Not one of ours: the tray has gone, so offer the choice again rather
    // than leave the child with nothing to do.
    engine::Log::Warning("SealPatientCtrl: no scene for the item \"" + cell + "\"");
    Msg::Send("MoveCellIn");
    return;
  }
  if (question_.running()) {
    StopRoutine(question_);
    if (AudioManager* audio = Audio()) audio->StopVoice(false);
  }
  question_ = {};
  choosing_ = true;
  SetVideoShown(true);
  SetShown(stepTwoObj, false);
  SegmentedVideo* video = video_.get();
  Ref<SealPatientCtrl> self(this);
  if (wrong) {
    StartRoutine(ChewLater());
    if (video)
      video->PlaySegment(kIceCreamFrom, kIceCreamTo, [self] {
        if (SealPatientCtrl* c = self.get()) c->WrongChoiceShown();
      });
  } else {
    stepThreeFinished_ = true;
    StartRoutine(RightChoiceLines());
    if (AudioManager* audio = Audio()) audio->PlayEffect(Names::SFX_tusk_chosen_put, false, 1.f);
    if (video)
      video->PlaySegment(kNewTusksFrom, kNewTusksTo, [self] {
        if (SealPatientCtrl* c = self.get()) c->RightChoiceShown();
      });
  }
}

engine::Routine SealPatientCtrl::ChewLater() {
  co_await WaitHelper::GetWait(kChewDelay);
  if (AudioManager* audio = Audio()) audio->PlayEffect(Names::SFX_chew_ice_cream, false, 1.f);
}

void SealPatientCtrl::WrongChoiceShown() {
  choosing_ = false;
  Msg::Send("MoveCellIn");
  SetVideoShown(false);
  SetShown(stepTwoObj, true);
}

engine::Routine SealPatientCtrl::RightChoiceLines() {
  co_await WaitHelper::GetWait(kTusksAgainDelay);
  if (AudioManager* audio = Audio()) audio->PlayVoice(Names::Voice_walrus_tusks_again);
  co_await WaitHelper::GetWait(kLaughDelay);
  if (AudioManager* audio = Audio()) audio->PlayVoice(Names::Voice_wohohoho);
}

void SealPatientCtrl::RightChoiceShown() {
  choosing_ = false;
  if (SegmentedVideo* video = video_.get()) video->PlayOn();  // the video runs to its end
  FinishStep();
}

void SealPatientCtrl::OnDisabled() {
  PatientBase::OnDisabled();
  if (AudioManager* audio = Audio()) audio->StopEffect(Names::SFX_chew_ice_cream);
  // The video lets go of its player, VideoMgr and the load (the next video
  // patient must find VideoMgr free).
  if (SegmentedVideo* video = video_.get()) video->Release();
}

}  // namespace game

ENGINE_COMPONENT(game::SealPatientCtrl) {
  using T = game::SealPatientCtrl;
  type.Base<game::PatientBase>()
      .Field("videoPlayer", &T::videoPlayer)
      .Field("videoName", &T::videoName)
      .Field("handTip", &T::handTip)
      .Field("step1PauseTimeList", &T::step1PauseTimeList)
      .Field("step1BtnList", &T::step1BtnList)
      .Field("stepTwoObj", &T::stepTwoObj)
      .Field("dentalForceps", &T::dentalForceps)
      .Field("dentalForcepsPos", &T::dentalForcepsPos)
      .Field("box_dentalForceps", &T::box_dentalForceps)
      .Field("box_dentalForcepsPos", &T::box_dentalForcepsPos)
      .Field("step2MoveTime", &T::step2MoveTime);
}
