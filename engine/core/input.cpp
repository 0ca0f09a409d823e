/*
 * Collects pointer events as they arrive and folds them into one state per frame. BeginFrame
 * replays the queue in order, so several events in one frame are all counted, while position and
 * delta reflect only the last point.
 */
#include "engine/core/input.h"

namespace engine {

void Pointer::Press(glm::vec2 screen) { queue_.push_back({Event::Press, screen}); }
void Pointer::Move(glm::vec2 screen) { queue_.push_back({Event::Move, screen}); }
void Pointer::Release(glm::vec2 screen) { queue_.push_back({Event::Release, screen}); }

void Pointer::BeginFrame() {
  glm::vec2 before = position_;
  pressed_ = released_ = false;
  bool moved = false;
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::Press:
        if (!held_) pressed_ = true;
        held_ = true;
        break;
      case Event::Move:
        moved = moved || e.at != position_;
        break;
      case Event::Release:
        if (held_) released_ = true;
        held_ = false;
        break;
    }
    position_ = e.at;
  }
  queue_.clear();
  delta_ = position_ - before;
  // Began wins over Ended: a press and release within one frame sets both flags but reports Began,
  // and the next frame without events reports None.
  if (pressed_) phase_ = PointerPhase::Began;
  else if (released_) phase_ = PointerPhase::Ended;
  else if (held_) phase_ = moved ? PointerPhase::Moved : PointerPhase::Stationary;
  else phase_ = PointerPhase::None;
}

}  // namespace engine
