/*
 * Runs the finger demonstrations as endless routines, started by a request or by the idle check in
 * OnFrame. Each request saves its points and state before deciding whether to start, and OnFrame
 * later feeds those saved values back into the same request with isWait true. m_tutorialCor holds
 * the one demonstration that may move the finger, and most requests back off while it runs.
 * StopTutorial ends it, and only its isCheck form also clears the state that drives the replay.
 */
#include "game/treatment/tutorial_mgr.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/wait_helper.h"
#include "game/treatment/show_util.h"

namespace game {

namespace {
// The static is built on first use, so it is ready for whichever component wakes first.
engine::Ref<TutorialMgr>& InstanceRef() {
  static engine::Ref<TutorialMgr> instance;
  return instance;
}
}  // namespace

TutorialMgr* TutorialMgr::Instance() { return InstanceRef().get(); }

void TutorialMgr::OnWake() {
  // A later instance does not take the slot while the first is alive, nor does it move up when the
  // first is destroyed; only one that wakes afterwards can.
  if (!InstanceRef()) InstanceRef() = this;
  m_tutoState = TutorialState::None;
  m_tutorialTime = Now() + 3.f;
}

void TutorialMgr::OnDestroyed() {
  // Only the registered instance clears the slot, so destroying a spare one leaves Instance()
  // working.
  if (InstanceRef().get() == this) InstanceRef().reset();
}

float TutorialMgr::Now() const {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? float(rt->time().time) : 0.f;
}

void TutorialMgr::OnFrame(float dt) {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return;
  // A press at 10 s holds the replay back until after 15 s. It does not stop a demonstration that
  // is already running.
  if (rt->pointer().pressedThisFrame()) m_tutorialTime = Now() + 5.f;
  if (Now() <= m_tutorialTime || demonstrating()) return;
  switch (m_tutoState) {
    case TutorialState::Touch:
      TouchTutorial(startSavePos, true);
      break;
    case TutorialState::Draw:
      DrawTutorial(startSavePos, endSavePos, true);
      break;
    case TutorialState::Rotate:
      StartDemo(CirclingDemo());
      break;
    case TutorialState::Loop:
      LoopDrawTutorial(startSavePos, endSavePos, true);
      break;
    case TutorialState::Source:
      // CustomTuto starts no routine, so demonstrating() stays false and this call repeats every
      // frame once the idle time has passed.
      CustomTuto(true);
      break;
    case TutorialState::Pull:
      PullTutorial(startSavePos, endSavePos, true);
      break;
    case TutorialState::ThreeDrawTutorial:
      ThreeDrawTutorial(true, startSavePos, midSavePos, endSavePos);
      break;
    case TutorialState::None:
    case TutorialState::Check:
      break;
  }
}

// --- Requests ----------------------------------------------------------------

void TutorialMgr::TouchTutorial(glm::vec3 pos, bool isWait) {
  // Returning before anything is saved keeps the running demonstration's points and state intact
  // for its replay.
  if (demonstrating()) return;
  startSavePos = pos;
  m_tutoState = TutorialState::Touch;
  // The state is already stored here, so a request held back by m_isNotFirstGame still plays from
  // the idle timer.
  if (!MayStart(isWait)) return;
  Place(pos);
  StartDemo(TapDemo());
}

void TutorialMgr::DrawTutorial(glm::vec3 start, glm::vec3 end, bool isWait) {
  if (demonstrating()) return;
  startSavePos = start;
  endSavePos = end;
  m_tutoState = TutorialState::Draw;
  if (MayStart(isWait)) StartDemo(SlideDemo(start, end));
}

void TutorialMgr::PullTutorial(glm::vec3 start, glm::vec3 end, bool isWait) {
  if (demonstrating()) return;
  startSavePos = start;
  endSavePos = end;
  m_tutoState = TutorialState::Pull;
  if (MayStart(isWait)) StartDemo(SlideDemo(start, end));
}

void TutorialMgr::LoopDrawTutorial(glm::vec3 start, glm::vec3 end, bool isWait) {
  if (demonstrating()) return;
  startSavePos = start;
  endSavePos = end;
  m_tutoState = TutorialState::Loop;
  // Only the demonstration gets the shift. The saved points stay unshifted, so a replay through
  // OnFrame adds it once again to the originals instead of piling it up.
  const glm::vec3 shift(160, -100, 0);
  if (MayStart(isWait)) StartDemo(BackAndForthDemo(start + shift, end + shift));
}

void TutorialMgr::ThreeDrawTutorial(bool isWait, glm::vec3 start, glm::vec3 mid, glm::vec3 end) {
  if (demonstrating()) return;
  startSavePos = start;
  midSavePos = mid;
  endSavePos = end;
  m_tutoState = TutorialState::ThreeDrawTutorial;
  if (MayStart(isWait)) StartDemo(ThreePointDemo(start, mid, end));
}

void TutorialMgr::MixTutorial(bool isWait) {
  m_tutoState = TutorialState::Rotate;
  if (MayStart(isWait)) StartDemo(CirclingDemo());
}

void TutorialMgr::CustomTuto(bool isWait) {
  m_tutoState = TutorialState::Source;
  if (MayStart(isWait)) SetShown(CustomTutoCanvas, true);
}

// For the point (10, 20, 0) this gives (170, -80, 0) when drawing and (100, 20, 0) otherwise.
glm::vec3 TutorialMgr::FingerCorrection(bool isDraw, glm::vec3 pos) {
  return pos + (isDraw ? glm::vec3(160, -100, 0) : glm::vec3(90, 0, 0));
}

// Without isCheck the state and the idle timer stay as they are, so if the idle time has already
// passed, the next OnFrame may start the same demonstration again.
void TutorialMgr::StopTutorial(bool isCheck) {
  if (isCheck) {
    m_tutoState = TutorialState::None;
    StopRoutine(m_tutorialCor);
    SetShown(Touch, false);
    SetShown(NoneTouch, false);
    rect().SetLocalScale({0.65f, 0.65f, 0.75f});
    startSavePos = glm::vec3(0);
    endSavePos = glm::vec3(0);
  }
  SetShown(CustomTutoCanvas, false);
  if (m_tutorialCor) {
    StopRoutine(m_tutorialCor);
    m_tutorialCor = {};
    SetShown(Touch, false);
    SetShown(NoneTouch, false);
  }
}

// --- Demonstrations ------------------------------------------------------------

void TutorialMgr::StartDemo(engine::Routine demo) {
  // Only one demonstration may move the finger: a forgotten one would run on
  // with nothing left to stop it.
  if (m_tutorialCor) StopRoutine(m_tutorialCor);
  m_tutorialCor = StartRoutine(std::move(demo));
}

// Tweens are killed first, since a slide still running would go on moving the finger away from the
// new position.
void TutorialMgr::Place(glm::vec3 local) {
  engine::KillTweensOf(object());
  rect().SetLocalPosition(local);
}

void TutorialMgr::ShowLifted() { SetShown(NoneTouch, true); }

engine::Routine TutorialMgr::TapDemo() {
  Place(startSavePos);
  ShowLifted();
  while (true) {
    co_await WaitHelper::GetWait(0.25f);
    // Flipping both fingers swaps them only if they start out opposite: ShowLifted shows the
    // lifted one, and the pressed one must be hidden by then.
    for (auto* finger : {NoneTouch.get(), Touch.get()})
      if (finger) finger->SetActive(!finger->activeSelf());
  }
}

engine::Routine TutorialMgr::SlideDemo(glm::vec3 start, glm::vec3 end) {
  Place(start);
  ShowLifted();
  co_await engine::NextFrame{};
  while (true) {
    Place(start);
    co_await WaitHelper::GetWait(0.2f);
    engine::MoveLocalTo(object(), end, 1.f);
    // The slide takes 1 s of this wait, so the finger rests 0.3 s at the end before it jumps back
    // to the start.
    co_await WaitHelper::GetWait(1.3f);
    co_await engine::NextFrame{};
  }
}

engine::Routine TutorialMgr::BackAndForthDemo(glm::vec3 start, glm::vec3 end) {
  ShowLifted();
  co_await engine::NextFrame{};
  while (true) {
    Place(start);
    engine::MoveLocalTo(object(), end, 0.7f);
    co_await WaitHelper::GetWait(0.7f);
    engine::MoveLocalTo(object(), start, 0.7f);
    co_await WaitHelper::GetWait(0.7f);
    co_await engine::NextFrame{};
  }
}

engine::Routine TutorialMgr::ThreePointDemo(glm::vec3 start, glm::vec3 mid, glm::vec3 end) {
  Place(start);
  ShowLifted();
  co_await engine::NextFrame{};
  while (true) {
    Place(start);
    co_await WaitHelper::GetWait(0.2f);
    engine::MoveLocalTo(object(), mid, 1.f);
    // The wait is shorter than the 1 s move, so the move to end begins while the finger is still
    // on its way to mid.
    co_await WaitHelper::GetWait(0.8f);
    engine::MoveLocalTo(object(), end, 0.25f);
    co_await WaitHelper::GetWait(1.f);
    co_await engine::NextFrame{};
  }
}

engine::Routine TutorialMgr::CirclingDemo() {
  Place(glm::vec3(0));
  ShowLifted();
  float angle = 0;
  while (true) {
    // A circle of radius 125 around (97, -51), starting at (222, -51). At 7 radians per second a
    // turn takes about 0.9 s, whatever the frame rate.
    rect().SetLocalPosition({125.f * std::cos(angle) + 97.f, 125.f * std::sin(angle) - 51.f, 0.f});
    engine::Runtime* rt = engine::Runtime::Current();
    angle += 7.f * (rt ? rt->time().deltaTime : 0.f);
    co_await engine::NextFrame{};
  }
}

}  // namespace game

ENGINE_ENUM(game::TutorialState) {
  using S = game::TutorialState;
  type.Value("None", S::None)
      .Value("Touch", S::Touch)
      .Value("Draw", S::Draw)
      .Value("Rotate", S::Rotate)
      .Value("Check", S::Check)
      .Value("Loop", S::Loop)
      .Value("Source", S::Source)
      .Value("Pull", S::Pull)
      .Value("ThreeDrawTutorial", S::ThreeDrawTutorial);
}

// Only the editor fields are registered; the gesture state is filled in by OnWake and the
// requests.
ENGINE_COMPONENT(game::TutorialMgr) {
  type.Field("Touch", &game::TutorialMgr::Touch)
      .Field("NoneTouch", &game::TutorialMgr::NoneTouch)
      .Field("CustomTutoCanvas", &game::TutorialMgr::CustomTutoCanvas)
      .Field("m_isNotFirstGame", &game::TutorialMgr::m_isNotFirstGame);
}
