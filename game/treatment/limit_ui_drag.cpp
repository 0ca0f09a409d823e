/*
 * Moves a UI rectangle with the pointer and can hold it inside a container. OnStart fills in the
 * references left unset. OnDragBegin then stores the grab offset and, with a container present,
 * the allowed range of positions, and OnDragMove applies both to the current pointer point. The
 * range is not recomputed during a drag, so a container that moves or resizes meanwhile takes
 * effect at the next grab.
 */
#include "game/treatment/limit_ui_drag.h"

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"

namespace game {

void LimitUIDrag::OnStart() {
  if (!rt) rt = object();
  if (!canvas) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (engine::SceneObject* holder = runtime ? runtime->FindObject(canvasName) : nullptr)
      canvas = holder->Get<engine::Canvas>();
  }
}

namespace {
// Below lo gives lo, else above hi gives hi (lo wins when the range is empty).
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

glm::vec3 LimitUIDrag::DragRangeLimit(glm::vec3 pos) const {
  pos.x = Clamp(pos.x, minX, maxX);
  pos.y = Clamp(pos.y, minY, maxY);
  return pos;
}

void LimitUIDrag::OnDragBegin(const engine::PointerEvent& e) {
  engine::SceneObject* dragged = rt.get();
  if (!dragged) return;
  glm::vec3 w;
  // Without a world point under the pointer there is nothing to measure from, so the offset and
  // range keep their former values.
  if (!engine::ScreenToWorldInRect(dragged->rect(), e.position, e.camera, w)) return;
  offset = dragged->rect().position() - w;

  engine::SceneObject* box = LimitContainer.get();
  hasRange_ = box != nullptr;
  if (!box) return;
  // Rectangle sizes are in canvas units and positions in world units; the scale factor converts
  // the former, and 1 stands in without a canvas.
  float s = canvas ? canvas->scaleFactor() : 1.f;
  const engine::UiRect& c = box->rect();
  const engine::UiRect& r = dragged->rect();
  glm::vec3 cp = c.position();
  glm::vec2 cs = c.rect().size, rs = r.rect().size;
  glm::vec2 cpv = c.pivot(), rpv = r.pivot();
  // Container edge, moved inwards by the part of the dragged rectangle on that side of its pivot.
  // With both pivots at 0.5, scale 1, container width 400 at x 0 and rectangle width 100, x runs
  // from -150 to 150.
  minX = cp.x - cpv.x * cs.x * s + rs.x * s * rpv.x;
  maxX = cp.x + (1 - cpv.x) * cs.x * s - rs.x * s * (1 - rpv.x);
  minY = cp.y - cpv.y * cs.y * s + rs.y * s * rpv.y;
  maxY = cp.y + (1 - cpv.y) * cs.y * s - rs.y * s * (1 - rpv.y);
}

void LimitUIDrag::OnDragMove(const engine::PointerEvent& e) {
  engine::SceneObject* dragged = rt.get();
  if (!dragged) return;
  glm::vec3 w;
  if (!engine::ScreenToWorldInRect(dragged->rect(), e.position, e.pressCamera, w)) return;
  glm::vec3 target = w + offset;
  glm::vec3 limited = hasRange_ ? DragRangeLimit(target) : target;
  limited.z = w.z + offset.z;
  dragged->rect().SetPosition(limited);
}

}  // namespace game

ENGINE_COMPONENT(game::LimitUIDrag) {
  type.Field("LimitContainer", &game::LimitUIDrag::LimitContainer)
      .Field("canvas", &game::LimitUIDrag::canvas)
      .Field("rt", &game::LimitUIDrag::rt)
      .Field("canvasName", &game::LimitUIDrag::canvasName)
      .Field("offset", &game::LimitUIDrag::offset)
      .Field("starectTranspos", &game::LimitUIDrag::starectTranspos);
}
