/*
 * Runs a three-step treatment by playing pieces of one video and letting the end of each piece
 * decide what happens next. OnStart prepares the video and the x-ray's pause points; StepOne,
 * StepTwo and StepThree then start their parts, and taps or tray picks ask for the next piece.
 * Callbacks at the ends of pieces move the counters, show or hide tools and call FinishStep. Begun
 * and finished flags keep a repeated start or callback from running a step twice, while other
 * flags refuse input that would cut into a playing scene.
 */
#include "game/patients/flytrap/flytrap_ctrl.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/flytrap/flytrap_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"

namespace game {

using Names = FlytrapSoundNames;
using engine::SceneObject;

namespace {}  // namespace

void FlytrapCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("Pause", this, &FlytrapCtrl::Pause);
  Msg::Add("ClickHammer", this, &FlytrapCtrl::ClickHammer);
}

void FlytrapCtrl::OnStart() {
  PatientBase::OnStart();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  // An empty list is reported but does not stop the treatment: StepOne and OnHammerReady each have
  // a path that skips the missing part.
  if (step1PauseTimeList.empty()) engine::Log::Error("FlytrapCtrl: the x-ray has no pause points");
  if (step2PauseTimeList.empty()) engine::Log::Error("FlytrapCtrl: the hammer has no pause points");
  video_ = SegmentedVideo::On(*this, videoPlayer.get(), videoName);
  video_->Load();
  // Attached before StepOne can run, because both xray_.Play and xray_.End rely on the callbacks
  // given here to get to EndStepOne.
  xray_.Attach(
      *this, countPauseNum, step1PauseTimeList, [this](int n) { return OnStepOnePause(n); }, [this] { EndStepOne(); });
  video_->Loop(kOpeningLoop.from, kOpeningLoop.to);  // runs once the video has loaded
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_fly_trap_lets_xray, Names::Voice_fly_trap_lets_take, 1.f, 3.f);
}

void FlytrapCtrl::HideHandTip() {
  if (HandTip* tip = handTip.get()) tip->Hide();
}

// --- Step 1: x-ray ------------------------------------------------------------

void FlytrapCtrl::StepOne() {
  if (stepOneBegun_) return;
  stepOneBegun_ = true;
  countPauseNum = 0;
  if (step1PauseTimeList.empty()) {
    xray_.End();  // nothing to show: the treatment goes on without the x-ray
    return;
  }
  // Ends the opening loop, or replaces it while the video is still loading.
  xray_.Play(video());
}

bool FlytrapCtrl::OnStepOnePause(int n) {
  if (n == 0) {
    if (HandTip* tip = handTip.get()) tip->ShowHandTipClick(tip->object()->rect().localPosition(), 0.f, 1.f, true);
  }
  // The button list is filled separately from the pause times, so it may be shorter or hold an
  // empty entry; both cases take the path without a button.
  if (n < int(step1BtnList.size()) && step1BtnList[n]) {
    SetShown(step1BtnList[n], true);
    shownButton_ = n;
    return true;
  }
  engine::Log::Error("FlytrapCtrl: no step-1 button for pause point " + std::to_string(n));
  // Without a button to tap, the x-ray plays on by itself.
  PlayOnPastButton();
  return false;
}

void FlytrapCtrl::Pause() {
  // Only a tap on the button shown counts: a tap while the video plays on
  // would replace the segment that is playing.
  if (xray_.Tap()) PlayOnPastButton();
}

void FlytrapCtrl::PlayOnPastButton() {
  HideHandTip();
  if (shownButton_ >= 0 && shownButton_ < int(step1BtnList.size())) SetShown(step1BtnList[shownButton_], false);
  // Cleared so that a later pause point without a button does not hide this one again.
  shownButton_ = -1;
  xray_.Play(video());
}

void FlytrapCtrl::EndStepOne() {
  if (SegmentedVideo* v = video()) v->Loop(kWaitingLoop.from, kWaitingLoop.to);
  FinishStep();
  if (AudioManager* audio = Audio())
    audio->PlayVoice(Names::Voice_fly_trap_put_jaw, Names::Voice_fly_trap_lets_put, 0.5f, 3.f);
}

// --- Step 2: jaw ----------------------------------------------------------------

