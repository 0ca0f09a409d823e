/*
 * Runs a three-step treatment out of message handlers, step overrides and timed routines. OnStart
 * gives xray_ the video's pause points and two callbacks, and from then on the video's progress
 * calls OnPausePoint and EndStepOne, while StepOne and Pause set it playing again. pauseIndex
 * links the two sides: OnPausePoint moves it on when a button comes up, and Pause uses it to find
 * the button to hide. In steps 2 and 3 a flag is set as soon as the deciding message arrives, so a
 * repeated message cannot finish the step twice, even while a closing animation still runs.
 */
#include "game/patients/daddyFinko/daddy_finko_ctrl.h"

#include "engine/assets/sprite_field.h"
#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/daddyFinko/daddy_finko_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"
#include "game/video/video_mgr.h"

namespace game {

using Names = DaddyFinkoSoundNames;
using engine::Ref;
using engine::SceneObject;

// The names are matched as text, so a message renamed here must be renamed at its sender too.
// "ToothExtraction" is the one whose handler has a different name, ToothExtractionDone.
void DaddyFinkoCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("Pause", this, &DaddyFinkoCtrl::Pause);
  Msg::Add("FinishStepOne", this, &DaddyFinkoCtrl::FinishStepOne);
  Msg::Add("FinkoToothClick", this, &DaddyFinkoCtrl::FinkoToothClick);
  Msg::Add("HumanToothClick", this, &DaddyFinkoCtrl::HumanToothClick);
  Msg::Add("SquareToothClick", this, &DaddyFinkoCtrl::SquareToothClick);
  Msg::Add("ToothExtraction", this, &DaddyFinkoCtrl::ToothExtractionDone);
}

void DaddyFinkoCtrl::OnStart() {
  PatientBase::OnStart();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  // Both counters are zeroed before Attach below is given countPauseNum.
  pauseIndex = 0;
  countPauseNum = 0;
  SetShown(stepOneObj, true);
  video_ = SegmentedVideo::On(*this, stepOneVideoPlayer.get(), stepOneVideoName);
  // The first callback answers whether a pause point has to wait for a tap; the second ends the
  // step.
  xray_.Attach(
      *this, countPauseNum, stepOnePauseTimeList, [this](int n) { return OnPausePoint(n); }, [this] { EndStepOne(); });
  // Without pause points there is no last one to end the step, so the video is not even loaded.
  if (stepOnePauseTimeList.empty()) {
    engine::Log::Error("DaddyFinkoCtrl: the x-ray video has no pause points");
  } else {
    video_->Load();
    xray_.Play(video_.get());  // waits for the video to load
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(Names::Voice_grandma_let_take, 1.f, 3.f);
  // Read before StepTwo slides the box away; ToothExtractionDone sends it back to this place.
  if (SceneObject* box = box_dentalForceps.get()) boxStarPos = box->rect().localPosition();
}

// --- Step 1: x-ray video ------------------------------------------------------

bool DaddyFinkoCtrl::OnPausePoint(int n) {
  // Returning false means that no tap is awaited here, and pauseIndex stays at 0 because no button
  // was used up.
  if (n == 0) {
    // The first pause point only ends the intro: it loops until the tool is taken.
    if (SegmentedVideo* video = video_.get()) video->Loop(0.f, kIntroLoopSeconds);
    return false;
  }
  // Buttons run one behind the pause points, since the first point has none. With four points, n =
  // 1 shows button 0, n = 2 shows button 1, and the fourth ends the step without coming here.
  if (pauseIndex < int(step1BtnList.size())) {
    SetShown(step1BtnList[pauseIndex], true);
    if (pauseIndex == 0) {
      // The hand is shown for the first button alone, at the place where it already stands.
      if (HandTip* tip = handTip.get()) tip->ShowHandTipClick(tip->object()->rect().localPosition(), 0.f, 1.f, true);
    } else {
      // Pause has normally hidden the previous button by now; hiding it again changes nothing.
      SetShown(step1BtnList[pauseIndex - 1], false);
    }
  }
  // From here pauseIndex is one past the button on show, which is why Pause works with pauseIndex
  // - 1.
  ++pauseIndex;
  return true;
}

// Takes effect once, however often the step is started. The intro point is passed over only if
// another follows it: a single pause point is also the last, and skipping it would leave nothing
// to end the step.
void DaddyFinkoCtrl::StepOne() {
  if (toolTaken_) return;
  toolTaken_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(true);
  // Taken before the first pause point (even before the video has loaded):
  // the intro loop is passed over and the video plays on from wherever it is.
  if (countPauseNum == 0 && stepOnePauseTimeList.size() > 1) countPauseNum = 1;
  xray_.Play(video_.get());
}

void DaddyFinkoCtrl::Pause() {
  // Only a tap on a waiting button counts: a second tap while the video
  // plays on would arm the chimes again.
  if (!xray_.Tap()) return;
  if (HandTip* tip = handTip.get()) tip->Hide();
  // Each accepted tap has its own three chimes.
  StartRoutine(BoneChime());
  // pauseIndex is 0 before any button has come up and can run past the list if there are more
  // pause points than buttons; both cases are kept away from the index. After the first button it
  // is 1, so entry 0 is hidden.
  if (pauseIndex > 0 && pauseIndex <= int(step1BtnList.size())) SetShown(step1BtnList[pauseIndex - 1], false);
  xray_.Play(video_.get());
}

// The chimes sound 5.0, 5.7 and 6.4 s after the tap. The gap is waited out before the second and
// third, so the routine ends with the last sound.
engine::Routine DaddyFinkoCtrl::BoneChime() {
  co_await WaitHelper::GetWait(kChimeDelay);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) co_await WaitHelper::GetWait(kChimeGap);
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayCommoneEffect(CommonSoundNames::SFX_bone_blink, false);
  }
}

