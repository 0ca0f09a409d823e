#pragma once
// The touch event system: each frame, before components' frames, it reads the
// runtime's pointer, hit-tests the UI and tells objects what happened to them
// (see pointer_events.h for the handler interfaces).
//
// One press, step by step:
//   press    enter to the newly hovered chain; press to the first object of the
//            hovered object's chain with a press handler; drag-prepare to the
//            drag object (the first of the chain with any drag handler).
//   moving   enter / exit follow the pointer (also while pressed); once the
//            pointer is `dragThreshold` pixels from the press point, drag begin
//            and then drag move on every frame it moves. When the drag object
//            is not the object that took the press, that object gets its
//            release at once and no click follows (a button inside a scroll
//            view lets go when the list starts to scroll).
//   release  release to the object that took the press (wherever the pointer
//            is); click when the release's first click handler is the one
//            under the press; drag end when dragging; then exit, since a
//            finger lifted is nowhere (unless `hoverWithoutPress`).
//
// Handlers on inactive objects and disabled components are skipped. Objects
// destroyed during a press simply stop receiving its events.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class TouchEventSystem : public FrameSystem {
 public:
  // Joins `runtime`'s frame until destroyed.
  explicit TouchEventSystem(Runtime& runtime);
  ~TouchEventSystem() override;
  TouchEventSystem(const TouchEventSystem&) = delete;
  TouchEventSystem& operator=(const TouchEventSystem&) = delete;

  // The event system of the current runtime, or nullptr.
  static TouchEventSystem* Current();

  // Pixels the pointer must move from the press point before a drag begins.
  float dragThreshold = 10.f;
  // Mouse-like hover: enter and exit follow the pointer while it is up, too.
  bool hoverWithoutPress = false;
  // While false, no events are sent (a press in progress is abandoned quietly).
  bool enabled = true;

  void BeforeFrame(float dt) override;

  // --- State ---------------------------------------------------------------
  bool pressed() const { return pressed_; }
  bool dragging() const { return pressed_ && dragging_; }
  SceneObject* pressedObject() const { return pressTarget_.get(); }
  SceneObject* dragObject() const { return dragTarget_.get(); }
  // The top-most touch-taking object under the pointer at the last update.
  SceneObject* hoveredObject() const { return hovered_.get(); }
  // Whether the pointer was over any touch-taking UI at the last update.
  bool IsPointerOverUi() const { return hovered_.alive(); }
  // The last event as handlers saw it.
  const PointerEvent& lastEvent() const { return event_; }

  // The first object of `start`'s chain (itself, then its ancestors) with an
  // active, enabled component implementing H; nullptr if none.
  template <class H>
  static SceneObject* FindHandlerTarget(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent())
      if (HasHandler<H>(o)) return o;
    return nullptr;
  }
  template <class H>
  static bool HasHandler(const SceneObject* o) {
    for (const auto& c : o->components())
      if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
  }

 private:
  void UpdateHover(SceneObject* target);
  void FillEvent(const std::vector<UiHit>& hits);
  void BeginPress(SceneObject* top);
  void ProcessMove(SceneObject* top, bool moved);
  void EndPress(SceneObject* top);
  void Reset();

  Runtime& runtime_;
  PointerEvent event_;
  bool pressed_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  bool useDragThreshold_ = true;
  Ref<SceneObject> pressTarget_;
  Ref<SceneObject> clickTarget_;
  Ref<SceneObject> dragTarget_;
  Ref<SceneObject> hovered_;
  std::vector<Ref<SceneObject>> hoverChain_;  // hovered object, then its ancestors
  glm::vec2 pressPosition_{0};
  glm::vec3 pressWorld_{0};
  Ref<Camera> pressCamera_;
  Ref<SceneObject> pressPlane_;  // the object whose plane press-time world points are on
};

}  // namespace engine