void FlytrapCtrl::StepTwo() {
  if (stepTwoBegun_) return;
  stepTwoBegun_ = true;
  // Taps made while the hammer comes in are ignored, since hammerReady_ is set by the callback at
  // the end of this segment.
  if (SegmentedVideo* v = video()) v->PlaySegment(kHammerSetUp.from, kHammerSetUp.to, [this] { OnHammerReady(); });
}

void FlytrapCtrl::OnHammerReady() {
  SetShown(stepTwoObj, true);
  hammerReady_ = true;
  if (step2PauseTimeList.empty()) {
    // With an empty list no tap is counted, and the test 0 < 0 in OnHammerPause fails, so it goes
    // straight on to the chin.
    OnHammerPause();  // no taps asked for: on to the chin
    return;
  }
  ShowHammerHint();
}

void FlytrapCtrl::ShowHammerHint() {
  HandTip* tip = handTip.get();
  // ClickHammerCount is also the index of the next tap's position. If there are fewer positions
  // than pause points, the later taps still count but get no hint.
  if (!tip || ClickHammerCount >= int(hammerPosList.size())) return;
  SceneObject* at = hammerPosList[ClickHammerCount].get();
  SceneObject* parent = tip->object()->parent();
  if (!at) return;
  // The hint's position is local to the hand's parent.
  const glm::vec3 world = at->rect().position();
  tip->ShowHandTipClick(parent ? parent->rect().InverseTransformPoint(world) : world, 0.f, 1.f, true);
}

void FlytrapCtrl::ClickHammer() {
  // A tap counts once the hammer is there, while no tap's piece plays, and
  // only for the taps the video has pieces for.
  if (!hammerReady_ || isClickHammer || ClickHammerCount >= int(step2PauseTimeList.size())) return;
  // Stays set until OnHammerPause, so a double tap cannot count twice or restart the piece.
  isClickHammer = true;
  HideHandTip();
  if (AudioManager* audio = Audio())
    audio->PlayEffect(Names::SFX_one_hit, ClickHammerCount == 0 ? kFirstHitDelay : kHitDelay, false, 1.f);
  // The first tap starts this cue, which keeps waiting across the later pieces; the running check
  // stops each further tap from adding another waiter.
  if (!jawBackCue_.running())
    jawBackCue_ = StartRoutine(Cue(kJawBackTime, &FlytrapCtrl::isPlayJawBack, &FlytrapCtrl::PlayJawBack));
  // The count goes up when a piece ends, not when the tap comes, so 2 here means the third tap.
  if (ClickHammerCount == 2) StartRoutine(DelayPlayVoice(1.f, Names::Voice_hammer_half));
  // With three pause points the taps play to entries 0, 1 and 2. When the third piece ends the
  // count becomes 3, which is no longer below the size, and OnHammerPause moves on to the chin.
  if (SegmentedVideo* v = video()) v->PlayTo(step2PauseTimeList[ClickHammerCount], [this] { OnHammerPause(); });
}

void FlytrapCtrl::OnHammerPause() {
  if (!step2PauseTimeList.empty()) ++ClickHammerCount;
  // Comes after the count has gone up, so the hint points at the next tap's place. If there are
  // more positions than pause points, a hint may appear after the last tap too; HideHandTip below
  // removes it.
  ShowHammerHint();
  isClickHammer = false;
  if (!chinCue_.running())
    chinCue_ = StartRoutine(Cue(kChinSwollenTime, &FlytrapCtrl::isPlayChinSwollen, &FlytrapCtrl::PlayChinSwollen));
  if (ClickHammerCount < int(step2PauseTimeList.size())) return;
  hammerReady_ = false;
  SetShown(stepTwoObj, false);
  HideHandTip();
  if (SegmentedVideo* v = video()) v->PlayTo(kChinPause, [this] { OnChinPause(); });
}

void FlytrapCtrl::OnChinPause() {
  if (stepTwoFinished_) return;
  stepTwoFinished_ = true;
  if (AudioManager* audio = Audio()) audio->PlayVoice(Names::Voice_fly_trap_treat_chin, 0.5f, 3.f);
  FinishStep();
}

// Member pointers let one routine serve both cues. It compares with >= because the video time
// moves in frames and may step from, say, 20.48 to 20.52 without ever being exactly 20.5.
engine::Routine FlytrapCtrl::Cue(float time, bool FlytrapCtrl::*played, void (FlytrapCtrl::*play)()) {
  co_await engine::Until([this, time] {
    SegmentedVideo* v = video();
    return v && v->loaded() && v->time() >= time;
  });
  // Tested after the wait, so a cue started again once its sound has played ends without a second
  // one.
  if (this->*played) co_return;
  this->*played = true;
  (this->*play)();
}

