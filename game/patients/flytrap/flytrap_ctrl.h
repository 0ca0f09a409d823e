#pragma once
// FlytrapCtrl: the flytrap of the animal hospital, whose jaw is out of place.
// Its whole treatment is one video played in segments (SegmentedVideo), in
// three steps started by the treatment room ("BeginStep" n), each ended by
// exactly one "FinishStep":
//   1. x-ray: from the opening loop (0 - 1.25 s) the video plays to the pause
//      points of step1PauseTimeList; at each but the last the button of that
//      pause shows and its tap ("Pause") plays on; the last ends the step,
//      and the x-ray's waiting loop (8.8 - 9.5 s) runs until the hammer.
//   2. jaw: the hammer comes in (9.5 - 11.5 s); every tap on it
//      ("ClickHammer") plays on to the next point of step2PauseTimeList; after
//      the last one the jaw clicks home (20.5 s, "fly trap_jaw back"), the chin
//      swells (21 s, "chin swollen") and the video pauses at 22 s, which ends
//      the step.
//   3. therapy: the toolbox's tray offers three items ("SelectStep3Item"):
//      "cell2" the microphone (37 - 45.33 s) and "cell3" the song
//      (30 - 36.25 s) are wrong: their scene plays, the tray comes back
//      ("MoveCellIn") and the video waits at 28.5 s; "cell1", the red light
//      (47 - 55 s), ends the treatment while the video plays on.
// A tool taken early (before the video has loaded, or before the video got to
// its first pause point) starts its segment from wherever the video is.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/video/video_player.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/patient_base.h"
#include "game/treatment/segmented_video.h"

namespace game {

class FlytrapCtrl : public engine::Named<FlytrapCtrl, PatientBase> {
 public:
  // A scene of the treatment video, in seconds.
  struct Span {
    float from, to;
  };
  // The fixed scenes of the treatment video.
  static constexpr Span kOpeningLoop{0.f, 1.25f};
  static constexpr Span kWaitingLoop{8.8f, 9.5f};
  static constexpr Span kHammerSetUp{9.5f, 11.5f};
  static constexpr float kJawBackTime = 20.5f;
  // The chin swells in the last piece of step 2, before the pause at 22 s
  // (nothing plays between 22 s and the therapies, so a later cue could
  // never come).
  static constexpr float kChinSwollenTime = 21.f;
  static constexpr float kChinPause = 22.f;
  static constexpr float kChoiceAgain = 28.5f;
  static constexpr Span kSong{30.f, 36.25f};
  static constexpr Span kMicrophone{37.f, 45.33f};
  static constexpr Span kRedLight{47.f, 55.f};
  // Delays of the hammer's knock after the first tap and after later ones.
  static constexpr float kFirstHitDelay = 0.3f;
  static constexpr float kHitDelay = 0.1f;

  // --- Content ------------------------------------------------------------
  engine::Ref<engine::VideoPlayer> videoPlayer;
  std::string videoName;
  engine::Ref<HandTip> handTip;
  std::vector<float> step1PauseTimeList;
  std::vector<engine::Ref<engine::SceneObject>> step1BtnList;
  std::vector<float> step2PauseTimeList;
  engine::Ref<engine::SceneObject> stepTwoObj;
  std::vector<engine::Ref<engine::SceneObject>> hammerPosList;

  // --- State --------------------------------------------------------------
  // Step-1 pause points reached.
  int countPauseNum = 0;
  // Hammer taps done; never reset.
  int ClickHammerCount = 0;
  // A hammer tap's piece of video is playing (further taps are ignored).
  bool isClickHammer = false;
  // The one-time cues have played.
  bool isPlayChinSwollen = false;
  bool isPlayJawBack = false;

  void OnStart() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;
  void SelectStep3Item(std::shared_ptr<engine::Sprite> sprite) override;

  // "Pause": the step-1 button shown was tapped.
  void Pause();
  // "ClickHammer": the hammer was tapped.
  void ClickHammer();

  // The treatment video (null before the patient has started).
  SegmentedVideo* video() const { return video_.get(); }
  // A step-1 button shows and waits for its tap.
  bool waitingForTap() const { return xray_.waiting(); }
  // The hammer waits for a tap.
  bool hammerReady() const { return hammerReady_ && !isClickHammer; }
  // A therapy's scene is playing (the tray is away).
  bool choicePlaying() const { return choicePlaying_; }

 private:
  // At pause point n of the x-ray (not the last): shows its button and
  // waits for the tap (true); without a button it plays on.
  bool OnStepOnePause(int n);
  // Hides the hint and the button shown, and plays on to the next pause point.
  void PlayOnPastButton();
  // The last pause point: step 1 ends.
  void EndStepOne();
  void OnHammerReady();
  void OnHammerPause();
  void OnChinPause();
  void WrongChoiceOver();
  void RightChoiceOver();
  void ShowHammerHint();
  void HideHandTip();
  // Routine: waits until the video has got to `time`, then plays the cue
  // once per visit.
  engine::Routine Cue(float time, bool FlytrapCtrl::*played, void (FlytrapCtrl::*play)());
  void PlayJawBack();
  void PlayChinSwollen();

  engine::Ref<SegmentedVideo> video_;
  engine::RoutineHandle questionRoutine_;
  engine::RoutineHandle jawBackCue_, chinCue_;
  // The step-1 button now shown (-1: none).
  int shownButton_ = -1;
  bool stepOneBegun_ = false, stepTwoBegun_ = false, stepThreeBegun_ = false;
  VideoPausePoints xray_;
  bool stepTwoFinished_ = false, stepThreeFinished_ = false;
  bool hammerReady_ = false;
  bool choicePlaying_ = false;
};

}  // namespace game
