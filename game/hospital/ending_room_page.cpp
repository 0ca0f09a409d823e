/*
 * Plays the cured patient's goodbye video with its voice, then leads the visit on. Init sets the
 * player's callbacks and starts Load, which fetches both files and prepares the player; OnPrepared
 * then uncovers the screen and starts playback. The video's end, the "Skip" message and a failed
 * load all meet in Skip_Btn, which starts Leave once. Leave removes the patient, shows the ad and
 * opens the next page, and Release undoes the media setup when the page goes.
 */
#include "game/hospital/ending_room_page.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/services/ky_language_manager.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "game/video/video_mgr.h"

ENGINE_COMPONENT(game::EndingRoomPage) {
  using game::EndingRoomPage;
  type.Field("videoPlayer", &EndingRoomPage::videoPlayer).Field("audioSource", &EndingRoomPage::audioSource);
}

namespace game {

void EndingRoomPage::OnStart() {
  RegisterEventFun();
  Init();
}

void EndingRoomPage::RegisterEventFun() { Msg::Add("Skip", this, &EndingRoomPage::Skip_Btn); }

void EndingRoomPage::Init() {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) {
    engine::Log::Error("EndingRoomPage: no videoPlayer");
    return;
  }
  engine::Ref<EndingRoomPage> self(this);
  // Set before Load starts, because Load ends in Prepare and the page plays nothing until this
  // callback comes.
  player->onPrepared = [self](engine::VideoPlayer&) {
    if (EndingRoomPage* page = self.get()) page->OnPrepared();
  };
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  StartRoutine(Load());
  player->onEndReached = [self](engine::VideoPlayer&) {
    if (EndingRoomPage* page = self.get()) page->Skip_Btn();
  };
}

engine::Routine EndingRoomPage::Load() {
  PatientVideoLoader::ReleasePicture(videoPlayer.get());
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  const std::string name = data ? data->currentPatientName : std::string();
  const std::string code = kytheon::util::KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown);
  // The picture is the same for every language and only the voice carries the code: a patient
  // "abc" with code "ko" loads "abc_ending" and "abc_ending_ko". The voice is requested after the
  // video load has ended.
  videoClipHandle = PatientVideoLoader::LoadVideoAsync(name + "_ending");
  co_await engine::WaitOperation(videoClipHandle);
  audioClipHandle = PatientVideoLoader::LoadVoiceAsync(name + "_ending_" + code);
  co_await engine::WaitOperation(audioClipHandle);

  engine::VideoPlayer* player = videoPlayer.get();
  // Only the player and the video's result decide whether the page goes on.
  if (!player || !videoClipHandle->succeeded()) {
    // Nothing to show: uncover the screen and leave as if the video had ended.
    if (UIMgr* ui = UIMgr::Instance()) ui->CloseAdLoading();
    Skip_Btn();
    co_return;
  }
  player->SetUrl(videoClipHandle->file);
  player->SetFrame(0);
  player->SetTime(0);
  if (engine::SoundSource* voice = audioSource.get()) {
    voice->SetClip(audioClipHandle->clip);
    voice->SetTime(0);
  }
  // Last, since its completion starts playback: the file, the start position and the voice clip
  // must be in place by then.
  player->Prepare();
}

void EndingRoomPage::OnPrepared() {
  // The "Tooth" transition opens on the cured patient.
  if (UIMgr* ui = UIMgr::Instance()) ui->CloseAdLoading();
  // Voice and video are both started here and not in Load, so that the speech begins with the
  // picture.
  if (engine::SoundSource* voice = audioSource.get()) voice->Play();
  if (VideoMgr* videos = VideoMgr::Instance()) videos->Play(videoPlayer.get());
}

void EndingRoomPage::Skip_Btn() {
  // A tap on skip may come just before the video's end, or the reverse. Without this guard a
  // second Leave would call DeletePatient again and show another ad.
  if (isSkip) return;
  isSkip = true;
  if (engine::SoundSource* voice = audioSource.get()) voice->SetClip(nullptr);
  if (VideoMgr* videos = VideoMgr::Instance()) videos->Stop(videoPlayer.get());
  StartRoutine(Leave());
}

engine::Routine EndingRoomPage::Leave() {
  // Managers are asked for afresh after every wait rather than kept across frames.
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data || !UIMgr::Instance() || !AdsMgr::Instance()) co_return;
  // The answer is kept across the waits below and chooses the way out: true goes back to the room,
  // false to the main page.
  const bool patientsRemain = data->DeletePatient();
  co_await UIMgr::Instance()->OpenLoadingRoutine(LoadingType::Curtain);

  AdsMgr::Instance()->ShowAdsStyle(AdsStyle::Interstitial);
  // Holds the visit behind the curtain until the ad is closed. It also ends when the ads manager
  // is gone, as nothing could set the flag then.
  co_await engine::Until([] {
    AdsMgr* ads = AdsMgr::Instance();
    return !ads || ads->isCloseInterstitialAd;
  });
  if (AdsMgr* ads = AdsMgr::Instance()) {
    // Reset for the next patient; a flag left true would let the next wait pass before its ad was
    // closed.
    ads->isCloseInterstitialAd = false;
    ads->SetAdsStyle(AdsStyle::Interstitial);
  }

  UIMgr* ui = UIMgr::Instance();
  data = HospitalDataMgr::Instance();
  if (!ui || !data) co_return;
  ui->CloseAdLoading();
  // Read by ConsultationRoomPage::Opening, which hides the treated patient's figure when this is
  // set.
  data->currentPatientFinish = true;
  if (patientsRemain) {
    // Back to the same room, which no longer shows the treated patient.
    if (GameMgr* flow = GameMgr::Instance()) flow->OpenStep();
    data->Clear();
    // Kept to the end because closing destroys this page, and this routine runs on it.
    ui->CloseUI(UIInfo::EndingRoomPage);
    co_return;
  }
  data->ClearRoomName();
  co_await ui->OpenUI(UIInfo::MainPage);
  if (HospitalDataMgr* d = HospitalDataMgr::Instance()) d->Clear();
  if (UIMgr* u = UIMgr::Instance()) u->CloseUI(UIInfo::EndingRoomPage);
}

// Runs on disabling and again on destruction, so each step has to bear being repeated. The
// callbacks are cleared so that a late event from the player no longer reaches the page.
void EndingRoomPage::Release() {
  engine::VideoPlayer* player = videoPlayer.get();
  if (VideoMgr* videos = VideoMgr::Instance()) videos->Stop(player);
  if (player) {
    PatientVideoLoader::ReleasePicture(player);
    player->SetUrl("");
    player->onPrepared = nullptr;
    player->onEndReached = nullptr;
  }
  if (engine::SoundSource* voice = audioSource.get()) {
    voice->Stop();
    voice->SetClip(nullptr);
  }
  // Drops the page's share of the two loads; they are freed once nobody else holds them.
  videoClipHandle.reset();
  audioClipHandle.reset();
}

void EndingRoomPage::OnDisabled() { Release(); }

void EndingRoomPage::OnDestroyed() { Release(); }

}  // namespace game
