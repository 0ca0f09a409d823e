/*
 * Steps a runtime and measures waiting by its unscaled clock, not by the wall clock. Seconds and
 * Until both go through Frame, so the chosen pace and the after-frame hook apply to each step.
 */
#include "tests/support/frames.h"

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/video/video_player.h"

namespace test_support {

void FrameDriver::SetFrameTime(float dt) {
  next_ = [dt] { return dt; };
}

void FrameDriver::Frame() {
  rt_.Step(next_ ? next_() : kFrame);
  if (after_) after_();
}

void FrameDriver::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

double FrameDriver::now() const { return rt_.time().unscaledTime; }

void FrameDriver::Seconds(double seconds) {
  // A hair short, so that 0.5 s at 1/60 s a frame is 30 frames, not 31.
  const double end = now() + seconds - 1e-6;
  while (now() < end) Frame();
}

bool FrameDriver::Until(const std::function<bool()>& done, double seconds) {
  const double end = now() + seconds - 1e-6;
  // A condition that already holds runs no frame, and one that comes true in the last frame still
  // counts.
  while (!done()) {
    if (now() >= end) return false;
    Frame();
  }
  return true;
}

void LetVideosOpen(engine::Runtime& rt) {
  for (engine::VideoPlayer* p : rt.FindAll<engine::VideoPlayer>(false))
    if (!p->url().empty() && !p->isPrepared() && p->error().empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
}

std::function<float()> JitteredFrameTimes(uint32_t seed, float shortest, float longest) {
  // Copies of a std::function share this generator through the pointer, so they continue one
  // sequence instead of each repeating it.
  auto rng = std::make_shared<std::mt19937>(seed);
  return [rng, shortest, longest] { return std::uniform_real_distribution<float>(shortest, longest)(*rng); };
}

}  // namespace test_support
