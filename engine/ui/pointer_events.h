#pragma once
// What the touch event system tells UI objects, and the interfaces a component
// implements to hear it. A component opts in to an event kind by deriving from
// its handler interface:
//
//   class ToothTool : public Named<ToothTool>, public PointerPressHandler,
//                     public DragMoveHandler { ... };
//
// Pointer press, release and click, and the drag events, go to the top-most
// object under the pointer that takes touches, or to its first ancestor with a
// handler for that kind (every handler component on that object hears it).
// Enter and exit go to every object of the hover chain that has a handler.
#include <glm/glm.hpp>

namespace engine {

class SceneObject;
class Camera;

struct PointerEvent {
  glm::vec2 position{0};       // screen pixels now (origin bottom-left, y up)
  glm::vec2 pressPosition{0};  // screen pixels where the current press began
  glm::vec2 delta{0};          // screen movement since the previous frame
  // The world point under the pointer on the plane of the object it is over;
  // while pressed and over nothing, on the plane of the pressed object.
  glm::vec3 worldPosition{0};
  glm::vec3 pressWorldPosition{0};       // the same, at the press
  SceneObject* hoveredObject = nullptr;  // top-most touch-taking object under the pointer
  SceneObject* pressedObject = nullptr;  // the object that took the press
  SceneObject* dragObject = nullptr;     // the object receiving drag events
  bool pressed = false;                  // the pointer is down
  bool dragging = false;                 // the pointer moved past the drag threshold during this press
  // The camera the hovered object's canvas is seen through, and that of the
  // pressed object's canvas; nullptr for screen-space canvases.
  Camera* camera = nullptr;
  Camera* pressCamera = nullptr;
  // Set false by a drag-prepare handler to start dragging at the first move
  // (sliders do, so the knob follows at once).
  bool useDragThreshold = true;
};

class PointerEnterHandler {
 public:
  virtual void OnPointerEnter(const PointerEvent& e) = 0;

 protected:
  ~PointerEnterHandler() = default;
};
class PointerExitHandler {
 public:
  virtual void OnPointerExit(const PointerEvent& e) = 0;

 protected:
  ~PointerExitHandler() = default;
};
class PointerPressHandler {
 public:
  virtual void OnPointerPress(const PointerEvent& e) = 0;

 protected:
  ~PointerPressHandler() = default;
};
// Goes to the object that took the press, wherever the pointer is released.
class PointerReleaseHandler {
 public:
  virtual void OnPointerRelease(const PointerEvent& e) = 0;

 protected:
  ~PointerReleaseHandler() = default;
};
// Press and release over the same object (the first click handler of the
// chain), unless a drag of another object took the press over.
class PointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEvent& e) = 0;

 protected:
  ~PointerClickHandler() = default;
};
// At the press, to the object that would receive drag events (a scroll view
// stops its glide here). May clear `useDragThreshold`.
class DragPrepareHandler {
 public:
  virtual void OnDragPrepare(PointerEvent& e) = 0;

 protected:
  ~DragPrepareHandler() = default;
};
class DragBeginHandler {
 public:
  virtual void OnDragBegin(const PointerEvent& e) = 0;

 protected:
  ~DragBeginHandler() = default;
};
// Every frame the pointer moves while dragging (also in the frame the drag begins).
class DragMoveHandler {
 public:
  virtual void OnDragMove(const PointerEvent& e) = 0;

 protected:
  ~DragMoveHandler() = default;
};
class DragEndHandler {
 public:
  virtual void OnDragEnd(const PointerEvent& e) = 0;

 protected:
  ~DragEndHandler() = default;
};

// Lets a touch pass through an object. Asked during hit tests for components
// on the touched object and its ancestors; returning false makes the hit test
// skip the object as if it did not take touches at that point (a spotlight
// overlay lets touches inside its hole reach what is below).
class TouchFilter {
 public:
  virtual bool AcceptsTouch(glm::vec2 screen, const Camera* camera) const = 0;

 protected:
  ~TouchFilter() = default;
};

}  // namespace engine
