#include "game/hospital/play_patient_video_page.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/hospital_kit.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_manager.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "game/video/video_mgr.h"

ENGINE_COMPONENT(game::PlayPatientVideoPage) {
  using game::PlayPatientVideoPage;
  type.Field("videoPlayer", &PlayPatientVideoPage::videoPlayer)
      .Field("audioSource", &PlayPatientVideoPage::audioSource)
      .Field("skipBtnObj", &PlayPatientVideoPage::skipBtnObj);
}

namespace game {
namespace {

// Stand-in for the analytics log until it lands: events go to the
// diagnostic log under this prefix.

std::string CurrentPatientName() {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  return data ? data->currentPatientName : std::string();
}

}  // namespace

std::function<void()> PlayPatientVideoPage::vibrate;

void PlayPatientVideoPage::OnStart() {
  RegisterEventFun();
  Init();
}

void PlayPatientVideoPage::RegisterEventFun() {
  Msg::Add("Skip", this, &PlayPatientVideoPage::Skip_Btn);
  Msg::Add("BackToConsulationRoom", this, &PlayPatientVideoPage::BackToConsulationRoom);
}

void PlayPatientVideoPage::Init() {
  // Assigned, not added: the player calls one handler of each kind, so the
  // page is attached exactly once however often this runs.
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) {
    engine::Log::Error("PlayPatientVideoPage: no videoPlayer");
    return;
  }
  engine::Ref<PlayPatientVideoPage> self(this);
  player->onEndReached = nullptr;
  player->onPrepared = nullptr;
  player->onEndReached = [self](engine::VideoPlayer&) {
    if (PlayPatientVideoPage* page = self.get()) page->OnEndReached();
  };
  player->onPrepared = [self](engine::VideoPlayer&) {
    if (PlayPatientVideoPage* page = self.get()) page->OnPrepared();
  };
}

void PlayPatientVideoPage::Enable() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(true);
  if (engine::SceneObject* skip = skipBtnObj.get()) skip->SetActive(true);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  if (VideoMgr* videos = VideoMgr::Instance()) videos->ClearCountTime();
  ClickSkinNum = 0;
  if (engine::VideoPlayer* player = videoPlayer.get()) player->SetUrl("");
  CheckVideoIsPlaying = false;
  isClick_Btn = false;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
  if (loadRoutine_) StopRoutine(loadRoutine_);
  loadRoutine_ = StartRoutine(Load());
}

engine::Routine PlayPatientVideoPage::Load() {
  engine::VideoPlayer* player = videoPlayer.get();
  engine::SoundSource* voice = audioSource.get();
  if (player) player->SetUrl("");
  if (voice) voice->SetClip(nullptr);
  PatientVideoLoader::ReleasePicture(player);

  const std::string name = CurrentPatientName();
  const std::string code = kytheon::util::KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown);
  videoClipHandle = PatientVideoLoader::LoadVideoAsync(name + "_video");
  co_await engine::WaitOperation(videoClipHandle);
  audioClipHandle = PatientVideoLoader::LoadVoiceAsync(name + "_" + code);
  co_await engine::WaitOperation(audioClipHandle);

  player = videoPlayer.get();
  voice = audioSource.get();
  if (!player || !videoClipHandle->succeeded()) {
    // Without its video the page has nothing to show: uncover the screen and
    // go on as if the video had ended, so the visit never waits for it (from
    // the next frame, once the page manager has placed the page).
    co_await engine::NextFrame{};
    Msg::Send("CutToComeOut");
    if (UIMgr* ui = UIMgr::Instance()) ui->CloseAdLoading();
    CheckVideoIsPlaying = true;
    OnEndReached();
    co_return;
  }
  player->SetUrl(videoClipHandle->file);
  player->SetFrame(0);
  player->SetTime(0);
  if (voice) {
    voice->SetClip(audioClipHandle->clip);
    voice->SetTime(0);
  }
  Msg::Send("CutToComeOut");
  if (voice) voice->SetVolume(kVoiceVolume);
  CheckVideoIsPlaying = true;
  player->Prepare();
}

void PlayPatientVideoPage::OnPrepared() {
  if (UIMgr* ui = UIMgr::Instance()) ui->CloseAdLoading();
  if (playRoutine_) StopRoutine(playRoutine_);
  playRoutine_ = StartRoutine(PlayAfterDelay());
}

engine::Routine PlayPatientVideoPage::PlayAfterDelay() {
  co_await WaitHelper::GetWait(kStartDelay);
  if (engine::SoundSource* voice = audioSource.get()) voice->Play();
  if (engine::VideoPlayer* player = videoPlayer.get()) player->Play();
}

void PlayPatientVideoPage::OnEndReached() {
  if (CheckVideoIsPlaying) ActOnEnd();
}

void PlayPatientVideoPage::Skip_Btn() {
  if (isClick_Btn) return;
  isClick_Btn = true;
  ActOnEnd();
}

void PlayPatientVideoPage::ActOnEnd() {
  CheckVideoIsPlaying = false;
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  const std::string name = data ? data->currentPatientName : std::string();
  kytheon::util::KyAnalyticsManager::LogPlainEvent(kytheon::util::KyAnalyticsManager::GetCharacterName(name) +
                                                    "_skip");
  kytheon::util::KyAnalyticsManager::JumpPatientVideo(data ? data->currentConsultationRoomName : std::string(), name);
  // A start still pending would play the stopped video again behind the ad.
  if (playRoutine_) StopRoutine(playRoutine_);
  playRoutine_ = {};
  if (engine::SoundSource* voice = audioSource.get()) voice->SetClip(nullptr);
  if (VideoMgr* videos = VideoMgr::Instance()) videos->Stop(videoPlayer.get());

  ++ClickSkinNum;
  if (ClickSkinNum != 1) return;
  // The visit moves on once per showing, and so does the interstitial that
  // leads into the treatment room: a second one would show a second ad and
  // leave the page manager's go (isInit) standing for the next visit.
  if (GameMgr* flow = GameMgr::Instance()) flow->index += 1;
  Msg::Send("PlayPatientVideoPageShowInterstitialAd");
}

void PlayPatientVideoPage::BackToConsulationRoom() {
  if (HospitalDataMgr* data = HospitalDataMgr::Instance()) data->Clear();
  if (engine::VideoPlayer* player = videoPlayer.get()) player->Stop();
  if (engine::SoundSource* voice = audioSource.get()) voice->Stop();
}

void PlayPatientVideoPage::OnFrame(float dt) {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player || !player->isPlaying()) return;
  if (CurrentPatientName() != kVibratingPatient) return;
  const double t = player->time();
  if (t <= 0 || t >= kVibrateUntil) return;
  timer -= dt;
  if (timer <= 0) {
    timer = kVibrateEvery;
    if (vibrate) vibrate();
  }
}

void PlayPatientVideoPage::OnDisabled() {
  if (engine::VideoPlayer* player = videoPlayer.get()) {
    player->Stop();
    player->SetUrl("");
    PatientVideoLoader::ReleasePicture(player);
  }
  if (engine::SoundSource* voice = audioSource.get()) voice->SetClip(nullptr);
  videoClipHandle.reset();
  audioClipHandle.reset();
  if (loadRoutine_) StopRoutine(loadRoutine_);
  if (playRoutine_) StopRoutine(playRoutine_);
  loadRoutine_ = playRoutine_ = {};
}

}  // namespace game
