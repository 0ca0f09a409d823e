/*
 * Animates two jaws and tracks whether they are open, closed or moving, on top of the Drag
 * behaviour that each handler also calls. Presses may start a short snapping demonstration, which
 * ClampRoutine stops before it moves the jaws itself. Delayed calls run as routines listed in
 * invokes_, so that they can be cancelled together; ClampRoutine uses one to call Show once the
 * jaws have closed. The clamp and open routines do not check the state themselves, so callers must
 * do so before starting them.
 */
#include "game/treatment/tweezers_ctrl_base.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"

namespace game {

namespace {
// The clamp's effect, played from the patient's effect folder: every patient
// that uses tweezers has it there.
constexpr const char* kDirtyOnTweezer = "dirty on tweezer";

// Position and angle share one duration and a linear ease, so they arrive together. A missing jaw
// is skipped.
void MoveJaw(const engine::Ref<engine::SceneObject>& jaw, glm::vec3 pos, glm::vec3 degrees, float seconds) {
  engine::SceneObject* o = jaw.get();
  if (!o) return;
  engine::MoveLocalTo(o, pos, seconds).UseEase(engine::Ease::Linear);
  engine::RotateLocalTo(o, degrees, seconds).UseEase(engine::Ease::Linear);
}
}  // namespace

void TweezersCtrlBase::OnStart() {
  Drag::OnStart();
  tweezersState = TweezersState::Open;
  checkMouseUpPos = false;
  rectTransform = object();
}

void TweezersCtrlBase::OnPointerPress(const engine::PointerEvent& e) {
  Drag::OnPointerPress(e);
  Msg::Send("TweezersPointerDown");
  // This asks for an empty handle, not for a stopped routine, which is why a handle left behind by
  // ClampRoutine blocks further demonstrations.
  if (tweezersState == TweezersState::Open && !guideRoutine) guideRoutine = StartRoutine(SnapDemonstration());
  checkMouseUpPos = false;
  Msg::Send("TweezerHideGuide");
}

void TweezersCtrlBase::OnPointerRelease(const engine::PointerEvent& e) {
  Drag::OnPointerRelease(e);
  checkMouseUpPos = true;
}

void TweezersCtrlBase::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  Msg::Send("TweezerHideGuide");
}

void TweezersCtrlBase::OnFrame(float dt) {
  UpdateFunction();
  Drag::OnFrame(dt);
}

void TweezersCtrlBase::CloseJaws() {
  MoveJaw(downTra, downClampPos, downClampZ, cellAniTime);
  MoveJaw(upTra, upClampPos, upClampZ, cellAniTime);
}

void TweezersCtrlBase::OpenJaws() {
  MoveJaw(downTra, downOpenPos, glm::vec3(0), cellAniTime);
  MoveJaw(upTra, upOpenPos, glm::vec3(0), cellAniTime);
}

// Two rounds of closing and opening take about 0.4 s at the default cellAniTime of 0.1.
engine::Routine TweezersCtrlBase::SnapDemonstration() {
  for (int i = 0; i < 2; ++i) {
    CloseJaws();
    co_await WaitHelper::GetWait(cellAniTime);
    OpenJaws();
    co_await WaitHelper::GetWait(cellAniTime);
  }
  // Emptied only on a full run, which lets the next press demonstrate again.
  guideRoutine = {};
}

engine::Routine TweezersCtrlBase::ClampRoutine() {
  if (guideRoutine.running()) StopRoutine(guideRoutine);
  tweezersState = TweezersState::PlayAnimation;
  engine::RotateLocalTo(object(), glm::vec3(0), 0.2f);
  co_await WaitHelper::GetWait(0.2f);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(kDirtyOnTweezer, false, 1.f);
  CloseJaws();
  // At the default 0.1 s, Show comes 0.15 s after the jaws start closing, just after they meet.
  // The state turns to Clamp right away, before that.
  Invoke([this] { Show(); }, cellAniTime + 0.05f);
  tweezersState = TweezersState::Clamp;
  co_await engine::NextFrame{};
}

engine::Routine TweezersCtrlBase::OpenRoutine() {
  tweezersState = TweezersState::PlayAnimation;
  engine::RotateLocalTo(object(), selfClampZ, 0.3f);
  co_await WaitHelper::GetWait(0.3f);
  OpenJaws();
  co_await WaitHelper::GetWait(cellAniTime);
  // Unlike Clamp, Open is set only after the jaws have finished moving, so a new clamp cannot
  // begin halfway.
  tweezersState = TweezersState::Open;
  co_await engine::NextFrame{};
}

void TweezersCtrlBase::Show() { CancelInvoke(); }
// Hiding before a delayed Show is due cancels that Show as well.
void TweezersCtrlBase::Hide() { CancelInvoke(); }

void TweezersCtrlBase::Invoke(std::function<void()> fn, float seconds) {
  uint64_t token = nextToken_++;
  engine::RoutineHandle h = StartRoutine(DelayedCall(std::move(fn), seconds, token));
  // A routine that has already ended has removed its token, so listing it now would leave an entry
  // that nothing clears but CancelInvoke.
  if (h.running()) invokes_.push_back({token, h});
}

void TweezersCtrlBase::CancelInvoke() {
  std::vector<PendingInvoke> pending;
  // The list is emptied before any routine is stopped, so the loop walks a private copy that no
  // other call can change.
  pending.swap(invokes_);
  for (const PendingInvoke& p : pending) StopRoutine(p.routine);
}

// The function is taken by value so that it lives in the routine across the wait; a reference
// could outlive the caller's object.
engine::Routine TweezersCtrlBase::DelayedCall(std::function<void()> fn, float seconds, uint64_t token) {
  co_await WaitHelper::GetWait(seconds);
  // No longer pending once due, so a call that cancels the others (Show,
  // Hide) leaves the running one alone.
  std::erase_if(invokes_, [token](const PendingInvoke& p) { return p.token == token; });
  fn();
}

}  // namespace game

ENGINE_ENUM(game::TweezersState) {
  type.Value("Open", game::TweezersState::Open)
      .Value("Clamp", game::TweezersState::Clamp)
      .Value("PlayAnimation", game::TweezersState::PlayAnimation);
}

ENGINE_COMPONENT(game::TweezersCtrlBase) {
  using T = game::TweezersCtrlBase;
  // tweezersState and checkMouseUpPos are registered too, but OnStart resets both, so values
  // loaded before it do not last.
  type.Base<game::Drag>()
      .Field("downTra", &T::downTra)
      .Field("upTra", &T::upTra)
      .Field("downOpenPos", &T::downOpenPos)
      .Field("upOpenPos", &T::upOpenPos)
      .Field("downClampPos", &T::downClampPos)
      .Field("upClampPos", &T::upClampPos)
      .Field("selfClampZ", &T::selfClampZ)
      .Field("downClampZ", &T::downClampZ)
      .Field("upClampZ", &T::upClampZ)
      .Field("cellAniTime", &T::cellAniTime)
      .Field("tweezersState", &T::tweezersState)
      .Field("checkMouseUpPos", &T::checkMouseUpPos)
      .Field("fx", &T::fx)
      .Field("centerPos", &T::centerPos);
}
