#pragma once
// SealPatientCtrl: the seal of the animal hospital (its lines are the
// "walrus_..." ones), whose broken tusks are treated in three steps started
// by the treatment room ("BeginStep" n), each ended by exactly one
// "FinishStep". The treatment is one video played in segments, with the
// forceps kit in between:
//   1. x-ray: the video plays to the first pause point, a button waits for a
//      tap ("Pause"; the bones blink twice), the video plays on to the last
//      pause point, which ends the step and loops 12-12.5 s.
//   2. extraction: the video is hidden; the two broken tusks are pulled with
//      the forceps into the bowl, whose "ToothExtraction" ends the step.
//   3. new tusks: the tray offers "cell1" (new tusks, right: 31.02-39.5 s,
//      then the video plays on and the step ends) and "cell2" (ice cream,
//      wrong: 20.6-28.2 s, then "MoveCellIn" offers the choice again).
// Video time table: opening loop 0-1.07 s until the x-ray tool is taken (a
// tool taken early, even before the video has loaded, plays on from
// wherever the video is); the extraction waits hidden at 20.6 s.
#include <glm/glm.hpp>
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

class SealPatientCtrl : public engine::Named<SealPatientCtrl, PatientBase> {
 public:
  // The video's time table, in seconds.
  static constexpr float kOpeningLoopEnd = 1.07f;
  static constexpr float kWaitLoopFrom = 12.f, kWaitLoopTo = 12.5f;
  static constexpr float kExtractionTime = 20.6f;
  static constexpr float kIceCreamFrom = 20.6f, kIceCreamTo = 28.2f;
  static constexpr float kNewTusksFrom = 31.02f, kNewTusksTo = 39.5f;
  // The bone cue after a tap: "bone blink" after 2.9 s, again 0.8 s later.
  static constexpr float kBoneBlinkDelay = 2.9f, kBoneBlinkGap = 0.8f;
  static constexpr float kQuestionDelay = 3.f;
  static constexpr float kChewDelay = 2.f;
  static constexpr float kTusksAgainDelay = 2.2f, kLaughDelay = 4.4f;
  static constexpr float kStepTwoZoom = 1.4f;

  engine::Ref<engine::VideoPlayer> videoPlayer;
  std::string videoName;
  engine::Ref<HandTip> handTip;
  std::vector<float> step1PauseTimeList;
  // The buttons shown at the pause points; each raises "Pause".
  std::vector<engine::Ref<engine::SceneObject>> step1BtnList;
  int countPauseNum = 0;
  engine::Ref<engine::SceneObject> stepTwoObj;
  bool toothEnd = false;
  glm::vec3 boxStarPos{0};
  engine::Ref<engine::SceneObject> dentalForceps, dentalForcepsPos;
  engine::Ref<engine::SceneObject> box_dentalForceps, box_dentalForcepsPos;
  float step2MoveTime = 0.6f;

  void OnStart() override;
  void OnDisabled() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;
  void SelectStep3Item(std::shared_ptr<engine::Sprite> sprite) override;

  // At pause point n of step 1 (not the last): shows its button; the x-ray waits for the tap.
  bool OnPausePoint(int n);
  // "Pause": the x-ray button was tapped.
  void Pause();
  // "ToothExtraction": both tusks are in the bowl.
  void ToothExtraction();

  // The treatment video (owned by the patient's object).
  SegmentedVideo* video() const { return video_.get(); }
  // A step-1 button is showing and waits for its tap.
  bool waitingForTap() const { return xray_.waiting(); }
  // A chosen item's scene is playing (the choice isn't offered meanwhile).
  bool choosing() const { return choosing_; }
  // Shows (opacity 1) or hides (opacity 0) the video's picture.
  void SetVideoShown(bool shown);

 private:
  // The last pause point: step 1 ends.
  void EndStepOne();
  void WrongChoiceShown();
  void RightChoiceShown();
  engine::Routine BoneBlink();
  engine::Routine ExtractionSetUp();
  engine::Routine ExtractionDone();
  engine::Routine ChewLater();
  engine::Routine RightChoiceLines();

  engine::Ref<SegmentedVideo> video_;
  engine::RoutineHandle question_;
  VideoPausePoints xray_;
  bool stepOneBegun_ = false;
  bool stepTwoBegun_ = false;
  bool stepThreeBegun_ = false, stepThreeFinished_ = false, choosing_ = false;
};

}  // namespace game
