#pragma once
// A slider: a value between minValue and maxValue (0..1 by default) set by
// pressing or dragging along its track. Pressing the track jumps the value to
// the pointer; pressing the handle keeps the grab offset so the handle does
// not jump. Dragging follows from the first move (no drag threshold).
//
// Layout contract: the fill rectangle's anchors are set to cover the track
// from the start to the value; the handle's anchors are set to the value. The
// track is the handle's parent rectangle (else the fill's parent, else the
// slider's own rectangle).
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Named<Slider, Selectable>, public DragPrepareHandler, public DragMoveHandler {
 public:
  Ref<SceneObject> fillRect;
  Ref<SceneObject> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;

  // Any change of the value (by the child or by code).
  UiEvent<float> onValueChanged;
  // The child pressed the slider (after the value jumped), moved it while
  // pressed, and let go; each with the value then.
  UiEvent<float> onPress;
  UiEvent<float> onDrag;
  UiEvent<float> onRelease;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); notifies when it changes.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value mapped to 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerPress(const PointerEvent& e) override;
  void OnPointerRelease(const PointerEvent& e) override;
  void OnDragPrepare(PointerEvent& e) override;
  void OnDragMove(const PointerEvent& e) override;
  void OnEnabled() override;
  void OnStart() override { UpdateVisuals(); }
  void OnDisabled() override;

  // Places the fill and handle for the current value.
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  // Sets the value from the pointer; false when the pointer is off the track's plane.
  bool FollowPointer(const PointerEvent& e);
  UiRect* trackRect() const;
  int axis() const;
  bool reversed() const;

  float value_ = 0;
  float grabOffset_ = 0;  // normalized: pointer minus handle centre at the press
  bool tracking_ = false;
};

}  // namespace engine
