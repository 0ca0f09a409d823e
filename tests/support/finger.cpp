/*
 * Turns taps and drags into pointer calls on the runtime, with one frame stepped after each call
 * so that the game sees every state. Tap and Drag are built from Press, Move and Release.
 */
#include "tests/support/finger.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "game/autoplay/patient_play.h"
#include "tests/support/frames.h"

namespace test_support {

glm::vec2 Finger::On(const engine::SceneObject& object) { return game::autoplay::ScreenPointOf(object); }

void Finger::Tap(const engine::SceneObject* object) {
  if (!object) {
    ADD_FAILURE() << "nothing to tap";
    return;
  }
  Tap(On(*object));
}

void Finger::Tap(glm::vec2 at) {
  Press(at);
  Release(at);
}

void Finger::Drag(glm::vec2 from, glm::vec2 to, int frames) {
  Press(from);
  // With 4 frames the moves reach 1/4, 2/4, 3/4 and the whole way, so the release happens where
  // the last move ended.
  for (int i = 1; i <= frames; ++i) Move(from + (to - from) * (float(i) / float(frames)));
  Release(to);
}

void Finger::Press(glm::vec2 at) {
  frames_.runtime().pointer().Press(at);
  frames_.Frame();
}

void Finger::Move(glm::vec2 to) {
  frames_.runtime().pointer().Move(to);
  frames_.Frame();
}

void Finger::Release(glm::vec2 at) {
  frames_.runtime().pointer().Release(at);
  frames_.Frame();
}

}  // namespace test_support
