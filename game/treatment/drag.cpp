/*
 * Makes an object follow the pointer while it is held. A press records the grip point and sets
 * refreshPos; frames then move the object, once a short delay has passed or the finger has moved
 * far enough, and push it back inside the drag area. A release stops the following and, outside a
 * cooldown, resets the object and runs the end events. OnStart has to come first: it records the
 * scale, creates the anchor child and measures the area, which is not measured again here.
 */
#include "game/treatment/drag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/content_bus_names.h"
#include "game/base/drag_area.h"
#include "game/base/msg.h"

namespace game {

engine::SceneObject* CurrentDragArea() {
  engine::UiRect* area = DragArea::Get();
  return area ? &area->object() : nullptr;
}

void MeasureDragArea(engine::SceneObject* area, std::array<glm::vec3, 4>& corners, float& left, float& right,
                     float& top, float& bottom) {
  // Without an area the outputs keep their values; LimitRect does not use them then.
  if (!area) return;
  corners = area->rect().WorldCorners();
  glm::vec4 e = RectExtremes(area->rect());
  left = e.x;
  right = e.y;
  bottom = e.z;
  top = e.w;
}

// Returns (min x, max x, min y, max y) in world units. All four corners are compared, so a turned
// rectangle yields its bounding box: a square of side 2 turned by 45 degrees reaches about 1.41 to
// each side of its centre.
glm::vec4 RectExtremes(const engine::UiRect& rect) {
  std::array<glm::vec3, 4> c = rect.WorldCorners();
  glm::vec4 e(c[0].x, c[0].x, c[0].y, c[0].y);
  for (const glm::vec3& p : c) {
    e.x = std::min(e.x, p.x);
    e.y = std::max(e.y, p.x);
    e.z = std::min(e.z, p.y);
    e.w = std::max(e.w, p.y);
  }
  return e;
}

engine::Camera* Drag::Cam() {
  // Looked up when first needed and again if the reference has become empty; a camera set in the
  // editor is kept.
  if (!mainCam) mainCam = engine::Camera::Main();
  return mainCam.get();
}

glm::vec3 Drag::PointerWorld() {
  engine::Runtime* rt = engine::Runtime::Current();
  glm::vec2 screen = rt ? rt->pointer().position() : glm::vec2(0);
  if (engine::Camera* cam = Cam()) return cam->ScreenToWorld(screen);
  // Without a camera, screen pixels are used as world coordinates.
  return {screen, 0.f};
}

void Drag::OnStart() {
  engine::UiRect& r = rect();
  startPos = r.localPosition();
  // Press and release both scale from this recorded value, not from the current one, so quick
  // presses do not add up.
  startScale = r.localScale();
  if (!transRecorder) {
    transRecorder = object()->Get<TransRecorder>();
    if (!transRecorder) transRecorder = object()->Add<TransRecorder>();
  }
  engine::SceneObject* a = engine::SceneObject::Create("anchor", object());
  a->rect().SetLocalPosition(glm::vec3(0));
  anchorObj = a;
  rectTransform = object();
  dragArea = CurrentDragArea();
  MeasureDragArea(dragArea.get(), dragAreaFourCornors, left, right, top, bottom);
}

void Drag::OnPointerPress(const engine::PointerEvent&) {
  if (HandTip* t = tip.get()) t->Hide();
  if (isHoldRotation) engine::RotateLocalTo(object(), glm::vec3(0, 0, float(rotationAngle)), 1.f);
  if (isScale) engine::ScaleTo(object(), startScale * touchScale, 0.1f);
  TouchBegan();
}

void Drag::TouchBegan() {
  refreshPos = true;
  startRefreshPos = kHoldDelay;
  engine::Runtime* rt = engine::Runtime::Current();
  moveStart = rt ? rt->pointer().position() : glm::vec2(0);
  maxXOffset = 0;
  if (engine::SceneObject* a = anchorObj.get()) {
    // Placing the child in world space and reading its local position back turns the grip point
    // into the tool's own space, where it stays valid while the tool moves, turns or scales.
    a->rect().SetPosition(PointerWorld());
    anchor = glm::vec2(a->rect().localPosition());
  }
  RunEvt(beginEvt);
}

void Drag::OnDragMove(const engine::PointerEvent& e) {
  Msg::Send("TweezerHideGuide");
  // The farthest distance from the press so far, over both axes; moving the finger back does not
  // lower it.
  maxXOffset = std::max(maxXOffset, glm::length(e.position - moveStart));
}

void Drag::OnFrame(float dt) {
  if (refreshPos) {
    if (startRefreshPos > 0) {
      startRefreshPos -= dt;
      // Moving far enough ends the delay early, and the tool follows in this same frame.
      if (maxXOffset > kHoldMovePixels) {
        startRefreshPos = 0;
        RefreshPos();
      }
    } else {
      RefreshPos();
    }
  }
  if (touchend_cd > 0) touchend_cd -= dt;
}

void Drag::RefreshPos() {
  engine::Runtime* rt = engine::Runtime::Current();
  float dt = rt ? rt->time().deltaTime : 0.f;
  engine::UiRect& r = rect();
  glm::vec3 p = PointerWorld();
  glm::vec3 own = r.position();
  // restrict_x holds x and wins when both flags are set. On the free axis the tool's position goes
  // straight to the pointer, without the grip point or any easing.
  if (restrict_x) {
    r.SetPosition({own.x, p.y, 0.f});
  } else if (restrict_y) {
    r.SetPosition({p.x, own.y, 0.f});
  } else {
    glm::vec3 grab = r.TransformPoint(glm::vec3(anchor, 0.f));
    // The gap from the grip point to the pointer is closed by a share of dt * dragSpeed per frame.
    // For an unturned tool with a gap of 100, dt 0.02 and dragSpeed 10, the step is 20 and leaves
    // 80. Beyond kJumpDistance the tool's own position, not its grip point, is put on the pointer.
    glm::vec2 d = glm::vec2(p) - glm::vec2(grab);
    if (glm::length(d) <= kJumpDistance) {
      // A step along the tool's own axes, as a translation in local space.
      r.SetPosition(own + r.TransformDirection(glm::vec3(d * dt * dragSpeed, 0.f)));
    } else {
      r.SetPosition({p.x, p.y, 0.f});
    }
  }
  LimitRect();
}

void Drag::LimitRect() {
  if (!dragArea) return;
  engine::UiRect& r = rect();
  glm::vec4 e = RectExtremes(r);
  float dx = 0, dy = 0;
  // At most one side per axis is corrected, left and bottom being tested first. With the area's
  // left edge at -5 and the tool reaching -7, dx is 2; a tool exactly on the edge gets 0.
  if (e.x <= left)
    dx = left - e.x;
  else if (e.y >= right)
    dx = right - e.y;
  if (e.z <= bottom)
    dy = bottom - e.z;
  else if (e.w >= top)
    dy = top - e.w;
  if (dx != 0 || dy != 0) r.SetPosition(r.position() + glm::vec3(dx, dy, 0.f));
}

void Drag::OnPointerRelease(const engine::PointerEvent&) {
  if (isHoldRotation) engine::RotateLocalTo(object(), glm::vec3(0), 0.5f);
  if (isScale) engine::ScaleTo(object(), startScale, 0.1f);
  TouchEnd();
}

void Drag::TouchEnd() {
  refreshPos = false;
  startRefreshPos = 0.5f;
  // A release within the cooldown still ends the following, but neither resets the tool nor runs
  // endEvt. The cooldown runs down in OnFrame.
  if (touchend_cd > 0) return;
  touchend_cd = kReleaseCooldown;
  // Comes before the end events, so they run after the reset has been asked for.
  if (resetPos && transRecorder) transRecorder->Reset();
  RunEvt(endEvt);
}

// Goes to the position recorded in OnStart, whereas ResetPos uses the one held by the recorder.
engine::Tween* Drag::GoStartPos() { return &engine::MoveLocalTo(object(), startPos, 0.5f); }

void Drag::ResetPosAndArea() {
  if (TransRecorder* t = transRecorder.get()) t->Reset();
}

engine::Tween* Drag::ResetPos() {
  TransRecorder* t = transRecorder.get();
  // Callers must be ready for a null tween when there is no recorder.
  if (!t) return nullptr;
  glm::vec3 home = t->startLocalPos;
  float distance = glm::length(glm::vec2(rect().localPosition()) - glm::vec2(home));
  // The time grows with the distance: 500 units take 0.6 s. Below about 167 units it stays at 0.2
  // s, and from 1000 on at 1.2 s.
  float duration = std::clamp(distance * 0.0012f, 0.2f, 1.2f);
  return &engine::MoveLocalTo(object(), home, duration);
}

glm::vec3 Drag::GetAnchor() {
  glm::vec3 local = anchorObj ? anchorObj->rect().localPosition() : glm::vec3(0);
  glm::vec3 p = PointerWorld() + local;
  p.z = 0;
  return p;
}

void Drag::RunEvt(const EvtPack& pack) { RunEvtPack(pack, EvtPackSound::Effect); }

// The four getters measure the corners anew on each call, so they follow the tool's current
// position, turn and scale.
float Drag::GetMinX() const { return RectExtremes(rect()).x; }
float Drag::GetMaxX() const { return RectExtremes(rect()).y; }
float Drag::GetMinY() const { return RectExtremes(rect()).z; }
float Drag::GetMaxY() const { return RectExtremes(rect()).w; }

}  // namespace game

ENGINE_COMPONENT(game::Drag) {
  type.Field("resetPos", &game::Drag::resetPos)
      .Field("targetPos", &game::Drag::targetPos)
      .Field("restrict_x", &game::Drag::restrict_x)
      .Field("restrict_y", &game::Drag::restrict_y)
      .Field("transRecorder", &game::Drag::transRecorder)
      .Field("mainCam", &game::Drag::mainCam)
      .Field("isHoldRotation", &game::Drag::isHoldRotation)
      .Field("rotationAngle", &game::Drag::rotationAngle)
      .Field("isScale", &game::Drag::isScale)
      .Field("dragSpeed", &game::Drag::dragSpeed)
      .Field("touchScale", &game::Drag::touchScale)
      .Field("beginEvt", &game::Drag::beginEvt)
      .Field("endEvt", &game::Drag::endEvt)
      .Field("tip", &game::Drag::tip)
      .Field("mouseOffsetX", &game::Drag::mouseOffsetX);
}

DENTIST_CONTENT_BUS_NAMES(game::Drag, [](const game::Drag& d, game::ContentBusNames& n) {
  // The message names are data set on each tool, so they are read from the instance.
  n.Sends(d.beginEvt.msg);
  n.Sends(d.endEvt.msg);
});
