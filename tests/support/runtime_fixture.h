#pragma once
// A test fixture over one headless runtime, with the frame driver and the
// finger on it and the frame calls the fixtures of this suite share. Frames
// are 1/60 s; RunUntil counts frames, its default limit set by the fixture.
//
//   class PagesTest : public test_support::RuntimeFixture {
//    protected:
//     PagesTest() : RuntimeFixture(1200) {}
//   };
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/runtime.h"
#include "tests/support/finger.h"
#include "tests/support/frames.h"

namespace test_support {

class RuntimeFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = FrameDriver::kFrame;

  explicit RuntimeFixture(int untilFrames = 600) : untilFrames_(untilFrames) {}

  void Frame() { frames.Frame(); }
  void RunFrames(int n) { frames.Frames(n); }
  void RunSeconds(double seconds) { frames.Seconds(seconds); }
  // Steps until `done` holds; false after `maxFrames` frames (the fixture's
  // limit when negative).
  bool RunUntil(const std::function<bool()>& done, int maxFrames = -1) {
    return frames.Until(done, (maxFrames < 0 ? untilFrames_ : maxFrames) * kFrame);
  }

  engine::Runtime rt;
  FrameDriver frames{rt};
  Finger finger{frames};

 private:
  int untilFrames_;
};

}  // namespace test_support
