/*
 * Runs the patient's three steps as a chain of counters, coroutines and video callbacks. Messages
 * count the first two steps down to zero; the first step then ends at once, while the second ends
 * only after the rinse video has loaded and its preparation has been requested. From there the
 * player's prepared and end notifications drive the flow, with three flags recording whether the
 * loop has started, the rinse is playing and the rinse is over. Since the third step may begin
 * before the video is prepared, both orders lead to the same playback.
 */
#include "game/patients/brotherFinko/brother_finko_ctrl.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/brotherFinko/brother_finko_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"
#include "game/ui/ui_define.h"
#include "game/ui/ui_mgr.h"

namespace game {

using Names = BrotherFinkoSoundNames;

void BrotherFinkoCtrl::OnWake() {
  PatientBase::OnWake();
  // Attached on waking, so the handlers are in place before LoadRinseVideo calls Prepare and the
  // first prepared notification is not missed.
  ListenToPlayer(stepThreeVideoPlayer.get(), true);
}

void BrotherFinkoCtrl::RegisterEventFun() {
  PatientBase::RegisterEventFun();
  Msg::Add("AddGarbage", this, &BrotherFinkoCtrl::AddGarbage);
  Msg::Add("ShowBubble", this, &BrotherFinkoCtrl::ShowBubble);
}

void BrotherFinkoCtrl::ListenToPlayer(engine::VideoPlayer* player, bool listen) {
  if (!player) return;
  if (!listen) {
    player->onPrepared = nullptr;
    player->onEndReached = nullptr;
    return;
  }
  // The callbacks are stored in the player, so they hold a Ref and test it on each call instead of
  // relying on this controller still existing.
  engine::Ref<BrotherFinkoCtrl> self(this);
  player->onPrepared = [self](engine::VideoPlayer&) {
    if (BrotherFinkoCtrl* c = self.get()) c->OnVideoPrepared();
  };
  player->onEndReached = [self](engine::VideoPlayer&) {
    if (BrotherFinkoCtrl* c = self.get()) c->OnVideoEnd();
  };
}

void BrotherFinkoCtrl::OnStart() {
  PatientBase::OnStart();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  SetShown(stepOneObj, true);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_pello_take_out, Names::Voice_pello_let_take, 1.f, 3.f);
}

// --- Step 1: tweezers -------------------------------------------------------------

void BrotherFinkoCtrl::StepOne() { SetShown(tweezersObj, true); }

void BrotherFinkoCtrl::AddGarbage() {
  if (garbageCount <= 0) return;  // the step is over; a stray piece changes nothing
  // With the default count of 7, six calls stop here and the seventh takes the count from 1 to 0
  // and goes on to end the step.
  if (--garbageCount > 0) return;
  FinishStep();
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_pello_let_brush, Names::Voice_pello_brush_dirty, 0.5f, 3.f);
  SetShown(tweezersObj, false);
}

// --- Step 2: toothbrush -----------------------------------------------------------

void BrotherFinkoCtrl::StepTwo() { SetShown(stepTwoObj, true); }

void BrotherFinkoCtrl::ShowBubble() {
  if (bubbleCount <= 0) return;
  if (--bubbleCount > 0) return;
  // The last spot does not end the step itself; FinishStep comes at the end of LoadRinseVideo, so
  // a failed load leaves step 2 unfinished.
  StartRoutine(AfterLastBubble());
}

engine::Routine BrotherFinkoCtrl::AfterLastBubble() {
  co_await WaitHelper::GetWait(1.f);
  UIMgr* ui = UIMgr::Instance();
  if (!ui) co_return;  // the app is quitting
  engine::Ref<BrotherFinkoCtrl> self(this);
  ui->OpenLoading(LoadingType::Tooth, [self] {
    BrotherFinkoCtrl* c = self.get();
    if (!c) return;
    SetShown(c->stepThreeObj, true);
    c->StartRoutine(c->LoadRinseVideo());
  });
}

engine::Routine BrotherFinkoCtrl::LoadRinseVideo() {
  std::shared_ptr<VideoLoad> load = PatientVideoLoader::LoadVideoAsync(stepThreeVideoName);
  // The member keeps the loaded clip for as long as the player needs it. The local pointer keeps
  // the operation alive across the wait even if OnDisabled resets the member meanwhile.
  videoClipHandle = load;
  co_await engine::WaitOperation(load);
  if (!load->succeeded()) {
    // The loading page stays: without the video the rinse can't be offered.
    engine::Log::Error("BrotherFinkoCtrl: the rinse video \"" + stepThreeVideoName + "\" could not be loaded");
    co_return;
  }
  engine::VideoPlayer* player = stepThreeVideoPlayer.get();
  if (!player) {
    engine::Log::Error("BrotherFinkoCtrl: no video player for the rinse video");
    co_return;
  }
  player->SetUrl(load->file);
  player->SetFrame(0);
  player->Prepare();
  // Prepare has only been requested here, so StepThree may run before or after OnVideoPrepared.
  FinishStep();
}

