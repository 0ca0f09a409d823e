#pragma once
// The one pointer the game reads: a mouse, a touch or a script. Events are
// queued as they arrive and applied at the start of the next frame. Screen
// points are in pixels with the origin at the bottom-left, y up.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class PointerPhase { None, Began, Moved, Stationary, Ended };

class Pointer {
 public:
  // Queue an event (window, touch screen, or a test's script).
  void Press(glm::vec2 screen);
  void Move(glm::vec2 screen);
  void Release(glm::vec2 screen);

  // State for the current frame.
  bool pressedThisFrame() const { return pressed_; }
  bool releasedThisFrame() const { return released_; }
  bool held() const { return held_; }
  // Down at any time during this frame (pressed, held or released now).
  bool anyAction() const { return pressed_ || held_ || released_; }
  glm::vec2 position() const { return position_; }
  glm::vec2 delta() const { return delta_; }
  PointerPhase phase() const { return phase_; }
  // 1 while the pointer is down (or released this frame), else 0.
  int touchCount() const { return (held_ || released_) ? 1 : 0; }

  // Applies the queued events; the runtime calls it once at the start of a frame.
  void BeginFrame();

 private:
  struct Event {
    enum Kind { Press, Move, Release } kind;
    glm::vec2 at;
  };
  std::vector<Event> queue_;
  bool pressed_ = false, released_ = false, held_ = false;
  glm::vec2 position_{0};
  glm::vec2 delta_{0};
  PointerPhase phase_ = PointerPhase::None;
};

}  // namespace engine
