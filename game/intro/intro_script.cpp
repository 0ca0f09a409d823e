/*
 * Runs the start of the program as one routine: video, ads, consent, application object,
 * permission notice, next scene. OnStart settles whether a video can be played and begins loading
 * the next scene with its activation held back; Intro then goes through the steps in order and
 * releases that scene at the end. Answers from the popup and the notice arrive as callbacks that
 * only set flags, which the routine polls.
 */
#include "game/intro/intro_script.h"

#include <utility>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/game_data.h"
#include "game/base/resource_loader.h"
#include "game/intro/policy_popup.h"
#include "game/services/ky_application.h"
#include "game/services/ky_permission_notice.h"

ENGINE_COMPONENT(game::IntroScript) {
  using game::IntroScript;
  type.Field("skipIntro", &IntroScript::skipIntro)
      .Field("nextSceneName", &IntroScript::nextSceneName)
      .Field("videoPlayer", &IntroScript::videoPlayer);
}

namespace game {
namespace {
// Kept outside the component so it can be set before an IntroScript exists; OnStart reads it once.
bool skipVideoThisRun = false;
}  // namespace

void IntroScript::SkipVideoThisRun(bool skip) { skipVideoThisRun = skip; }

std::string IntroScript::VideoPath(bool landscape) {
  return std::string(Video_root) + (landscape ? landscape_folder : portrait_folder) + introName;
}

engine::SystemLanguage IntroScript::IntroLanguage(engine::SystemLanguage system) {
  return system == engine::SystemLanguage::Japanese ? engine::SystemLanguage::English : system;
}

void IntroScript::OnStart() {
  engine::Runtime* rt = engine::Runtime::Current();
  bool playVideo = !skipIntro && !skipVideoThisRun;
  if (playVideo) {
    // Strictly wider than high: a square screen, or no runtime, takes the portrait video.
    isLandscape = rt && rt->screenWidth() > rt->screenHeight();
    const std::string path = VideoPath(isLandscape);
    introClip = ResourceLoader::Load<engine::VideoClip>(path, IntroLanguage(engine::Application::systemLanguage()));
    if (!introClip) {
      engine::Log::Error("No intro video at " + path + "; the intro goes on without it");
      playVideo = false;
    }
  }
  if (rt) {
    sceneAsync = rt->LoadSceneInBackground(nextSceneName);
    // Held back from the start, or the scene could replace the intro during the video or the
    // consent. Intro allows it as its last act.
    if (sceneAsync) sceneAsync->allowActivation = false;
  }
  engine::VideoPlayer* player = videoPlayer.get();
  if (playVideo && player) {
    player->SetUrl(introClip->path);
    // Does nothing on purpose of its own: PlayVideo finds the end by polling isPlaying.
    player->onEndReached = [](engine::VideoPlayer&) {};
  } else if (playVideo) {
    engine::Log::Error("The intro scene has no video player; the intro goes on without the video");
    playVideo = false;
  }
  StartRoutine(Intro(playVideo));
}

// Needs a player and a clip address already set; OnStart passes playVideo as true only when both
// are there.
engine::Routine IntroScript::PlayVideo() {
  engine::VideoPlayer* player = videoPlayer.get();
  stage_ = Stage::Video;
  co_await engine::NextFrame{};
  player->Prepare();
  co_await engine::NextFrame{};
  // Waits by unscaled game time: a video that never gets ready (or never
  // ends) must not hold the first start forever.
  engine::Runtime* rt = engine::Runtime::Current();
  auto now = [rt] { return rt ? rt->time().unscaledTime : 0.0; };
  const double asked = now();
  // Ends on the first of three outcomes: ready, an error, or 8 s gone by. The check after it asks
  // only for readiness, so an error and a timeout take the same way out.
  co_await engine::Until(
      [&] { return player->isPrepared() || !player->error().empty() || now() - asked > kPrepareLimit; });
  if (!player->isPrepared()) {
    engine::Log::Warning("The intro video did not get ready" +
                         (player->error().empty() ? std::string() : " (" + player->error() + ")") +
                         "; the intro goes on as if it had ended");
    co_return;
  }
  player->Play();
  const double started = now();
  // The limit follows the clip: a video of 10 s is given up after 13 s.
  const double limit = player->length() + kOverrunLimit;
  co_await engine::Until([&] { return !player->isPlaying() || now() - started > limit; });
  if (player->isPlaying()) engine::Log::Warning("The intro video did not end in time; the intro goes on");
}

engine::Routine IntroScript::Intro(bool playVideo) {
  const engine::Ref<IntroScript> self(this);  // answers may come after the intro is gone
  if (playVideo) co_await PlayVideo();
  if (engine::Camera* cam = engine::Camera::Main())
    cam->background = {kBackground[0], kBackground[1], kBackground[2], kBackground[3]};
  // Done without a video too, so an idle player does not cover the consent either.
  if (engine::VideoPlayer* player = videoPlayer.get()) {
    player->Stop();
    // Its last picture would stay on screen behind the consent.
    player->object()->SetActive(false);
  }
  if (AdsMgr* ads = AdsMgr::Instance()) ads->Init();

  GameData* data = GameData::Instance();
  if (PolicyPopup::Agreed()) {
    if (data) data->isFirstLogin = false;
  } else {
    if (data) data->isFirstLogin = true;
    stage_ = Stage::Consent;
    // Waits only if a popup was opened; a failed Open never calls back and the wait would not end.
    // The flag starts out true and the callback clears it, so an answer that comes before the wait
    // begins is not lost.
    if (PolicyPopup::Open([self](bool) {
          if (IntroScript* intro = self.get()) intro->isWaitPolicyAgree = false;
        }))
      co_await engine::Until([this] { return !isWaitPolicyAgree; });
    else
      engine::Log::Error("The first start goes on without consent: nothing that identifies the device is sent");
  }
  // Comes after the consent branch, so on a first start with a popup it runs only once the popup
  // has answered.
  kytheon::util::KyApplication::InitApplication();
  stage_ = Stage::Leaving;
  // The pause after the video; without one the game comes at once.
  if (playVideo) co_await engine::WaitSeconds(kAfterVideo);
  // Players in Korea see the access-permission notice once, before the game.
  kytheon::util::KyPermissionNotice::Show([self] {
    if (IntroScript* intro = self.get()) intro->noticeDone_ = true;
  });
  // Polls a flag, so it does not matter whether the notice reports back before or after this line
  // is reached.
  co_await engine::Until([this] { return noticeDone_; });
  if (!sceneAsync) co_return;
  // Activation is still held back here, so the wait asks for 0.9 of the progress, not for the full
  // load, before letting the scene in.
  co_await engine::Until([this] { return sceneAsync->Progress() >= 0.9f; });
  sceneAsync->allowActivation = true;
}

}  // namespace game
