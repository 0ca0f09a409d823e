/*
 * Turns a press or drag into a value by measuring the pointer along the track rectangle, and shows
 * the value by moving anchors. Value changes go through Set, which clamps, rounds, places the
 * visuals and then notifies. A press sets tracking_ and grabOffset_; drag moves and onRelease act
 * only while tracking_ is set, so a press has to come first.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// The pointer in `r`'s local space, projected onto its plane.
bool PointerLocal(const PointerEvent& e, const UiRect& r, glm::vec2& local) {
  Canvas* canvas = Canvas::Of(&r.object());
  glm::vec3 world;
  if (!canvas || !canvas->ScreenToWorldOnPlane(e.position, r, world)) return false;
  local = glm::vec2(r.InverseTransformPoint(world));
  return true;
}

}  // namespace

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

UiRect* Slider::trackRect() const {
  if (SceneObject* h = handleRect.get(); h && h->parent()) return &h->parent()->rect();
  if (SceneObject* f = fillRect.get(); f && f->parent()) return &f->parent()->rect();
  return object() ? &rect() : nullptr;
}

// The range may run downwards: with minValue 10 and maxValue 0, a value of 7.5 gives -2.5 / -10 =
// 0.25. Equal bounds return 0 rather than divide by zero.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.f, 1.f)); }

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even when the value is unchanged, because the bounds or direction may have been altered
  // since. It comes before the notification so that listeners find the fill and handle already
  // placed.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  int a = axis();
  float n = normalizedValue();
  if (SceneObject* f = fillRect.get()) {
    UiRect& r = f->rect();
    glm::vec2 lo = r.anchorMin(), hi = r.anchorMax();
    lo[a] = reversed() ? 1.f - n : 0.f;
    hi[a] = reversed() ? 1.f : n;
    if (!r.isRect() || lo != r.anchorMin() || hi != r.anchorMax()) r.SetAnchors(lo, hi);
  }
  if (SceneObject* h = handleRect.get()) {
    UiRect& r = h->rect();
    glm::vec2 lo = r.anchorMin(), hi = r.anchorMax();
    lo[a] = hi[a] = reversed() ? 1.f - n : n;
    if (!r.isRect() || lo != r.anchorMin() || hi != r.anchorMax()) r.SetAnchors(lo, hi);
  }
}

bool Slider::FollowPointer(const PointerEvent& e) {
  UiRect* track = trackRect();
  glm::vec2 local;
  if (!track || !PointerLocal(e, *track, local)) return false;
  Rect2 r = track->rect();
  int a = axis();
  // A track without length would divide by zero below; the value then stays as it was.
  if (r.size[a] <= 0) return false;
  float n = (local[a] - r.min[a]) / r.size[a];
  if (reversed()) n = 1.f - n;
  SetNormalizedValue(n - grabOffset_);
  return true;
}

void Slider::OnPointerPress(const PointerEvent& e) {
  Selectable::OnPointerPress(e);
  if (!IsInteractable()) return;
  tracking_ = true;
  grabOffset_ = 0;
  if (SceneObject* h = handleRect.get(); h && h->activeInHierarchy()) {
    glm::vec2 inHandle;
    UiRect* track = trackRect();
    glm::vec2 inTrack;
    if (PointerLocal(e, h->rect(), inHandle) && h->rect().rect().Contains(inHandle) && track &&
        PointerLocal(e, *track, inTrack) && track->rect().size[axis()] > 0) {
      Rect2 r = track->rect();
      float n = (inTrack[axis()] - r.min[axis()]) / r.size[axis()];
      if (reversed()) n = 1.f - n;
      // With the value at 0.5 and the pointer at 0.53 the offset is 0.03. FollowPointer subtracts
      // it, so pressing the handle leaves the value at 0.5. Elsewhere on the track the offset
      // stays 0 and the value jumps.
      grabOffset_ = n - normalizedValue();
    }
  }
  FollowPointer(e);
  onPress.Invoke(value_);
}

void Slider::OnDragPrepare(PointerEvent& e) { e.useDragThreshold = false; }

void Slider::OnDragMove(const PointerEvent& e) {
  if (!tracking_ || !IsInteractable()) return;
  FollowPointer(e);
  onDrag.Invoke(value_);
}

void Slider::OnPointerRelease(const PointerEvent& e) {
  Selectable::OnPointerRelease(e);
  if (!tracking_) return;
  tracking_ = false;
  onRelease.Invoke(value_);
}

void Slider::OnEnabled() { UpdateVisuals(); }

void Slider::OnDisabled() {
  Selectable::OnDisabled();
  // A release that arrives after this sends no onRelease.
  tracking_ = false;
}

}  // namespace engine