// Goes through xray_ instead of calling EndStepOne itself, because stepOneFinished() reads its
// answer from xray_.
void DaddyFinkoCtrl::FinishStepOne() { xray_.End(); }

void DaddyFinkoCtrl::EndStepOne() {
  FinishStep();
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_daddyfinko_pull_out, Names::Voice_daddyfinko_let_pull, 0.5f, 3.f);
}

// --- Step 2: extraction -------------------------------------------------------

void DaddyFinkoCtrl::StepTwo() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(true);
  // "FinishStepOne" can end step 1 in mid-video, so the video may still be running when step 2
  // begins.
  if (SegmentedVideo* video = video_.get()) video->Halt();
  SetShown(stepOneObj, false);
  SetShown(stepTwoObj, true);
  // The target is the marker's local position, so the box and its marker need the same parent, or
  // parents that match. The same holds for the forceps below.
  if (SceneObject* box = box_dentalForceps.get(); box && box_dentalForcepsPos)
    engine::MoveLocalTo(box, box_dentalForcepsPos->rect().localPosition(), step2MoveTime);
  if (SceneObject* f = dentalForceps.get(); f && dentalForcepsPos)
    engine::MoveLocalTo(f, dentalForcepsPos->rect().localPosition(), step2MoveTime);
  StartRoutine(GlowGuideLater());
}

// The wait counts from the start of the slide: with the default step2MoveTime of 0.5 s, the
// forceps have been in place for a second when the hint comes.
engine::Routine DaddyFinkoCtrl::GlowGuideLater() {
  co_await WaitHelper::GetWait(1.5f);
  Msg::Send("TipsGlowGuide", 2);
}

// Reached when the box reports the extraction done. The forceps vanish where they are, while the
// box slides home in half the time it took to come in, 0.25 s by default.
void DaddyFinkoCtrl::ToothExtractionDone() {
  if (stepTwoFinished_) return;
  stepTwoFinished_ = true;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_daddyfinko_put_teeth, Names::Voice_daddyfinko_put_in, 0.5f, 3.f);
  SetShown(dentalForceps, false);
  if (SceneObject* box = box_dentalForceps.get()) engine::MoveLocalTo(box, boxStarPos, step2MoveTime / 2);
  FinishStep();
}

// --- Step 3: new tooth --------------------------------------------------------

void DaddyFinkoCtrl::StepThree() {
  StartRoutine(DelayPlayVoice(3.f, Names::Voice_walrus_which_good));
  StartRoutine(GuideBlink());
  if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(true);
  SetShown(stepTwoObj, false);
  SetShown(stepThreeObj, true);
  // World positions are used for the tray, unlike the local ones of step 2, so it need not share a
  // parent with its markers.
  if (SceneObject* tray = trayTrs.get(); tray && trayEnterPos)
    engine::MoveTo(tray, trayEnterPos->rect().position(), 1.f);
}

// The first wait lets the tray arrive. The guides then brighten at 1.0 and 1.8 s, dim to 0.4 in
// between, and fade out from 2.6 to 2.8 s. Either image may be absent.
engine::Routine DaddyFinkoCtrl::GuideBlink() {
  co_await WaitHelper::GetWait(1.f);
  for (int i = 0; i < 2; ++i) {
    for (engine::Image* g : {guideTip1.get(), guideTip2.get()})
      if (g) engine::FadeTo(g, 1.f, 0.4f);
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayCommoneEffect(CommonSoundNames::SFX_dashed_guideline_shine, false);
    co_await WaitHelper::GetWait(0.4f);
    for (engine::Image* g : {guideTip1.get(), guideTip2.get()})
      if (g) engine::FadeTo(g, 0.4f, 0.4f);
    co_await WaitHelper::GetWait(0.4f);
  }
  for (engine::Image* g : {guideTip1.get(), guideTip2.get()})
    if (g) engine::FadeTo(g, 0.f, 0.2f);
}

