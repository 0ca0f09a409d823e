/*
 * Checks that relative tweens running together on one object add up, in world units.
 */
#include "game/treatment/ts_tween.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

using namespace engine;
using game::TSTween;

namespace {

TEST(TSTweenTest, RelativeMovesOnOneObjectAddUp) {
  Runtime rt;
  SceneObject* parent = SceneObject::Create("parent");
  parent->rect().SetLocalScale({2, 2, 1});
  SceneObject* o = SceneObject::Create("o", parent);
  o->rect().SetPosition({1, 1, 0});
  Tween& x = TSTween::MvByX(o, 4, 1.f);
  TSTween::MvByX(o, -1, 0.5f);
  TSTween::MvByY(o, 3, 1.f);
  EXPECT_EQ(x.ease(), kDefaultEase);
  // After 0.5 s the -1 move is complete and the +4 move is at its eased half; after 1 s x is 1 + 4
  // - 1 = 4. Steps of 0.125 are exact in binary, so rounding does not shift these times.
  for (int i = 0; i < 4; ++i) rt.Step(0.125f);
  const float half = EaseValue(kDefaultEase, 0.5f);
  EXPECT_NEAR(o->rect().position().x, 1 + 4 * half - 1, 1e-5);
  EXPECT_NEAR(o->rect().position().y, 1 + 3 * half, 1e-5);
  for (int i = 0; i < 4; ++i) rt.Step(0.125f);
  EXPECT_NEAR(o->rect().position().x, 4, 1e-5) << "world units, whatever the parent's scale";
  EXPECT_NEAR(o->rect().position().y, 4, 1e-5);
}

}  // namespace
