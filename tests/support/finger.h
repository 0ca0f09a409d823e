#pragma once
// One finger on the runtime's pointer, aimed where a thing is drawn: the
// centre of its rectangle as the program's own screen-point function sees it
// (the demo aims through the same function), so a test that taps a button
// also checks that it is drawn where it is hit.
//
//   test_support::Finger finger(frames);
//   finger.Tap(Find("MainPage/TopBar/Settings"));
//   finger.Drag(finger.On(tool), finger.On(mouth), 20);
#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace test_support {

class FrameDriver;

class Finger {
 public:
  explicit Finger(FrameDriver& frames) : frames_(frames) {}

  // Screen point (pixels, origin bottom-left) where `object` is drawn.
  static glm::vec2 On(const engine::SceneObject& object);

  // Press, a frame, release, a frame. A missing object fails the test.
  void Tap(const engine::SceneObject* object);
  void Tap(glm::vec2 at);
  // Press at `from`, move to `to` in `frames` even frames, release there.
  void Drag(glm::vec2 from, glm::vec2 to, int frames);

  // The single moves, each followed by a frame.
  void Press(glm::vec2 at);
  void Move(glm::vec2 to);
  void Release(glm::vec2 at);

 private:
  FrameDriver& frames_;
};

}  // namespace test_support
