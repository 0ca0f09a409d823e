#pragma once
// KyBackKey: the phone's back key on the desktop (Escape in a window). It
// does what the child's finger would do to go back: it taps the back button
// on top, if nothing covers it. Back buttons are, top-most first: the kit
// dialog's cancel (else its OK), a popup's close ("Close", "close_btn"),
// then the page's own way back (the video panel's "BackBtn", the treatment
// room's and the cinema's "HomeBtn"). On a page without a way back (the main
// page, the consent popup) the key does nothing: the game is never left by
// it.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace kytheon::util {

class KyBackKey : public engine::Named<KyBackKey> {
 public:
  // Names of back buttons, most specific first.
  static const char* const kBackButtons[];

  // Presses back: taps the button found now; false when there is none (or a
  // finger is down).
  static bool Press();
  // The back button a press would tap now, or nullptr.
  static engine::SceneObject* Target();

  void OnFrame(float dt) override;

 private:
  glm::vec2 at_{0};
};

}  // namespace kytheon::util
