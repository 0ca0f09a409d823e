#include "game/patients/grandmaFinko/grandma_finko_ctrl.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/grandmaFinko/grandma_finko_sound_names.h"
#include "game/sound/audio_manager.h"

namespace game {

using Names = GrandmaFinkoSoundNames;
using engine::Ref;

void GrandmaFinkoCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("Pause", this, &GrandmaFinkoCtrl::Pause);
}

void GrandmaFinkoCtrl::OnStart() {
  PatientBase::OnStart();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  countPauseNum = 0;
  isClickPause = false;
  video_ = SegmentedVideo::On(*this, videoPlayer.get(), videoName);
  video_->Load();
  xray_.Attach(
      *this, countPauseNum, step1PauseTimeList, [this](int n) { return OnPausePoint(n); }, [this] { EndStepOne(); });
  // The first pass plays from frame 0; the loop itself starts at 0.2 s.
  video_->Loop(kOpeningLoopFrom, kOpeningLoopTo);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_grandma_let_x_ray, Names::Voice_grandma_let_take, 1.f, 3.f);
}

// --- Step 1: x-ray ----------------------------------------------------------------

void GrandmaFinkoCtrl::StepOne() {
  if (stepOneBegun_) return;
  stepOneBegun_ = true;
  countPauseNum = 0;
  if (step1PauseTimeList.empty()) {
    // Nothing to watch: the step must still end, or the visit would stall.
    engine::Log::Error("GrandmaFinkoCtrl: the x-ray has no pause points");
    xray_.End();
    return;
  }
  // Before the video has loaded the request waits for it; the opening loop
  // it replaces never runs.
  xray_.Play(video_.get());
}

bool GrandmaFinkoCtrl::OnPausePoint(int n) {
  if (n == 0)
    if (HandTip* tip = handTip.get()) tip->ShowHandTipClick(tip->object()->rect().localPosition(), 0.f, 1.f, true);
  if (n < int(step1BtnList.size()))
    if (engine::SceneObject* button = step1BtnList[n].get()) button->SetActive(true);
  return true;
}

void GrandmaFinkoCtrl::EndStepOne() {
  // The examination's end plays on into the waiting loop.
  if (SegmentedVideo* v = video_.get()) v->Loop(kWaitingLoopFrom, kWaitingLoopTo);
  FinishStep();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(Names::Voice_chosen_denture, 0.5f, 3.f);
}

void GrandmaFinkoCtrl::Pause() {
  // Only the first tap on the shown button counts; a second one (or a stray
  // "Pause" before the button is up) does nothing.
  if (isClickPause || !xray_.Tap()) return;
  isClickPause = true;
  if (HandTip* tip = handTip.get()) tip->Hide();
  if (!step1BtnList.empty())
    if (engine::SceneObject* button = step1BtnList[0].get()) button->SetActive(false);
  xray_.Play(video_.get());
}

void GrandmaFinkoCtrl::JumpToWaitingLoop() {
  if (SegmentedVideo* v = video_.get()) {
    v->PauseAt(kWaitingLoopFrom);
    v->Loop(kWaitingLoopFrom, kWaitingLoopTo);
  }
}

// --- Step 2: dentures -----------------------------------------------------------

void GrandmaFinkoCtrl::StepTwo() {
  if (stepTwoBegun_) return;
  stepTwoBegun_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(Names::Voice_which_denture);
  Ref<GrandmaFinkoCtrl> self(this);
  if (SegmentedVideo* v = video_.get())
    v->PlaySegment(kQuestionFrom, kQuestionTo, [self] {
      if (GrandmaFinkoCtrl* c = self.get()) c->JumpToWaitingLoop();
    });
}

void GrandmaFinkoCtrl::SelectStep3Item(std::shared_ptr<engine::Sprite>) {
  // A set is chosen in step 2 only, one at a time (the tray is away while
  // its scene plays), and never after the right one.
  if (!stepTwoBegun_ || stepTwoFinished_ || choosing_) return;
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  const std::string cell = data ? data->currentStepThreeCell : std::string();
  float from = 0, to = 0;
  void (GrandmaFinkoCtrl::*then)() = nullptr;
  if (delayed_) StopRoutine(delayed_);
  delayed_ = {};
  if (cell == "cell1") {
    from = kJewelFrom, to = kJewelTo, then = &GrandmaFinkoCtrl::WrongSetShown;
    delayed_ = StartRoutine(EffectLater(kJewelEffectDelay, Names::SFX_jewel_teeth));
  } else if (cell == "cell3") {
    from = kKnifeFrom, to = kKnifeTo, then = &GrandmaFinkoCtrl::WrongSetShown;
    delayed_ = StartRoutine(EffectLater(kKnifeEffectDelay, Names::SFX_knife_teeth));
  } else if (cell == "cell2") {
    from = kRightFrom, to = kRightTo, then = &GrandmaFinkoCtrl::RightSetShown;
    delayed_ = StartRoutine(DelayPlayVoice(kCorrectVoiceDelay, Names::Voice_correct_choose));
  } else {
    return;
  }
  choosing_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(false);
  Ref<GrandmaFinkoCtrl> self(this);
  if (SegmentedVideo* v = video_.get())
    v->PlaySegment(from, to, [self, then] {
      if (GrandmaFinkoCtrl* c = self.get()) (c->*then)();
    });
}

engine::Routine GrandmaFinkoCtrl::EffectLater(float delay, std::string clipName) {
  co_await WaitHelper::GetWait(delay);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(clipName, false, 1.f);
}

void GrandmaFinkoCtrl::WrongSetShown() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommoneEffect(CommonSoundNames::SFX_wrong, false);
  delayed_ = StartRoutine(MoveCellInLater());
  JumpToWaitingLoop();
}

engine::Routine GrandmaFinkoCtrl::MoveCellInLater() {
  co_await WaitHelper::GetWait(kMoveCellInDelay);
  choosing_ = false;
  Msg::Send("MoveCellIn");
}

void GrandmaFinkoCtrl::RightSetShown() {
  if (stepTwoFinished_) return;
  stepTwoFinished_ = true;
  if (SegmentedVideo* v = video_.get()) v->PlayOn();
  FinishStep();
}

void GrandmaFinkoCtrl::OnDisabled() {
  PatientBase::OnDisabled();
  // Going away lets go of the video and disarms VideoMgr, so the next video
  // patient's pauses are not refused.
  if (SegmentedVideo* v = video_.get()) v->Release();
}

}  // namespace game

ENGINE_COMPONENT(game::GrandmaFinkoCtrl) {
  using T = game::GrandmaFinkoCtrl;
  type.Base<game::PatientBase>()
      .Field("videoPlayer", &T::videoPlayer)
      .Field("videoName", &T::videoName)
      .Field("handTip", &T::handTip)
      .Field("step1PauseTimeList", &T::step1PauseTimeList)
      .Field("step1BtnList", &T::step1BtnList);
}
