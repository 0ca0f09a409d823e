/*
 * Checks the easing curves three ways: against hand-computed values, at their ends, and against
 * one another. EaseValue maps a time from 0 to 1 to a progress value, and EaseName labels the
 * failures. The samples pin down each chosen formula at a point, while the mirror test walks whole
 * curves in steps of 0.05. Progress may leave the range 0 to 1 between the ends, as the back and
 * elastic samples do.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

struct Sample {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, SampleValues) {
  // The values follow from the formulas: InExpo at 0.5 is 2^(10 * 0.5 - 10) = 2^-5 = 0.03125, and
  // OutCirc at 0.4 is sqrt(1 - 0.6 * 0.6) = 0.8.
  const Sample samples[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InSine, 0.5f, 1.f - std::cos(3.14159265f / 4.f)},
      {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.6f, 0.2f},          {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Sample& s : samples)
    EXPECT_NEAR(EaseValue(s.ease, s.t), s.expected, 1e-5f) << EaseName(s.ease) << " at " << s.t;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
  // Relies on the enum counting up from 0 without gaps and ending with InOutBounce. A curve added
  // after that one would not be tested until this bound is moved.
  for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
    Ease e = Ease(i);
    EXPECT_NEAR(EaseValue(e, 0.f), 0.f, 1e-6f) << EaseName(e);
    EXPECT_NEAR(EaseValue(e, 1.f), 1.f, 1e-6f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, -2.f), EaseValue(e, 0.f)) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 3.f), EaseValue(e, 1.f)) << EaseName(e);
  }
}

// In, out and in-out of a family mirror one another; this catches a wrong
// formula anywhere along the curve, not only at the sampled points.
TEST(EaseTest, FamiliesMirrorEachOther) {
  struct Family {
    Ease in, out, inOut;
    bool inOutIsScaledIn;  // back and elastic shape their in-out differently
  };
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
  };
  for (const Family& f : families) {
    for (float t = 0.05f; t < 1.f; t += 0.05f) {
      // An out curve is its in curve turned by half a turn: OutQuad(0.75) = 0.9375, and 1 - 0.9375
      // = 0.0625 = InQuad(0.25).
      EXPECT_NEAR(EaseValue(f.in, t), 1.f - EaseValue(f.out, 1.f - t), 2e-5f) << EaseName(f.in) << " at " << t;
      EXPECT_NEAR(EaseValue(f.inOut, t), 1.f - EaseValue(f.inOut, 1.f - t), 2e-5f) << EaseName(f.inOut) << " at " << t;
      // The first half of a scaled in-out curve is the in curve at double speed and half height:
      // InQuad(0.5) * 0.5 = 0.125 = InOutQuad(0.25). The second half needs no such check, as the
      // symmetry above covers it.
      if (f.inOutIsScaledIn && t < 0.5f) {
        EXPECT_NEAR(EaseValue(f.inOut, t), EaseValue(f.in, 2.f * t) * 0.5f, 2e-5f) << EaseName(f.inOut) << " at " << t;
      }
    }
  }
}

TEST(EaseTest, TheDefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
