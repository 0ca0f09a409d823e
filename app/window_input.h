#pragma once
// The window's mouse and touch screen as the game's one pointer. Events keep
// their window coordinates (mouse: window units; fingers: 0..1 of the
// window) and land on the game where the game is drawn, however the window
// is sized. One finger at a time, as on a phone: the mouse and other fingers
// are ignored while a finger is down. A press in the bars around the game
// touches nothing; a drag that leaves the game's area goes on along its edge
// and is let go where it is released. The mouse events SDL makes up from
// touches are dropped, so a tap is not counted twice.
#include <SDL.h>

#include <glm/glm.hpp>

#include "engine/core/input.h"
#include "engine/render/game_view.h"

namespace app {

// How the game sits in the window now.
struct WindowLayout {
  glm::ivec2 window{0};   // window units, what mouse events count in
  glm::ivec2 output{0};   // drawable pixels (more than units on high-density screens)
  engine::GameView view;  // where the game is drawn, in output pixels
  glm::ivec2 game{0};     // the game's own size in pixels
};

// What a key pressed in the window does. Escape is the phone's back key
// (kytheon::util::KyBackKey) in a window, and leaves full screen in full
// screen; key repeats do nothing.
enum class KeyAction { None, ToggleFullscreen, LeaveFullscreen, Back, Screenshot };
KeyAction KeyActionOf(const SDL_Event& event, bool fullscreen);

class WindowPointer {
 public:
  explicit WindowPointer(engine::Pointer& pointer) : pointer_(pointer) {}

  void SetLayout(const WindowLayout& layout) { layout_ = layout; }
  const WindowLayout& layout() const { return layout_; }

  // Takes a mouse or finger event to the pointer; false for other events.
  bool Handle(const SDL_Event& event);
  // Lets go of a press still down, where it last was (the window lost the focus).
  void Cancel();
  // A press (mouse button or finger) is down.
  bool held() const { return holder_ != Holder::None; }

 private:
  enum class Holder { None, Mouse, Finger };
  void Down(Holder who, SDL_FingerID finger, glm::vec2 at);
  void Moved(Holder who, SDL_FingerID finger, glm::vec2 at);
  void Up(Holder who, SDL_FingerID finger, glm::vec2 at);
  bool Holds(Holder who, SDL_FingerID finger) const {
    return holder_ == who && (who != Holder::Finger || finger_ == finger);
  }
  engine::GamePoint Map(glm::vec2 at) const;

  engine::Pointer& pointer_;
  WindowLayout layout_;
  Holder holder_ = Holder::None;
  SDL_FingerID finger_ = 0;
  glm::vec2 last_{0};  // game point of the last event of the press held
};

}  // namespace app
