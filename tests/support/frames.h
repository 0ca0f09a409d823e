#pragma once
// Drives a runtime frame by frame, the way a game loop does. Every length of
// time here is seconds of the runtime's unscaled time: what passes while the
// game runs at its frame pace, whatever its time scale. The pace is a fixed
// frame time (1/60 s unless set) or a source of frame times, such as the
// uneven ones a window's loop hands in.
//
//   test_support::FrameDriver frames(rt);
//   frames.Seconds(0.5);
//   ASSERT_TRUE(frames.Until([&] { return page->shown(); }, 3));
#include <cstdint>
#include <functional>

namespace engine {
class Runtime;
}

namespace test_support {

class FrameDriver {
 public:
  static constexpr float kFrame = 1.f / 60.f;

  explicit FrameDriver(engine::Runtime& rt) : rt_(rt) {}

  // Every frame lasts `dt` seconds.
  void SetFrameTime(float dt);
  // Each frame lasts what `next` returns.
  void SetPace(std::function<float()> next) { next_ = std::move(next); }
  // Runs after every frame (a scenario lets a worker thread catch up there).
  void SetAfterFrame(std::function<void()> after) { after_ = std::move(after); }

  // One frame.
  void Frame();
  void Frames(int n);
  // Frames until `seconds` have passed.
  void Seconds(double seconds);
  // Frames until `done` holds, checked before each frame; false when it
  // still does not after `seconds`.
  bool Until(const std::function<bool()>& done, double seconds);

  // Seconds since the runtime started.
  double now() const;
  engine::Runtime& runtime() const { return rt_; }

 private:
  engine::Runtime& rt_;
  std::function<float()> next_;
  std::function<void()> after_;
};

// Gives a video player that is opening its file on its own thread a moment:
// headless frames run far faster than a file opens (the program's headless
// loop does the same). Use it after a frame (FrameDriver::SetAfterFrame).
void LetVideosOpen(engine::Runtime& rt);

// Frame times between `shortest` and `longest` seconds, evenly spread and
// the same for the same seed: a window's loop under load.
std::function<float()> JitteredFrameTimes(uint32_t seed, float shortest = 0.008f, float longest = 0.1f);

}  // namespace test_support
