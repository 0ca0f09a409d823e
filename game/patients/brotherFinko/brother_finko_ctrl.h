#pragma once
// BrotherFinkoCtrl: Brother Finko, a patient of the family hospital, in three
// steps started by the treatment room ("BeginStep" n) and each ended with
// "FinishStep":
//   1. tweezers: seven dirt pieces are picked out of his mouth ("AddGarbage"
//      per piece); a blinking glow (GarbagesCtrl) shows where they are;
//   2. toothbrush: nine bubble spots foam ("ShowBubble" per spot); the last
//      one prepares step 3 behind the "Tooth" loading transition: the rinse
//      video is loaded and prepared, and the step ends;
//   3. rinse: the video loops its first three seconds (from the moment it is
//      prepared, which also closes the loading page) until the rinse tool is
//      taken, then plays to its end ("shining dlingling" 7 s after), and the
//      end of the video ends the step.
// When the controller is deactivated it lets go of the video and its asset.
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/video/video_player.h"
#include "game/treatment/patient_video_loader.h"
#include "game/treatment/patient_base.h"

namespace game {

class BrotherFinkoCtrl : public engine::Named<BrotherFinkoCtrl, PatientBase> {
 public:
  // Seconds of the rinse video looped until the rinse tool is taken.
  static constexpr float kLoopSeconds = 3.f;
  // Seconds from taking the rinse tool to the chime.
  static constexpr float kChimeDelay = 7.f;

  // Content of step 1 (dirt pieces and glows), 2 (toothbrush and bubble
  // spots) and 3 (the video screen).
  engine::Ref<engine::SceneObject> stepOneObj, stepTwoObj, stepThreeObj;
  // Plays the rinse video.
  engine::Ref<engine::VideoPlayer> stepThreeVideoPlayer;
  // Asset key of the rinse video.
  std::string stepThreeVideoName;
  // The tweezers tool.
  engine::Ref<engine::SceneObject> tweezersObj;
  // Dirt pieces left.
  int garbageCount = 7;
  // Bubble spots left.
  int bubbleCount = 9;
  // The loaded rinse video; released when the patient goes away.
  std::shared_ptr<VideoLoad> videoClipHandle;
  // The routine that loops the first three seconds.
  engine::RoutineHandle LoopPlayThreeVideoCor;

  // "AddGarbage": one dirt piece is gone.
  void AddGarbage();
  // "ShowBubble": one bubble spot has foamed.
  void ShowBubble();

  void OnWake() override;
  void OnStart() override;
  void OnDisabled() override;
  void RegisterEventFun() override;
  void StepOne() override;
  void StepTwo() override;
  void StepThree() override;

  // Video notifications.
  void OnVideoPrepared();
  void OnVideoEnd();

 private:
  engine::Routine AfterLastBubble();
  engine::Routine LoadRinseVideo();
  engine::Routine LoopPlayThreeVideo();
  engine::Routine ChimeLater();
  void ListenToPlayer(engine::VideoPlayer* player, bool listen);

  bool loopStarted_ = false;
  bool rinsePlaying_ = false;
  bool rinseFinished_ = false;
};

}  // namespace game