void FlytrapCtrl::PlayJawBack() {
  if (AudioManager* audio = Audio()) audio->PlayVoice(Names::Voice_fly_trap_jaw_back);
}

void FlytrapCtrl::PlayChinSwollen() {
  if (AudioManager* audio = Audio()) audio->PlayEffect(Names::SFX_chin_swollen, false, 1.f);
}

// --- Step 3: therapy ------------------------------------------------------------

void FlytrapCtrl::StepThree() {
  if (stepThreeBegun_) return;
  stepThreeBegun_ = true;
  HideHandTip();
  // The handle is kept so that a pick within the 3 seconds can cancel the question before it talks
  // over the chosen scene.
  questionRoutine_ = StartRoutine(DelayPlayVoice(3.f, Names::Voice_fly_trap_therapy_light));
}

void FlytrapCtrl::SelectStep3Item(std::shared_ptr<engine::Sprite>) {
  // The tray is offered in step 3 only; one scene at a time, none after the right one.
  if (!stepThreeBegun_ || stepThreeFinished_ || choicePlaying_) return;
  AudioManager* audio = Audio();
  if (questionRoutine_.running()) {
    StopRoutine(questionRoutine_);
    if (audio) audio->StopVoice(false);
  }
  questionRoutine_ = {};
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  // The sprite argument is ignored: the choice is read from the hospital data, which must hold the
  // picked cell before this call.
  const std::string cell = data ? data->currentStepThreeCell : std::string();
  // Leaves before choicePlaying_ is set. For an unknown cell no scene would play, so no callback
  // would clear the flag and later picks would be refused.
  if (cell != "cell1" && cell != "cell2" && cell != "cell3") return;
  SegmentedVideo* v = video();
  choicePlaying_ = true;
  if (cell == "cell1") {
    if (audio) {
      audio->PlayVoice(Names::Voice_that_warm);
      audio->PlayEffect(Names::SFX_therapy_device, false, 1.f);
    }
    // Both delays count from the pick, not from the video time: with the scene starting at 47 s,
    // the lines fall at about 49.4 s and 52.1 s, before its end at 55 s.
    StartRoutine(DelayPlayVoice(2.4f, Names::Voice_here_it_is_red_light_device));
    StartRoutine(DelayPlayVoice(5.1f, Names::Voice_sing_to_heart_content));
    if (v) v->PlaySegment(kRedLight.from, kRedLight.to, [this] { RightChoiceOver(); });
  } else if (cell == "cell2") {
    if (audio) audio->PlayVoice(Names::Voice_microphone_choice);
    if (v) v->PlaySegment(kMicrophone.from, kMicrophone.to, [this] { WrongChoiceOver(); });
  } else {
    if (audio) audio->PlayVoice(Names::Voice_sing_song_choice);
    if (v) v->PlaySegment(kSong.from, kSong.to, [this] { WrongChoiceOver(); });
  }
}

void FlytrapCtrl::WrongChoiceOver() {
  // Cleared before the tray is called back, so a pick made as soon as it returns is accepted.
  choicePlaying_ = false;
  Msg::Send("MoveCellIn");
  if (SegmentedVideo* v = video()) v->PauseAt(kChoiceAgain);
}

void FlytrapCtrl::RightChoiceOver() {
  if (stepThreeFinished_) return;
  // From here on SelectStep3Item refuses every pick, even though choicePlaying_ is cleared next.
  stepThreeFinished_ = true;
  choicePlaying_ = false;
  if (SegmentedVideo* v = video()) v->PlayOn();
  FinishStep();
}

}  // namespace game

ENGINE_COMPONENT(game::FlytrapCtrl) {
  using T = game::FlytrapCtrl;
  // Of this class, just the content fields are registered; counters and flags start from the
  // initial values in the header.
  type.Base<game::PatientBase>()
      .Field("videoPlayer", &T::videoPlayer)
      .Field("videoName", &T::videoName)
      .Field("handTip", &T::handTip)
      .Field("step1PauseTimeList", &T::step1PauseTimeList)
      .Field("step1BtnList", &T::step1BtnList)
      .Field("step2PauseTimeList", &T::step2PauseTimeList)
      .Field("stepTwoObj", &T::stepTwoObj)
      .Field("hammerPosList", &T::hammerPosList);
}
