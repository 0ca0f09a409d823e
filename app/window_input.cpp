/*
 * Turns SDL key events into window actions, and mouse and finger events into presses, moves and
 * releases of one game pointer. Handle drops the copies SDL makes between mouse and touch, brings
 * both kinds to window units, and passes them to Down, Moved or Up, which map the point to the
 * game. Down records who holds the press; until Up or Cancel clears that, other sources change
 * nothing. The layout must be current before events arrive, since each mapping reads it.
 */
#include "app/window_input.h"

namespace app {

KeyAction KeyActionOf(const SDL_Event& event, bool fullscreen) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return KeyAction::None;
  switch (event.key.keysym.sym) {
    case SDLK_F11:
      return KeyAction::ToggleFullscreen;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return fullscreen ? KeyAction::LeaveFullscreen : KeyAction::Back;
    case SDLK_F12:
      return KeyAction::Screenshot;
    default:
      return KeyAction::None;
  }
}

engine::GamePoint WindowPointer::Map(glm::vec2 at) const {
  return engine::WindowToGame(at, layout_.window, layout_.output, layout_.view, layout_.game);
}

bool WindowPointer::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Other buttons and made-up events still return true: they count as handled, though nothing
      // reaches the pointer.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      // The centre of the pixel the mouse is on.
      const glm::vec2 at(float(e.button.x) + 0.5f, float(e.button.y) + 0.5f);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Down(Holder::Mouse, 0, at);
      else
        Up(Holder::Mouse, 0, at);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        Moved(Holder::Mouse, 0, {float(e.motion.x) + 0.5f, float(e.motion.y) + 0.5f});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made up from the mouse
      const glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(layout_.window);
      if (e.type == SDL_FINGERDOWN)
        Down(Holder::Finger, e.tfinger.fingerId, at);
      else if (e.type == SDL_FINGERUP)
        Up(Holder::Finger, e.tfinger.fingerId, at);
      else
        Moved(Holder::Finger, e.tfinger.fingerId, at);
      return true;
    }
    default:
      return false;
  }
}

void WindowPointer::Down(Holder who, SDL_FingerID finger, glm::vec2 at) {
  // The ignored press never becomes the holder, so its later moves and release fail Holds as well.
  if (held()) return;  // one press at a time
  const engine::GamePoint p = Map(at);
  if (!p.inside) return;  // the bars touch nothing
  holder_ = who;
  finger_ = finger;
  // Kept from the press on, so a Cancel before any move lets go at the pressed point.
  last_ = p.at;
  pointer_.Press(p.at);
}

void WindowPointer::Moved(Holder who, SDL_FingerID finger, glm::vec2 at) {
  const engine::GamePoint p = Map(at);
  // The holder's moves skip the inside test, so a drag can go on past the game's edge.
  if (Holds(who, finger)) {
    last_ = p.at;
    pointer_.Move(p.at);
  } else if (!held() && who == Holder::Mouse && p.inside) {
    pointer_.Move(p.at);  // the mouse moving over the game with no button down
  }
}

void WindowPointer::Up(Holder who, SDL_FingerID finger, glm::vec2 at) {
  if (!Holds(who, finger)) return;
  holder_ = Holder::None;
  last_ = Map(at).at;
  pointer_.Release(last_);
}

// A real release that comes after this finds no holder and is ignored, so the pointer gets one
// release per press.
void WindowPointer::Cancel() {
  if (!held()) return;
  holder_ = Holder::None;
  pointer_.Release(last_);
}

}  // namespace app
