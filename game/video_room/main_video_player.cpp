/*
 * Showing the page starts LoadVideo, which hands the local file to the video player and prepares
 * it; the player's onPrepared callback then starts PlayTimeUpdate, which plays it and copies its
 * time to the control panel each frame. Pressing the timeline slider sets m_isSliderDrag, which
 * holds those copies back until release. When an episode ends the stored mode picks the next step,
 * and moving to another episode runs ChangeVideo, which finishes by starting LoadVideo again. Each
 * of these routines has its own handle, stopped before a restart so that two copies never run side
 * by side.
 */
#include "game/video_room/main_video_player.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/ui/ui_mgr.h"
#include "game/video_room/ui_video_player.h"

ENGINE_COMPONENT(game::MainVideoPlayer) {
  using game::MainVideoPlayer;
  // canvasScaler, isPhone and lastClickTime are left out of the registered fields because they are
  // worked out while the page runs.
  type.Field("m_playerMode", &MainVideoPlayer::m_playerMode)
      .Field("m_videoPlayer", &MainVideoPlayer::m_videoPlayer)
      .Field("m_uiVideoPlayer", &MainVideoPlayer::m_uiVideoPlayer)
      .Field("loadingObj", &MainVideoPlayer::loadingObj)
      .Field("rawImage", &MainVideoPlayer::rawImage)
      .Field("doubleClickTimeLimit", &MainVideoPlayer::doubleClickTimeLimit);
}

