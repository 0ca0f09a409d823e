#pragma once
// TutorialMgr: the finger sprite that demonstrates a gesture (tap, slide,
// back-and-forth slide, three-point slide, circling) once the screen has been
// idle for a while, and hides when told to stop. It sits on the finger object;
// the first one created is reachable through Instance().
//
//   TutorialMgr::Instance()->DrawTutorial(start, end, false);
//   ...
//   if (auto* t = TutorialMgr::Instance()) t->StopTutorial(true);
//
// A request stores its gesture and state; the demonstration starts at once
// unless `m_isNotFirstGame` is set, in which case only the idle timer starts
// it. Once a state is stored the idle timer replays it whenever the screen has
// been idle (3 s after creation, 5 s after the last press) and no
// demonstration runs, until StopTutorial(true) clears it. Demonstrations are
// routines of this component and run until stopped.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace game {

enum class TutorialState {
  None = 0,
  Touch = 1,
  Draw = 2,
  Rotate = 3,
  Check = 4,
  Loop = 5,
  Source = 6,
  Pull = 7,
  ThreeDrawTutorial = 8,
};

class TutorialMgr : public engine::Named<TutorialMgr> {
 public:
  // The first instance created (nullptr when none, or once it is destroyed).
  static TutorialMgr* Instance();

  // --- Editor fields ---------------------------------------------------
  engine::Ref<engine::SceneObject> Touch;      // finger pressing
  engine::Ref<engine::SceneObject> NoneTouch;  // finger lifted
  // A ready-made tutorial canvas shown for the Source state; may be none.
  engine::Ref<engine::SceneObject> CustomTutoCanvas;
  // false: a request starts at once; true: it only starts after idle time.
  bool m_isNotFirstGame = false;

  // --- State -----------------------------------------------------------
  float m_tutorialTime = 0;  // game time after which an idle replay may start
  TutorialState m_tutoState = TutorialState::None;
  glm::vec3 startSavePos{0}, midSavePos{0}, endSavePos{0};  // local gesture points
  engine::RoutineHandle m_tutorialCor;                      // the demonstration, or none

  // --- Requests (isWait: the request comes from the idle timer) ---------
  void TouchTutorial(glm::vec3 pos, bool isWait);
  void DrawTutorial(glm::vec3 start, glm::vec3 end, bool isWait);
  void PullTutorial(glm::vec3 start, glm::vec3 end, bool isWait);
  // Saves the points as given; the finger slides between them shifted by (160, -100).
  void LoopDrawTutorial(glm::vec3 start, glm::vec3 end, bool isWait);
  void ThreeDrawTutorial(bool isWait, glm::vec3 start, glm::vec3 mid, glm::vec3 end);
  // Circling. Not refused while another demonstration runs: that one is
  // stopped first, so a single demonstration ever moves the finger.
  void MixTutorial(bool isWait);
  void CustomTuto(bool isWait);
  void CheckTouchTutorial() {}
  // Where the finger sprite should stand for a point: its tip is off its pivot.
  static glm::vec3 FingerCorrection(bool isDraw, glm::vec3 pos);
  // Stops the demonstration and hides the finger. With `isCheck`, also
  // forgets the stored tutorial, so nothing replays.
  void StopTutorial(bool isCheck);

  // True while a demonstration routine is running.
  bool demonstrating() const { return m_tutorialCor.running(); }

  void OnWake() override;
  void OnFrame(float dt) override;
  void OnDestroyed() override;

 private:
  bool MayStart(bool isWait) const { return !m_isNotFirstGame || isWait; }
  void StartDemo(engine::Routine demo);
  void Place(glm::vec3 local);
  void ShowLifted();
  float Now() const;

  engine::Routine TapDemo();
  engine::Routine SlideDemo(glm::vec3 start, glm::vec3 end);
  engine::Routine BackAndForthDemo(glm::vec3 start, glm::vec3 end);
  engine::Routine ThreePointDemo(glm::vec3 start, glm::vec3 mid, glm::vec3 end);
  engine::Routine CirclingDemo();
};

}  // namespace game