// --- Step 3: rinse video ------------------------------------------------------------

void BrotherFinkoCtrl::OnVideoPrepared() {
  if (UIMgr* ui = UIMgr::Instance()) ui->CloseUI(UIInfo::LoadingPage);
  if (rinsePlaying_) {
    // The rinse tool was taken before the video was ready: play the rinse now.
    if (engine::VideoPlayer* player = stepThreeVideoPlayer.get()) {
      player->SetTime(kLoopSeconds);
      player->Play();
    }
    return;
  }
  // A repeated prepared notification must not start a second loop, as two would pause and rewind
  // the same player.
  if (loopStarted_) return;
  loopStarted_ = true;
  LoopPlayThreeVideoCor = StartRoutine(LoopPlayThreeVideo());
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayVoice(Names::Voice_pello_rinse_mouth, Names::Voice_pello_time_rinse, 0.8f, 3.f);
}

engine::Routine BrotherFinkoCtrl::LoopPlayThreeVideo() {
  // The player's own stop would also unprepare it (and prepare it again on
  // every turn); rewinding a paused player is the same loop without that.
  for (;;) {
    engine::VideoPlayer* player = stepThreeVideoPlayer.get();
    if (!player) co_return;
    player->Play();
    // The wait also ends when the player disappears, which is why it is fetched again afterwards.
    // At 3.02 s, for example, the video is paused and set to 0, and the next turn plays it again.
    co_await engine::Until([this] {
      engine::VideoPlayer* p = stepThreeVideoPlayer.get();
      return !p || p->time() > kLoopSeconds;
    });
    if (engine::VideoPlayer* p = stepThreeVideoPlayer.get()) {
      p->Pause();
      p->SetTime(0);
    }
  }
}

void BrotherFinkoCtrl::StepThree() {
  // The loop has to stop before the seek. Left running, it would see a time above 3 s and rewind
  // the rinse to the start.
  if (LoopPlayThreeVideoCor) StopRoutine(LoopPlayThreeVideoCor);
  LoopPlayThreeVideoCor = {};
  if (engine::VideoPlayer* player = stepThreeVideoPlayer.get()) {
    player->Pause();
    player->SetTime(kLoopSeconds);
    player->Play();
  }
  // Tells OnVideoPrepared to start the rinse rather than the loop if preparation finishes later,
  // and lets OnVideoEnd accept the end of the video.
  rinsePlaying_ = true;
  StartRoutine(ChimeLater());
}

// The delay counts from StepThree, not from the video's position, so late preparation does not
// shift the chime.
engine::Routine BrotherFinkoCtrl::ChimeLater() {
  co_await WaitHelper::GetWait(kChimeDelay);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
}

void BrotherFinkoCtrl::OnVideoEnd() {
  // Only the rinse played through ends the step, and only once (a video no
  // longer than the loop would otherwise end it while it is still offered).
  if (!rinsePlaying_ || rinseFinished_) return;
  rinseFinished_ = true;
  FinishStep();
}

void BrotherFinkoCtrl::OnDisabled() {
  PatientBase::OnDisabled();
  if (AudioManager* audio = AudioManager::Instance()) audio->StopCommonEffect(CommonSoundNames::SFX_shining_dlingling);
  if (engine::VideoPlayer* player = stepThreeVideoPlayer.get()) {
    // The callbacks are removed first so that stopping the player cannot call back into this
    // controller. The clip handle is dropped last, once the player no longer refers to its file.
    ListenToPlayer(player, false);
    player->Stop();
    player->SetUrl("");
    PatientVideoLoader::ReleasePicture(player);
  }
  videoClipHandle.reset();
}

}  // namespace game

ENGINE_COMPONENT(game::BrotherFinkoCtrl) {
  using T = game::BrotherFinkoCtrl;
  // Both counters are registered, so a prefab can replace the defaults of 7 and 9; they must match
  // the number of pieces and spots that send messages, or the step ends early or not at all.
  type.Base<game::PatientBase>()
      .Field("stepOneObj", &T::stepOneObj)
      .Field("stepTwoObj", &T::stepTwoObj)
      .Field("stepThreeObj", &T::stepThreeObj)
      .Field("stepThreeVideoPlayer", &T::stepThreeVideoPlayer)
      .Field("stepThreeVideoName", &T::stepThreeVideoName)
      .Field("tweezersObj", &T::tweezersObj)
      .Field("garbageCount", &T::garbageCount)
      .Field("bubbleCount", &T::bubbleCount);
}
