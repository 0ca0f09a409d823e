#pragma once
// MainVideoPlayer: the player of the video page. Each time the page shows it
// plays the current episode from the device (showing `loadingObj` while the
// file is absent), fits the picture to the phone or tablet screen, keeps the
// control panel's timeline up to date and does what the stored mode says when
// an episode ends: play it again, go on to the next one (behind the
// "InfusionBag" transition and an interstitial ad), go back to the list, or stop.
//
// On phones a double tap switches the picture between fit width and fit height.
//
// Bus (owner this component): "BackToConsulationRoom" stops the video.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "game/video_room/video_play_info.h"

namespace game {

class UIVideoPlayer;

class MainVideoPlayer : public engine::Named<MainVideoPlayer> {
 public:
  // Two presses closer than this are a double tap.
  static constexpr float kDoubleClickTimeLimit = 0.3f;

  // Stored as the current mode when the page wakes.
  VideoPlayerMode m_playerMode = VideoPlayerMode::NextPlay;
  engine::Ref<engine::VideoPlayer> m_videoPlayer;
  engine::Ref<UIVideoPlayer> m_uiVideoPlayer;
  bool m_isSliderDrag = false;
  // Shown while the episode's file is not on the device.
  engine::Ref<engine::SceneObject> loadingObj;
  engine::Ref<engine::RawImage> rawImage;
  bool isPhone = false;
  float lastClickTime = -1;
  float doubleClickTimeLimit = kDoubleClickTimeLimit;
  // The page layer canvas's scaler, taken the first time the page shows.
  engine::Ref<engine::CanvasScaler> canvasScaler;

  // Play (isPause false) or pause (true), with the matching button shown.
  void PlayVideo(bool isPause);
  // The previous or next episode of the play list, after the between-videos ad.
  void NextVideoPlay(bool isPrev);
  // The timeline slider was pressed, moved, released.
  void SeekVideoFrame();
  void SeekVideoFrameDrag();
  void SeekVideoFrameUp();
  // "BackToConsulationRoom".
  void BackToConsulationRoom();

  // The episode file of the current id on this device, and whether the
  // screen counts as a phone (wider than 16:9).
  static std::string CurrentVideoFile();
  static bool ScreenIsPhone();

  void OnWake() override;
  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame(float dt) override;

 private:
  engine::Routine LoadVideo();
  engine::Routine PlayTimeUpdate();
  engine::Routine ChangeVideo();
  void OnEndReached();
  // Slider value times the length, shown on the timeline.
  void SeekToSlider();
  void FitScreen();

  engine::RoutineHandle m_corPlayTimeUpdate;
  engine::RoutineHandle load_;
  engine::RoutineHandle change_;
  float clock_ = 0;
};

}  // namespace game
