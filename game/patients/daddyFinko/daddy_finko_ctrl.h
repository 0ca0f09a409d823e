#pragma once
// DaddyFinkoCtrl: Daddy Finko, a patient of the family hospital, in three
// steps started by the treatment room ("BeginStep" n), each ended by exactly
// one "FinishStep":
//   1. x-ray: the x-ray video plays in segments between the pause points of
//      stepOnePauseTimeList. At the first it loops its first 0.7 s until the
//      tool is taken; at each further one a button waits for a tap
//      ("Pause"); the last one ends the step. A tool taken early (before the
//      first pause point, even before the video has loaded) starts the
//      segments from wherever the video is.
//   2. extraction: two decayed teeth pulled with the forceps kit
//      (game/treatment/forceps_kit.h); the box's "ToothExtraction" ends the step.
//   3. new tooth: a tray of three teeth; the Finko tooth ends the step, a
//      wrong one is tried in the mouth, shakes, blinks red and vanishes.
// "FinishStepOne" (asset configured) ends step 1 at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/patient_base.h"
#include "game/treatment/segmented_video.h"

namespace game {

// A wrong tooth on the tray.
class ToothCtrl : public engine::Named<ToothCtrl> {
 public:
  std::shared_ptr<engine::Sprite> redSprite;
  engine::Ref<engine::Image> img;
};

class DaddyFinkoCtrl : public engine::Named<DaddyFinkoCtrl, PatientBase> {
 public:
  static constexpr float kIntroLoopSeconds = 0.7f;
  static constexpr float kChimeDelay = 5.f;
  static constexpr float kChimeGap = 0.7f;
  static constexpr float kShakeTime = 2.f;
  static constexpr float kBlinkHalf = 0.5f;

  engine::Ref<engine::SceneObject> stepOneObj, stepTwoObj, stepThreeObj;
  engine::Ref<engine::VideoPlayer> stepOneVideoPlayer;
  int pauseIndex = 0;
  int countPauseNum = 0;
  std::vector<float> stepOnePauseTimeList;
  std::vector<engine::Ref<engine::SceneObject>> step1BtnList;
  std::string stepOneVideoName;
  engine::Ref<HandTip> handTip;
  engine::Ref<engine::SceneObject> finkoToothTrs, humanToothTrs, squareToothTrs;
  engine::Ref<ToothCtrl> humanToothBtn, squareToothBtn;
  engine::Ref<engine::SceneObject> trayTrs, trayEnterPos, trayExitPos;
  engine::Ref<engine::SceneObject> starObjs;
  engine::Ref<engine::Image> guideTip1, guideTip2;
  glm::vec3 boxStarPos{0};
  engine::Ref<engine::SceneObject> dentalForceps, dentalForcepsPos;
  engine::Ref<engine::SceneObject> box_dentalForceps, box_dentalForcepsPos;
  float step2MoveTime = 0.5f;

  void OnStart() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;

  // At pause point n of the x-ray (not the last): the first ends the intro,
  // each later one shows its button and waits for the tap (true).
  bool OnPausePoint(int n);
  void Pause();
  void FinishStepOne();
  void ToothExtractionDone();
  void FinkoToothClick();
  void HumanToothClick() { WrongTooth(humanToothTrs, humanToothBtn); }
  void SquareToothClick() { WrongTooth(squareToothTrs, squareToothBtn); }

  // Step 1 has sent its "FinishStep".
  bool stepOneFinished() const { return xray_.finished(); }
  // A step-1 button is showing and waits for its tap.
  bool waitingForTap() const { return xray_.waiting(); }

 private:
  engine::Routine BoneChime();
  engine::Routine GlowGuideLater();
  engine::Routine GuideBlink();
  engine::Routine RightToothLater();
  engine::Routine WrongToothRoutine(engine::Ref<engine::SceneObject> inMouth, engine::Ref<ToothCtrl> onTray);
  void WrongTooth(engine::Ref<engine::SceneObject> inMouth, engine::Ref<ToothCtrl> onTray);
  // The last pause point, or "FinishStepOne": step 1 ends.
  void EndStepOne();

  // The x-ray video, loaded and played segment by segment (and let go of
  // when the patient goes away).
  engine::Ref<SegmentedVideo> video_;
  VideoPausePoints xray_;
  bool toolTaken_ = false;
  bool stepTwoFinished_ = false;
  bool stepThreeFinished_ = false;
};

}  // namespace game
