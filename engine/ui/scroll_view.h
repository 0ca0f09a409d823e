#pragma once
// A scroll view moves its content rectangle inside a viewport as the child
// drags it, glides on with inertia after a flick, and springs back (elastic)
// or stops (clamped) at the content's edges.
//
// Layout contract: `content` is a child of the viewport (the scroll view's
// own object when no viewport is set); the scroll view moves the content's
// anchored position. Positions are measured in the viewport's local space.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class ScrollMovement {
  Unrestricted,  // content may leave the viewport
  Elastic,       // may be dragged past the edges and springs back
  Clamped,       // stops at the edges
};

class ScrollView : public Named<ScrollView>,
                   public DragPrepareHandler,
                   public DragBeginHandler,
                   public DragMoveHandler,
                   public DragEndHandler {
 public:
  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // empty: this object
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movement = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds the spring-back takes, roughly
  bool inertia = true;
  // Fraction of the glide speed left after one second.
  float decelerationRate = 0.135f;
  // Called with the normalized position whenever the content moved.
  UiEvent<glm::vec2> onValueChanged;

  // 0 = content's left / bottom edge on the viewport's, 1 = right / top edge.
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetAxisNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetAxisNormalized(1, v); }

  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  // Ends any glide or spring-back at once.
  void StopMovement() { velocity_ = glm::vec2(0); }
  bool isDragging() const { return dragging_; }

  // Content and viewport bounds in the viewport's local space.
  Rect2 ContentBounds() const;
  Rect2 ViewBounds() const;

  void OnDragPrepare(PointerEvent& e) override;
  void OnDragBegin(const PointerEvent& e) override;
  void OnDragMove(const PointerEvent& e) override;
  void OnDragEnd(const PointerEvent& e) override;
  void OnLateFrame(float dt) override;
  void OnDisabled() override;

 protected:
  // Moves the content's anchored position (notifies listeners).
  void SetContentPosition(glm::vec2 p);

 private:
  UiRect* viewRect() const;
  UiRect* contentRect() const;
  bool PointerInView(const PointerEvent& e, glm::vec2& local) const;
  // How far the content must move to sit inside the view after moving by `delta`.
  glm::vec2 OffsetAfter(glm::vec2 delta) const;
  Rect2 AdjustedContentBounds() const;
  void SetAxisNormalized(int axis, float v);

  glm::vec2 velocity_{0};
  bool dragging_ = false;
  glm::vec2 pointerStart_{0};
  glm::vec2 contentStart_{0};
  glm::vec2 previousPosition_{0};
  bool havePrevious_ = false;
};

}  // namespace engine
