/*
 * Extends the drag tool with goal colliders and a press effect. Pointer events and the frame step
 * share the dragging flag: a move or a press on the right collider sets it, and a release or the
 * end of the drag clears it. While it is set, touching a guide collider sends that guide's success
 * message.
 */
#include "game/treatment/sandwich_move_and_drag.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/treatment/hit2d.h"
#include "game/treatment/tutorial_mgr.h"

namespace game {

namespace {
void StopTutorial(bool isCheck) {
  if (TutorialMgr* tutorial = TutorialMgr::Instance()) tutorial->StopTutorial(isCheck);
}
}  // namespace

void SandwichMoveAndDrag::OnFrame(float dt) {
  Drag::OnFrame(dt);
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return;
  const engine::Pointer& pointer = rt->pointer();
  if (pointer.pressedThisFrame()) {
    StopTutorial(false);
    // If a drag is already under way at the press, the current position becomes the start
    // position; otherwise the press has to hit "medicinebefore" to begin one.
    if (isDragging) {
      startPosition = rect().position();
    } else {
      for (engine::Collider* c : Hit2d::GetHitColliders())
        if (c->object()->name() == "medicinebefore") isDragging = true;
    }
  }
  if (isDragging) {
    static const char* const kGoals[3][2] = {{"feather1guide1", "FeatherSuccess1"},
                                             {"feather2guide2", "FeatherSuccess2"},
                                             {"feather3guide3", "FeatherSuccess3"}};
    // The test runs on each dragging frame, so resting on "feather2guide2" sends "FeatherSuccess2"
    // again and again; receivers must accept repeats. The guides may be touched in any order.
    for (engine::Collider* c : Hit2d::GetHitColliders()) {
      const std::string& name = c->object()->name();
      for (const auto& goal : kGoals)
        if (name == goal[0]) Msg::Send(goal[1]);
    }
  }
  // Cleared after the goal test, so the frame of the release can still reach a goal.
  if (pointer.releasedThisFrame()) isDragging = false;
}

void SandwichMoveAndDrag::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  // A move sets the flag even when the press did not hit the starting collider.
  isDragging = true;
  StopTutorial(true);
}

void SandwichMoveAndDrag::OnDragEnd(const engine::PointerEvent& e) {
  Drag::OnDragEnd(e);
  isDragging = false;
}

void SandwichMoveAndDrag::OnPointerPress(const engine::PointerEvent& e) {
  Drag::OnPointerPress(e);
  // Sent ahead of the scale check, so it goes out on a press whether or not the press effect is
  // enabled.
  Msg::Send("TouchTowel");
  if (!isDragScale) return;
  if (engine::SceneObject* light = lightObj.get()) light->SetActive(true);
  engine::ScaleTo(object(), scaleValue, 0.1f);
}

void SandwichMoveAndDrag::OnPointerRelease(const engine::PointerEvent& e) {
  Drag::OnPointerRelease(e);
  if (!isDragScale) return;
  if (engine::SceneObject* light = lightObj.get()) light->SetActive(false);
  // The object returns to the configured startValue, not to the scale it had when pressed, so that
  // field has to match its resting scale.
  engine::ScaleTo(object(), startValue, 0.1f);
}

}  // namespace game

ENGINE_COMPONENT(game::SandwichMoveAndDrag) {
  using T = game::SandwichMoveAndDrag;
  type.Base<game::Drag>()
      .Field("minPosition", &T::minPosition)
      .Field("maxPosition", &T::maxPosition)
      .Field("isDragScale", &T::isDragScale)
      .Field("scaleValue", &T::scaleValue)
      .Field("startValue", &T::startValue)
      .Field("lightObj", &T::lightObj)
      .Field("isLimit", &T::isLimit)
      .Field("limitY", &T::limitY);
}
