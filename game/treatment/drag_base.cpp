/*
 * Moves a scene object along with the pointer, frame by frame, and scales it while pressed.
 * OnStart must run first: it records the scales, the area bounds and the anchor that later steps
 * read. Drag begin turns those bounds into a range for the pointer, and until drag end OnFrame has
 * Draging add the pointer's step since lastMousePos to the object's position.
 */
#include "game/treatment/drag_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/content_bus_names.h"
#include "game/treatment/drag.h"

namespace game {

glm::vec3 DragBase::PointerWorld() const {
  engine::Runtime* rt = engine::Runtime::Current();
  glm::vec2 screen = rt ? rt->pointer().position() : glm::vec2(0);
  if (engine::Camera* cam = engine::Camera::Main()) return cam->ScreenToWorld(screen);
  return {screen, 0.f};
}

glm::vec3 DragBase::PointerAtOwnDepth() const {
  glm::vec3 p = PointerWorld();
  p.z = rect().position().z;
  return p;
}

void DragBase::OnStart() {
  startScale = rect().localScale();
  endScale = startScale * 1.05f;
  rectTransform = object();
  dragArea = CurrentDragArea();
  MeasureDragArea(dragArea.get(), dragAreaFourCornors, left, right, top, bottom);
  anchor = engine::SceneObject::Create("anchor", object());
}

void DragBase::OnPointerPress(const engine::PointerEvent&) {
  // Without this, a press during the release tween would leave two tweens pulling the scale in
  // opposite directions.
  engine::KillTweensOf(object());
  if (isScale) engine::ScaleTo(object(), endScale, 0.5f);
}

void DragBase::OnPointerRelease(const engine::PointerEvent&) {
  engine::KillTweensOf(object());
  if (isScale) engine::ScaleTo(object(), startScale, 0.5f);
}

void DragBase::OnDragBegin(const engine::PointerEvent&) {
  engine::Log::Info("Begin Drag");
  isDragging = true;
  lastMousePos = PointerAtOwnDepth();
  if (engine::SceneObject* a = anchor.get()) a->rect().SetPosition(lastMousePos);
  glm::vec4 e = RectExtremes(rect());
  // Each limit is an area edge shifted by the distance from the object's edge to the pointer. With
  // left = -10, the pointer at 3 and the object's min x at 1, left_r is -8: there the object has
  // moved 11 left and its edge is at -10.
  left_r = left + lastMousePos.x - e.x;
  right_r = right + lastMousePos.x - e.y;
  top_r = top + lastMousePos.y - e.w;
  bottom_r = bottom + lastMousePos.y - e.z;
  RunEvt(beginEvt);
}

void DragBase::OnFrame(float) {
  if (canDrag && isDragging) Draging();
}

void DragBase::Draging() {
  glm::vec3 p = PointerAtOwnDepth();
  // Without a drag area the ranges are empty (+inf..-inf): nothing bounds the object then.
  bool bounded = dragArea.alive();
  float dx = p.x - lastMousePos.x;
  float dy = p.y - lastMousePos.y;
  if (bounded && (p.x < left_r || p.x > right_r)) dx = 0;
  if (bounded && (p.y < bottom_r || p.y > top_r)) dy = 0;
  // The anchor is a child and moves with the object, so this is the pointer's distance from the
  // grab point. With yLimit 5, a pointer 8 above it causes no vertical motion until it is back
  // within 5.
  if (engine::SceneObject* a = anchor.get(); a && std::abs(p.y - a->rect().position().y) > yLimit) dy = 0;

  engine::UiRect& r = rect();
  glm::vec3 pos = r.position() + glm::vec3(dx, dy, 0.f);
  if (bounded) {
    if (pos.x > right) pos.x = right;
    if (pos.x < left) pos.x = left;
    if (pos.y > top) pos.y = top;
    if (pos.y < bottom) pos.y = bottom;
  }
  r.SetPosition(pos);
  // Stored even when dx or dy was zeroed, so motion made out of range is dropped, not made up
  // later.
  lastMousePos = p;
}

void DragBase::OnDragEnd(const engine::PointerEvent&) {
  engine::Log::Info("End Drag");
  isDragging = false;
  lastMousePos = PointerAtOwnDepth();
  RunEvt(endEvt);
}

void DragBase::RunEvt(const EvtPack& pack) { RunEvtPack(pack, EvtPackSound::Voice); }

}  // namespace game

ENGINE_COMPONENT(game::DragBase) {
  type.Field("isScale", &game::DragBase::isScale)
      .Field("canDrag", &game::DragBase::canDrag)
      .Field("beginEvt", &game::DragBase::beginEvt)
      .Field("endEvt", &game::DragBase::endEvt)
      .Field("yLimit", &game::DragBase::yLimit)
      .Field("clampValue", &game::DragBase::clampValue);
}

DENTIST_CONTENT_BUS_NAMES(game::DragBase, [](const game::DragBase& d, game::ContentBusNames& n) {
  n.Sends(d.beginEvt.msg);
  n.Sends(d.endEvt.msg);
});
