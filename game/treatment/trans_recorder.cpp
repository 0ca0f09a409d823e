/*
 * Records an object's placement on waking and restores it at once or by tween. Both ways reparent
 * first, because the recorded local values only fit under the recorded parent.
 */
#include "game/treatment/trans_recorder.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"

namespace game {

void TransRecorder::OnWake() { Init(); }

void TransRecorder::Init() {
  engine::UiRect& r = rect();
  startPos = r.position();
  startLocalPos = r.localPosition();
  startScale = r.localScale();
  startRotation = r.localRotation();
  startLayer = object()->parent();
  hadParent_ = object()->parent() != nullptr;
}

void TransRecorder::Reparent() {
  engine::SceneObject* parent = startLayer.get();
  // Tells an object recorded without a parent, which goes back to having none, from one whose
  // parent is gone.
  if (hadParent_ && !parent) return;
  if (object()->parent() != parent) object()->SetParent(parent, true);
}

void TransRecorder::Reset() {
  Reparent();
  engine::MoveLocalTo(object(), startLocalPos, 0.5f);
  engine::ScaleTo(object(), startScale, 0.5f);
  rect().SetRotation(startRotation);
}

void TransRecorder::ResetImmediately() {
  Reparent();
  engine::UiRect& r = rect();
  r.SetPosition(startPos);
  // Set after the world position, so the local one decides.
  r.SetLocalPosition(startLocalPos);
  r.SetLocalScale(startScale);
  r.SetRotation(startRotation);
}

}  // namespace game

ENGINE_COMPONENT(game::TransRecorder) {}
