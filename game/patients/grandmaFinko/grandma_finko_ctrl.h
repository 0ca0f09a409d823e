#pragma once
// GrandmaFinkoCtrl: Grandma Finko, a patient of the family hospital whose
// whole treatment is one video played in segments (SegmentedVideo), in two
// steps started by the treatment room ("BeginStep" n), each ended by exactly
// one "FinishStep":
//   1. x-ray: until the tool is taken the opening wait loops (0.2-1.53 s,
//      the first pass from 0); then the video plays to the first pause point
//      of step1PauseTimeList, where the shutter button and the hand tip
//      wait for a tap ("Pause", only the first counts), and on to the last,
//      the end of the examination, which ends the step and starts the
//      waiting loop (13.33-15.33 s). A tool taken before the video has
//      loaded starts the step as soon as it has, from wherever it is.
//   2. dentures: the question (18.33-20.33 s), then the waiting loop until
//      the child picks a set from the toolbox's tray ("SelectStep3Item",
//      the item's name in HospitalDataMgr::currentStepThreeCell). "cell1"
//      (jewelled, 20.6-29 s) and "cell3" (knife teeth, 36.67-43 s) are
//      wrong: "wrong" sounds, the waiting loop comes back and the tray
//      ("MoveCellIn") 1 s later. "cell2" (55.77-61 s) is right: at 61 s the
//      video plays on to its end and the step (the treatment) ends.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/video/video_player.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/patient_base.h"
#include "game/treatment/segmented_video.h"

namespace game {

class GrandmaFinkoCtrl : public engine::Named<GrandmaFinkoCtrl, PatientBase> {
 public:
  // Seconds of the treatment video.
  static constexpr float kOpeningLoopFrom = 0.2f, kOpeningLoopTo = 1.53f;
  static constexpr float kWaitingLoopFrom = 13.33f, kWaitingLoopTo = 15.33f;
  static constexpr float kQuestionFrom = 18.33f, kQuestionTo = 20.33f;
  static constexpr float kJewelFrom = 20.6f, kJewelTo = 29.f;
  static constexpr float kKnifeFrom = 36.67f, kKnifeTo = 43.f;
  static constexpr float kRightFrom = 55.77f, kRightTo = 61.f;
  // Delays after a pick: the jewels glitter, the blades glint, the praise.
  static constexpr float kJewelEffectDelay = 2.6f;
  static constexpr float kKnifeEffectDelay = 4.f;
  static constexpr float kCorrectVoiceDelay = 1.3f;
  // The tray comes back this long after a wrong set's "wrong".
  static constexpr float kMoveCellInDelay = 1.f;

  // --- Content fields ----------------------------------------------------------
  engine::Ref<engine::VideoPlayer> videoPlayer;
  std::string videoName;
  engine::Ref<HandTip> handTip;
  // The x-ray's pause points: the shutter button's, then the end of the examination.
  std::vector<float> step1PauseTimeList;
  // The buttons shown at the pause points (the first raises "Pause").
  std::vector<engine::Ref<engine::SceneObject>> step1BtnList;

  // --- State ---------------------------------------------------------------------
  // Pause points reached.
  int countPauseNum = 0;
  // The shutter button was tapped (only the first tap counts).
  bool isClickPause = false;

  void OnStart() override;
  void OnDisabled() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void SelectStep3Item(std::shared_ptr<engine::Sprite> sprite) override;

  // At pause point n of the x-ray (not the last): shows its button; the x-ray waits for the tap.
  bool OnPausePoint(int n);
  // "Pause": the shutter button was tapped.
  void Pause();

  // The treatment video (nullptr before the start).
  SegmentedVideo* video() const { return video_.get(); }
  bool stepOneFinished() const { return xray_.finished(); }
  bool stepTwoFinished() const { return stepTwoFinished_; }
  // A set's scene is playing (the tray is away).
  bool choosing() const { return choosing_; }

 private:
  // Jumps to the waiting loop's start and loops it.
  void JumpToWaitingLoop();
  // The last pause point: step 1 ends.
  void EndStepOne();
  void WrongSetShown();
  void RightSetShown();
  engine::Routine EffectLater(float delay, std::string clipName);
  engine::Routine MoveCellInLater();

  engine::Ref<SegmentedVideo> video_;
  engine::RoutineHandle delayed_;
  bool stepOneBegun_ = false;
  VideoPausePoints xray_;
  bool stepTwoBegun_ = false;
  bool stepTwoFinished_ = false;
  bool choosing_ = false;
};

}  // namespace game
