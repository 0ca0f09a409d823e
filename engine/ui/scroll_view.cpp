/*
 * Moves a content rectangle inside a viewport by dragging, gliding and springing back. Both are
 * compared in the viewport's local space, and OffsetAfter is the shared test of how far a move
 * would leave the content past an edge. A drag sets the position straight from the pointer while
 * OnLateFrame samples its speed; after the drag, that speed feeds the glide or the spring.
 * Position changes go through SetContentPosition, which tells listeners.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_math.h"

namespace engine {
namespace {

constexpr float kEpsilon = 1e-3f;

// How far content dragged `over` units past an edge of a `view`-long viewport
// actually moves: the farther past the edge, the stiffer it gets, never
// reaching one viewport length.
float RubberBand(float over, float view) {
  if (view <= 0) return 0;
  // For a view of 100, 50 past the edge gives k = 0.275 and a movement of about 21.6.
  float k = std::abs(over) * 0.55f / view;
  return (1.f - 1.f / (k + 1.f)) * view * (over < 0 ? -1.f : 1.f);
}

}  // namespace

UiRect* ScrollView::viewRect() const {
  if (SceneObject* v = viewport.get()) return &v->rect();
  return object() ? &rect() : nullptr;
}

UiRect* ScrollView::contentRect() const {
  SceneObject* c = content.get();
  return c ? &c->rect() : nullptr;
}

Rect2 ScrollView::ViewBounds() const {
  UiRect* v = viewRect();
  return v ? v->rect() : Rect2{};
}

Rect2 ScrollView::ContentBounds() const {
  UiRect* c = contentRect();
  UiRect* v = viewRect();
  if (!c || !v) return {};
  glm::mat4 toView = v->worldToLocal() * c->localToWorld();
  Rect2 local = c->rect();
  // All four corners are mapped, so rotated content gets its enclosing box.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (glm::vec2 p :
       {local.min, local.max(), glm::vec2(local.min.x, local.max().y), glm::vec2(local.max().x, local.min.y)}) {
    glm::vec2 q(toView * glm::vec4(p, 0, 1));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return {lo, hi - lo};
}

Rect2 ScrollView::AdjustedContentBounds() const {
  // Content smaller than the view acts as if it were view-sized, pinned by its pivot.
  Rect2 b = ContentBounds();
  Rect2 v = ViewBounds();
  UiRect* c = contentRect();
  glm::vec2 pivot = c ? c->pivot() : glm::vec2(0.5f);
  for (int i = 0; i < 2; ++i) {
    // Content 60 tall in a view of 100 with pivot.y 1 has its bottom lowered by 40 while its top
    // stays in place.
    float excess = v.size[i] - b.size[i];
    if (excess > 0) {
      b.min[i] -= excess * pivot[i];
      b.size[i] = v.size[i];
    }
  }
  return b;
}

// Returns the correction to add on top of `delta`, zero while the view stays covered: with the
// view at 0..100 and content at 0..300, a move of 20 returns -20. The adjusted bounds are at least
// view-sized, so opposite edges do not both show a gap.
glm::vec2 ScrollView::OffsetAfter(glm::vec2 delta) const {
  glm::vec2 offset(0);
  if (movement == ScrollMovement::Unrestricted) return offset;
  Rect2 b = AdjustedContentBounds();
  Rect2 v = ViewBounds();
  glm::vec2 lo = b.min + delta, hi = b.max() + delta;
  if (horizontal) {
    if (lo.x > v.min.x)
      offset.x = v.min.x - lo.x;
    else if (hi.x < v.max().x)
      offset.x = v.max().x - hi.x;
  }
  if (vertical) {
    if (hi.y < v.max().y)
      offset.y = v.max().y - hi.y;
    else if (lo.y > v.min.y)
      offset.y = v.min.y - lo.y;
  }
  return offset;
}

glm::vec2 ScrollView::normalizedPosition() const {
  Rect2 b = AdjustedContentBounds();
  Rect2 v = ViewBounds();
  glm::vec2 n(0);
  for (int i = 0; i < 2; ++i) {
    // Content 300 wide that starts 50 before a view of 100 has 200 hidden and stands at 0.25. With
    // nothing hidden the division is avoided and the answer is 0 or 1.
    float hidden = b.size[i] - v.size[i];
    if (hidden <= kEpsilon)
      n[i] = v.min[i] > b.min[i] + kEpsilon ? 1.f : 0.f;
    else
      n[i] = (v.min[i] - b.min[i]) / hidden;
  }
  return n;
}

void ScrollView::SetNormalizedPosition(glm::vec2 p) {
  SetAxisNormalized(0, p.x);
  SetAxisNormalized(1, p.y);
}

void ScrollView::SetAxisNormalized(int axis, float value) {
  UiRect* c = contentRect();
  if (!c) return;
  Rect2 b = AdjustedContentBounds();
  Rect2 v = ViewBounds();
  float hidden = b.size[axis] - v.size[axis];
  // Inverts normalizedPosition. `value` is not clamped, so one outside 0..1 can place the content
  // past an edge.
  float wantMin = v.min[axis] - value * hidden;
  float delta = wantMin - b.min[axis];
  if (std::abs(delta) <= kEpsilon) return;
  glm::vec2 pos = c->anchoredPosition();
  pos[axis] += delta;
  SetContentPosition(pos);
}

void ScrollView::SetContentPosition(glm::vec2 p) {
  UiRect* c = contentRect();
  // An unchanged position stops here, so listeners hear real moves only.
  if (!c || c->anchoredPosition() == p) return;
  c->SetAnchoredPosition(p);
  onValueChanged.Invoke(normalizedPosition());
}

bool ScrollView::PointerInView(const PointerEvent& e, glm::vec2& local) const {
  UiRect* v = viewRect();
  Canvas* canvas = v ? Canvas::Of(&v->object()) : nullptr;
  if (!canvas) return false;
  glm::vec3 world;
  if (!canvas->ScreenToWorldOnPlane(e.position, *v, world)) return false;
  local = glm::vec2(v->InverseTransformPoint(world));
  return true;
}

void ScrollView::OnDragPrepare(PointerEvent&) { velocity_ = glm::vec2(0); }

void ScrollView::OnDragBegin(const PointerEvent& e) {
  UiRect* c = contentRect();
  // Measured from the press, so the content stays under the finger instead of
  // lagging by the drag threshold.
  PointerEvent atPress = e;
  atPress.position = e.pressPosition;
  if (!c || !PointerInView(atPress, pointerStart_)) return;
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollView::OnDragMove(const PointerEvent& e) {
  UiRect* c = contentRect();
  glm::vec2 local;
  if (!dragging_ || !c || !PointerInView(e, local)) return;
  glm::vec2 current = c->anchoredPosition();
  // Computed from the press each time rather than added up per move, so edge corrections do not
  // build up.
  glm::vec2 pos = contentStart_ + (local - pointerStart_);
  if (!horizontal) pos.x = current.x;
  if (!vertical) pos.y = current.y;
  glm::vec2 offset = OffsetAfter(pos - current);
  if (movement != ScrollMovement::Unrestricted) {
    // The offset puts the content exactly on the edge, and the elastic case then gives back a
    // damped part: pulled 50 past the edge of a 100 view, it shows about 21.6.
    pos += offset;
    if (movement == ScrollMovement::Elastic) {
      glm::vec2 view = ViewBounds().size;
      for (int i = 0; i < 2; ++i)
        if (offset[i] != 0) pos[i] -= RubberBand(offset[i], view[i]);
    }
  }
  SetContentPosition(pos);
}

void ScrollView::OnDragEnd(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnDisabled() {
  dragging_ = false;
  velocity_ = glm::vec2(0);
  // Content may move while this is disabled; measuring from the old position would read as a burst
  // of speed.
  havePrevious_ = false;
}

void ScrollView::OnLateFrame(float frameDt) {
  UiRect* c = contentRect();
  if (!c) return;
  Runtime* rt = Runtime::Current();
  // Scrolling follows real time, so a paused game still scrolls smoothly.
  float dt = rt ? rt->time().unscaledDeltaTime : frameDt;
  if (dt <= 0) return;
  glm::vec2 offset = OffsetAfter(glm::vec2(0));
  glm::vec2 pos = c->anchoredPosition();
  const bool axisOn[2] = {horizontal, vertical};
  if (!dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
    for (int i = 0; i < 2; ++i) {
      if (!axisOn[i]) {
        velocity_[i] = 0;
        continue;
      }
      if (movement == ScrollMovement::Elastic && offset[i] != 0) {
        // Snaps the last hundredth so the spring comes to rest.
        if (std::abs(offset[i]) < 0.01f) {
          pos[i] += offset[i];
          velocity_[i] = 0;
          continue;
        }
        // The spring starts from the speed left by the drag or glide.
        float speed = velocity_[i];
        pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], speed, elasticity, dt);
        velocity_[i] = std::abs(speed) < 1.f ? 0.f : speed;
      } else if (inertia) {
        // The rate is the share of speed kept per second, whatever the frame rate: at 0.25, one
        // half-second step keeps 0.5, and two quarter-second steps keep about 0.707 each, again
        // 0.5.
        velocity_[i] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[i]) < 1.f) velocity_[i] = 0;
        pos[i] += velocity_[i] * dt;
      } else {
        velocity_[i] = 0;
      }
    }
    if (movement == ScrollMovement::Clamped) {
      // `pos` is not applied yet and OffsetAfter works from the content's current place, hence the
      // difference.
      glm::vec2 back = OffsetAfter(pos - c->anchoredPosition());
      pos += back;
      for (int i = 0; i < 2; ++i)
        if (back[i] != 0) velocity_[i] = 0;
    }
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && havePrevious_) {
    glm::vec2 now = (c->anchoredPosition() - previousPosition_) / dt;
    // Smooths the speed so that one odd frame before release does not decide the glide: a 0.02 s
    // frame weighs 0.2, and from 0.1 s on the new sample replaces the old speed.
    velocity_ = glm::mix(velocity_, now, std::min(1.f, dt * 10.f));
  }
  previousPosition_ = c->anchoredPosition();
  havePrevious_ = true;
}

}  // namespace engine