namespace game {
namespace {

// The canvas scaler settings OnDisabled puts back; phones use the same reference size while the
// page shows.
constexpr glm::vec2 kGameReference{2560, 1440};
constexpr float kGameMatch = 0.5f;

// Gives 0 x 0 without a runtime, so callers test the height before dividing by it.
glm::vec2 ScreenSize() {
  const engine::Runtime* rt = engine::Runtime::Current();
  return rt ? glm::vec2(rt->screenWidth(), rt->screenHeight()) : glm::vec2(0);
}

}  // namespace

// Exactly 16:9 is not a phone: 1920 x 1080 gives the same double as 16.0 / 9.0 and fails the
// strict comparison, while 2400 x 1080 (2.22) passes.
bool MainVideoPlayer::ScreenIsPhone() {
  const glm::vec2 s = ScreenSize();
  return s.y > 0 && double(s.x) / double(s.y) > 16.0 / 9.0;
}

// Empty when no episode is current, which LoadVideo treats like a file that is not there.
std::string MainVideoPlayer::CurrentVideoFile() {
  const std::string& id = VideoPlayInfo::PlayVideoId();
  if (id.empty()) return {};
  return GameData::Instance()->PathVideo(id) + "/" + id + ".mp4";
}

void MainVideoPlayer::OnWake() {
  // This overwrites the mode stored earlier, so the page's own setting wins at each wake; a mode
  // set afterwards still counts, because OnEndReached reads the stored one.
  VideoPlayerSettingInfo::SetCurrentPlayerMode(m_playerMode);
  engine::SceneObject* page = object();
  // A reference already set is kept; the search only fills an empty one.
  if (!m_videoPlayer.get())
    m_videoPlayer = engine::Ref<engine::VideoPlayer>(page->FindInChildren<engine::VideoPlayer>(true));
  if (!m_uiVideoPlayer.get()) {
    UIVideoPlayer* ui = page->Get<UIVideoPlayer>();
    m_uiVideoPlayer = engine::Ref<UIVideoPlayer>(ui ? ui : page->FindInChildren<UIVideoPlayer>(true));
  }
  engine::VideoPlayer* player = m_videoPlayer.get();
  if (!player) {
    engine::Log::Error("MainVideoPlayer: no video player on the page");
    return;
  }
  // The callbacks hold this reference instead of a bare `this` and test it on every call, since
  // the player and slider may call after the component is gone.
  engine::Ref<MainVideoPlayer> self(this);
  player->onPrepared = [self](engine::VideoPlayer&) {
    MainVideoPlayer* p = self.get();
    if (!p) return;
    // The loop of the episode before has no end of its own while the player exists, so it must be
    // stopped here.
    if (p->m_corPlayTimeUpdate) p->StopRoutine(p->m_corPlayTimeUpdate);
    p->m_corPlayTimeUpdate = p->StartRoutine(p->PlayTimeUpdate());
  };
  player->onStarted = [self](engine::VideoPlayer&) {
    if (MainVideoPlayer* p = self.get())
      if (UIVideoPlayer* ui = p->m_uiVideoPlayer.get()) ui->SetPlayBtnUI(false);
  };
  player->onEndReached = [self](engine::VideoPlayer&) {
    if (MainVideoPlayer* p = self.get()) p->OnEndReached();
  };
  // The timeline slider seeks.
  if (UIVideoPlayer* ui = m_uiVideoPlayer.get())
    if (engine::Slider* slider = ui->m_timelineSlider.get()) {
      // The listeners ignore the value they are passed; SeekToSlider reads it from the slider.
      slider->onPress.AddListener([self](float) {
        if (MainVideoPlayer* p = self.get()) p->SeekVideoFrame();
      });
      slider->onDrag.AddListener([self](float) {
        if (MainVideoPlayer* p = self.get()) p->SeekVideoFrameDrag();
      });
      slider->onRelease.AddListener([self](float) {
        if (MainVideoPlayer* p = self.get()) p->SeekVideoFrameUp();
      });
    }
}

void MainVideoPlayer::OnStart() { Msg::Add("BackToConsulationRoom", this, &MainVideoPlayer::BackToConsulationRoom); }

void MainVideoPlayer::OnEnabled() {
  // The scaler that sizes the page: the page's canvas draws on its own
  // (it sorts itself), so its scaler is the nearest one.
  if (!canvasScaler.get())
    canvasScaler = engine::Ref<engine::CanvasScaler>(object()->FindInParents<engine::CanvasScaler>());
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  // Stops a load still waiting for its frame, which would otherwise set the file a second time.
  if (load_) StopRoutine(load_);
  load_ = StartRoutine(LoadVideo());
  // Must come before FitScreen, which branches on it.
  isPhone = ScreenIsPhone();
  FitScreen();
}

// Sets both the picture's frame and the canvas scaler, for phone or tablet. It runs each time the
// page shows, so a fit chosen by double tap does not outlast the page being hidden.
void MainVideoPlayer::FitScreen() {
  engine::CanvasScaler* scaler = canvasScaler.get();
  // The picture is fitted into the raw image's frame (its parent): the whole
  // page on phones, a centred 4:3 frame on tablets.
  engine::RawImage* img = rawImage.get();
  engine::SceneObject* frame = img ? img->object()->parent() : nullptr;
  // An image placed directly under the page has the page itself as parent, and that must not be
  // resized.
  if (frame == object()) frame = nullptr;
  if (isPhone) {
    if (frame) {
      engine::UiRect& r = frame->rect();
      r.SetAnchors({0, 0}, {1, 1});
      r.SetAnchoredPosition({0, 0});
      r.SetSizeDelta({0, 0});
    }
    if (scaler) {
      scaler->matchWidthOrHeight = 1;
      scaler->referenceResolution = kGameReference;
      scaler->OnEnabled();  // lays the canvas out again now
    }
    return;
  }
  // Tablets see the 4:3 picture in 1024 x 768 units scaled to the screen.
  const glm::vec2 s = ScreenSize();
  // The largest 4:3 area that fits: on 1920 x 1080, m = min(1.875, 1.406) = 1.406, so the frame
  // and the reference resolution both become 1440 x 1080.
  const float m = std::min(s.x / 1024.f, s.y / 768.f);
  if (frame) {
    engine::UiRect& r = frame->rect();
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition({0, 0});
    r.SetSizeDelta({1024.f * m, 768.f * m});
  }
  // Fit width up to 4:3 and fit height beyond: the whole 4:3 picture shows on
  // every tablet (fitting width alone would cut a quarter of it off at 16:9).
  if (scaler) {
    scaler->matchWidthOrHeight = s.y > 0 && s.x / s.y > 4.f / 3.f ? 1.f : 0.f;
    scaler->referenceResolution = {1024.f * m, 768.f * m};
    scaler->OnEnabled();
  }
}

// Undoes what FitScreen and the double tap did to the scaler. The frame needs no reset, as
// FitScreen sets it again at the next showing.
void MainVideoPlayer::OnDisabled() {
  if (engine::CanvasScaler* scaler = canvasScaler.get()) {
    scaler->matchWidthOrHeight = kGameMatch;
    scaler->referenceResolution = kGameReference;
    scaler->OnEnabled();
  }
  if (engine::VideoPlayer* player = m_videoPlayer.get()) player->Stop();
}

engine::Routine MainVideoPlayer::LoadVideo() {
  engine::VideoPlayer* player = m_videoPlayer.get();
  if (!player) co_return;
  player->SetUrl("");
  const glm::vec2 s = ScreenSize();
  // Splits at the same ratio as ScreenIsPhone: 1920 x 1080 fits horizontally, 2400 x 1080
  // vertically.
  player->fit = s.y > 0 && double(s.x) / double(s.y) <= 16.0 / 9.0 ? engine::VideoFit::FitHorizontally
                                                                   : engine::VideoFit::FitVertically;
  co_await engine::NextFrame{};
  // Looked up again because the player may have gone during the wait.
  player = m_videoPlayer.get();
  if (!player) co_return;
  const std::string file = CurrentVideoFile();
  std::error_code ec;
  // With the error code overload a file system error counts as an absent file instead of throwing.
  // An absent file is not polled for: the loading object stays until LoadVideo runs again.
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
    if (engine::SceneObject* loading = loadingObj.get()) loading->SetActive(false);
    player->SetUrl(file);
    player->Prepare();
    // A press whose release never came would otherwise keep the new episode's timeline frozen.
    m_isSliderDrag = false;
  } else if (engine::SceneObject* loading = loadingObj.get()) {
    loading->SetActive(true);
  }
}

