#pragma once
// IntroScript: the first scene of every start. It plays the maker's intro
// video (by the phone's language and the screen's orientation), starts the
// ads, asks a grown-up for consent on the first start (PolicyPopup), makes
// the kit's application object, shows the permission notice once in Korea,
// and then lets the next scene, loaded in the background meanwhile, replace
// the intro.
//
// Only the video can be skipped (the `skipIntro` field, `--skip-intro`, or no
// video for this language and orientation): the ads, the consent and the
// application object come either way. A video that never gets ready, or
// never ends, is given up after a time limit as if it had ended.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_kinds.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/video/video_player.h"

namespace game {

class IntroScript : public engine::Named<IntroScript> {
 public:
  static constexpr const char* Video_root = "Intro/Videos/";
  static constexpr const char* landscape_folder = "Landscape/";
  static constexpr const char* portrait_folder = "Portrait/";
  static constexpr const char* introName = "1560x720";
  // Seconds a video may take to get ready, and to play past its length.
  static constexpr float kPrepareLimit = 8;
  static constexpr float kOverrunLimit = 3;
  // Seconds between the end of the video and the next scene.
  static constexpr float kAfterVideo = 2;
  // The camera's colour once the video is gone.
  static constexpr float kBackground[4] = {0.48f, 0.87f, 1.f, 1.f};

  // Set with the scene: no intro video.
  bool skipIntro = false;
  // The scene that replaces the intro.
  std::string nextSceneName = "GameScene";
  // The player on the intro's video object.
  engine::Ref<engine::VideoPlayer> videoPlayer;

  // The whole run starts without the video (the program's --skip-intro).
  static void SkipVideoThisRun(bool skip);

  // "Intro/Videos/Landscape/1560x720" or ".../Portrait/...".
  static std::string VideoPath(bool landscape);
  // The language the intro is played in: the phone's, Japanese as English.
  static engine::SystemLanguage IntroLanguage(engine::SystemLanguage system);

  bool isLandscape = false;
  std::shared_ptr<engine::VideoClip> introClip;
  // Cleared when the consent popup answers.
  bool isWaitPolicyAgree = true;
  // What the intro is doing, for tests and screenshots.
  enum class Stage { Starting, Video, Consent, Leaving };
  Stage stage() const { return stage_; }

  void OnStart() override;

 private:
  engine::Routine Intro(bool playVideo);
  engine::Routine PlayVideo();

  std::shared_ptr<engine::SceneLoadOperation> sceneAsync;
  Stage stage_ = Stage::Starting;
  bool noticeDone_ = false;
};

}  // namespace game
