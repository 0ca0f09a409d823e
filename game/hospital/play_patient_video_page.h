#pragma once
// PlayPatientVideoPage: the patient's short video after the consultation
// book, with its voice track in the contents language (videos
// name + "_video", voices name + "_" + "ko"|"en"). When the video ends or is
// skipped, the visit moves on to the treatment room (GameMgr.index + 1) and
// the game flow shows an interstitial ad behind the "BrushTeeth" transition.
//
// The page is kept between visits; every showing loads the current patient's
// video again and acts on its end once: a second skip, an end that comes
// after a skip, or a skip after the end changes nothing.
//
// Bus (owner the page, registered when it starts): "Skip",
// "BackToConsulationRoom". Raises "CutToComeOut" (the consultation book
// slides away) and "PlayPatientVideoPageShowInterstitialAd".
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/sound_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/video/video_player.h"
#include "game/treatment/patient_video_loader.h"
#include "game/ui/ui_base.h"

namespace game {

class PlayPatientVideoPage : public engine::Named<PlayPatientVideoPage, UIBase> {
 public:
  // Volume of the voice track.
  static constexpr float kVoiceVolume = 0.6f;
  // Pause between the player being prepared and the video starting.
  static constexpr float kStartDelay = 0.5f;
  // The patient whose video shakes the phone, the seconds of the video it
  // shakes in, and the time between two shakes.
  static constexpr const char* kVibratingPatient = "dinosaur";
  static constexpr float kVibrateUntil = 4.f;
  static constexpr float kVibrateEvery = 0.5f;

  engine::Ref<engine::VideoPlayer> videoPlayer;
  // Plays the voice track.
  engine::Ref<engine::SoundSource> audioSource;
  // The skip button (raises "Skip").
  engine::Ref<engine::SceneObject> skipBtnObj;
  // The video has been handed to the player and its end should act.
  bool CheckVideoIsPlaying = false;
  // How often the page has acted on an end or a skip since it was shown.
  int ClickSkinNum = 0;
  // The loaded video and voice of this showing.
  std::shared_ptr<VideoLoad> videoClipHandle;
  std::shared_ptr<VoiceLoad> audioClipHandle;
  // Vibration timer.
  float timer = 0;
  // The skip button has been used since the page was shown.
  bool isClick_Btn = false;

  // Makes the phone vibrate; the device layer installs it (nothing by default).
  static std::function<void()> vibrate;

  void Enable() override;
  void RegisterEventFun() override;
  void Init() override;

  // "Skip" handler: acts on the end the first time since the page was shown.
  void Skip_Btn();
  // "BackToConsulationRoom" handler: drops the patient's record, stops the
  // video and the voice.
  void BackToConsulationRoom();

  void OnStart() override;
  void OnFrame(float dt) override;
  void OnDisabled() override;

 private:
  engine::Routine Load();
  engine::Routine PlayAfterDelay();
  void OnPrepared();
  void OnEndReached();
  void ActOnEnd();
  // Takes the last picture off the screen.
  void ReleaseRenderTexture();

  engine::RoutineHandle loadRoutine_;
  engine::RoutineHandle playRoutine_;
};

}  // namespace game