engine::Routine MainVideoPlayer::PlayTimeUpdate() {
  if (engine::VideoPlayer* player = m_videoPlayer.get()) player->Play();
  for (;;) {
    engine::VideoPlayer* player = m_videoPlayer.get();
    if (!player) co_return;
    // During a drag the slider leads and the player follows, so the player's time must not move
    // the handle.
    if (!m_isSliderDrag)
      if (UIVideoPlayer* ui = m_uiVideoPlayer.get()) ui->UpdateTimeline(float(player->time()), float(player->length()));
    co_await engine::NextFrame{};
  }
}

void MainVideoPlayer::PlayVideo(bool isPause) {
  // The pause button is also switched by onStarted, but no callback reports a pause, so the button
  // is set here.
  if (UIVideoPlayer* ui = m_uiVideoPlayer.get()) ui->SetPlayBtnUI(isPause);
  engine::VideoPlayer* player = m_videoPlayer.get();
  if (!player) return;
  if (isPause)
    player->Pause();
  else
    player->Play();
}

void MainVideoPlayer::SeekToSlider() {
  engine::VideoPlayer* player = m_videoPlayer.get();
  UIVideoPlayer* ui = m_uiVideoPlayer.get();
  engine::Slider* slider = ui ? ui->m_timelineSlider.get() : nullptr;
  if (!player || !slider) return;
  // The slider holds a share of the length, as UpdateTimeline writes it: 0.25 of a 120 s episode
  // seeks to 30 s.
  player->SetTime(player->length() * slider->value());
  ui->UpdateTimeline(float(player->time()), float(player->length()));
}

// Pauses for the length of the drag, so playback does not run on from each position the finger
// passes.
void MainVideoPlayer::SeekVideoFrame() {
  SeekToSlider();
  if (engine::VideoPlayer* player = m_videoPlayer.get()) player->Pause();
  m_isSliderDrag = true;
}

void MainVideoPlayer::SeekVideoFrameDrag() { SeekToSlider(); }

// Release resumes playback even if the episode was paused before the press.
void MainVideoPlayer::SeekVideoFrameUp() {
  SeekToSlider();
  if (engine::VideoPlayer* player = m_videoPlayer.get()) player->Play();
  m_isSliderDrag = false;
}