// The flag goes up at the tap, two seconds before the step ends, so that neither a second tap nor
// a wrong tooth can interfere meanwhile. Unlike after a wrong tooth, maskObj stays shown.
void DaddyFinkoCtrl::FinkoToothClick() {
  if (stepThreeFinished_) return;
  stepThreeFinished_ = true;
  SetShown(maskObj, true);
  SetShown(finkoToothTrs, true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(Names::SFX_teeth_put, false, 1.f);
  StartRoutine(RightToothLater());
}

// The second wait is as long as the tray's way out, so the step finishes two seconds after the
// tap, with the tray gone.
engine::Routine DaddyFinkoCtrl::RightToothLater() {
  co_await WaitHelper::GetWait(1.f);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  SetShown(starObjs, true);
  if (SceneObject* tray = trayTrs.get(); tray && trayExitPos) engine::MoveTo(tray, trayExitPos->rect().position(), 1.f);
  co_await WaitHelper::GetWait(1.f);
  FinishStep();
}

// Shared by HumanToothClick and SquareToothClick, which pass the tooth in the mouth and its
// partner on the tray. Once the Finko tooth has been chosen it does nothing.
void DaddyFinkoCtrl::WrongTooth(Ref<SceneObject> inMouth, Ref<ToothCtrl> onTray) {
  if (stepThreeFinished_) return;
  ToothCtrl* tray = onTray.get();
  // A wrong tooth is tried once; its tray button is gone afterwards.
  if (!tray || !tray->object()->activeSelf()) return;
  SetShown(maskObj, true);
  SetShown(inMouth, true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommoneEffect(CommonSoundNames::SFX_wrong, false);
  StartRoutine(WrongToothRoutine(inMouth, onTray));
}

// Takes its references by value and looks them up again after the wait, as the objects may have
// gone in the meantime.
engine::Routine DaddyFinkoCtrl::WrongToothRoutine(Ref<SceneObject> inMouth, Ref<ToothCtrl> onTray) {
  if (ToothCtrl* tray = onTray.get())
    if (engine::Image* img = tray->img.get()) {
      if (tray->redSprite) img->sprite = tray->redSprite;
      // Four legs of 0.5 s end with the image visible again, so it is the SetActive below, not the
      // fade, that removes the tooth.
      engine::FadeTo(img, 0.f, kBlinkHalf).Loop(4, engine::LoopMode::Yoyo);
    }
  if (SceneObject* t = inMouth.get()) engine::ShakeRotation(t, kShakeTime, {0, 0, 3.f}, 20, 90, false);
  // The blink (twice out and back) and the shake take the same two seconds.
  co_await WaitHelper::GetWait(kShakeTime);
  // This is the state WrongTooth tests to refuse a tooth already tried.
  if (ToothCtrl* tray = onTray.get()) tray->object()->SetActive(false);
  SetShown(inMouth, false);
  SetShown(maskObj, false);
}

}  // namespace game

ENGINE_COMPONENT(game::ToothCtrl) {
  using T = game::ToothCtrl;
  type.Field("redSprite", &T::redSprite).Field("img", &T::img);
}

ENGINE_COMPONENT(game::DaddyFinkoCtrl) {
  using T = game::DaddyFinkoCtrl;
  // The counters, boxStarPos and the step flags are left out because they are set while the
  // treatment runs. The strings are the names the registry knows the fields by, so they must stay
  // in step with the prefab data.
  type.Base<game::PatientBase>()
      .Field("stepOneObj", &T::stepOneObj)
      .Field("stepTwoObj", &T::stepTwoObj)
      .Field("stepThreeObj", &T::stepThreeObj)
      .Field("stepOneVideoPlayer", &T::stepOneVideoPlayer)
      .Field("stepOnePauseTimeList", &T::stepOnePauseTimeList)
      .Field("step1BtnList", &T::step1BtnList)
      .Field("stepOneVideoName", &T::stepOneVideoName)
      .Field("handTip", &T::handTip)
      .Field("finkoToothTrs", &T::finkoToothTrs)
      .Field("humanToothTrs", &T::humanToothTrs)
      .Field("squareToothTrs", &T::squareToothTrs)
      .Field("humanToothBtn", &T::humanToothBtn)
      .Field("squareToothBtn", &T::squareToothBtn)
      .Field("trayTrs", &T::trayTrs)
      .Field("trayEnterPos", &T::trayEnterPos)
      .Field("trayExitPos", &T::trayExitPos)
      .Field("starObjs", &T::starObjs)
      .Field("guideTip1", &T::guideTip1)
      .Field("guideTip2", &T::guideTip2)
      .Field("dentalForceps", &T::dentalForceps)
      .Field("dentalForcepsPos", &T::dentalForcepsPos)
      .Field("box_dentalForceps", &T::box_dentalForceps)
      .Field("box_dentalForcepsPos", &T::box_dentalForcepsPos)
      .Field("step2MoveTime", &T::step2MoveTime);
}