void MainVideoPlayer::OnEndReached() {
  // Set without notifying, so the reset is not taken for a change made by the user.
  if (UIVideoPlayer* ui = m_uiVideoPlayer.get())
    if (engine::Slider* slider = ui->m_timelineSlider.get()) slider->SetValueWithoutNotify(0);
  engine::VideoPlayer* player = m_videoPlayer.get();
  switch (VideoPlayerSettingInfo::CurrentPlayerMode()) {
    case VideoPlayerMode::Loop:
      if (player) {
        player->SetTime(0);
        player->Play();
      }
      break;
    case VideoPlayerMode::NextPlay:
      NextVideoPlay(false);
      break;
    case VideoPlayerMode::Quit:
      if (UIMgr* ui = UIMgr::Instance()) {
        engine::Ref<UIMgr> mgr(ui);
        // The manager is passed as a parameter, not captured: parameters are copied into the
        // coroutine's frame, while captures would die with this temporary lambda at the first
        // suspension. The list is opened before the video page closes, and the reference is tested
        // again after the wait.
        StartRoutine([](engine::Ref<UIMgr> mgr) -> engine::Routine {
          if (UIMgr* ui = mgr.get()) co_await ui->OpenUI(UIInfo::CinemaPanel);
          if (UIMgr* ui = mgr.get()) ui->CloseUI(UIInfo::VideoPanel);
        }(mgr));
      }
      break;
    case VideoPlayerMode::Pause:
      if (player) player->Pause();
      break;
  }
}

void MainVideoPlayer::NextVideoPlay(bool isPrev) {
  // The episode moves at once, the transition follows. Two quick calls therefore advance two
  // episodes, but only the second transition runs to its end.
  VideoPlayInfo::SetNextPlayID(isPrev);
  if (change_) StopRoutine(change_);
  change_ = StartRoutine(ChangeVideo());
}

engine::Routine MainVideoPlayer::ChangeVideo() {
  co_await engine::NextFrame{};
  if (engine::VideoPlayer* player = m_videoPlayer.get()) player->Stop();
  if (UIMgr* ui = UIMgr::Instance()) co_await ui->OpenLoadingRoutine(LoadingType::InfusionBag);
  if (AdsMgr* ads = AdsMgr::Instance()) {
    ads->ShowAdsStyle(AdsStyle::Interstitial);
    engine::Ref<AdsMgr> mgr(ads);
    // Waits with no time limit until the ad is reported closed, or the ad manager is gone.
    co_await engine::Until([mgr] {
      AdsMgr* a = mgr.get();
      return !a || a->isCloseInterstitialAd;
    });
    if (AdsMgr* a = mgr.get()) {
      // Left set, the flag would let the next episode change pass its wait at once.
      a->isCloseInterstitialAd = false;
      a->SetAdsStyle(AdsStyle::Interstitial);
    }
  }
  if (UIMgr* ui = UIMgr::Instance()) ui->CloseAdLoading();
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  if (AudioManager* audio = AudioManager::Instance()) audio->PauseBGM();
  // Shares its handle with OnEnabled, so a load started by showing the page is replaced, not
  // doubled.
  if (load_) StopRoutine(load_);
  load_ = StartRoutine(LoadVideo());
}

void MainVideoPlayer::BackToConsulationRoom() {
  if (engine::VideoPlayer* player = m_videoPlayer.get()) player->Stop();
}

void MainVideoPlayer::OnFrame(float dt) {
  clock_ += dt;
  if (!isPhone) return;
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt || !rt->pointer().pressedThisFrame()) return;
  // A negative lastClickTime means no press yet. Presses at 5.0 s and 5.2 s are 0.2 s apart and
  // switch the fit; a third at 5.4 s switches it back, since the second press is remembered too.
  if (lastClickTime >= 0 && clock_ - lastClickTime < doubleClickTimeLimit)
    if (engine::CanvasScaler* scaler = canvasScaler.get()) {
      // FitScreen leaves 1 (fit height) on phones, so the first double tap goes to 0 (fit width).
      scaler->matchWidthOrHeight = scaler->matchWidthOrHeight < 0.5f ? 1.f : 0.f;
      scaler->OnEnabled();
    }
  lastClickTime = clock_;
}

}  // namespace game
