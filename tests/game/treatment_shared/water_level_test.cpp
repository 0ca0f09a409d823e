// The water a jet fills, on the shared real water animation ("big", 4 s):
// each washed piece raises it by one part, computed in floats, the last part
// exactly to the full level, never past the animation's end.
#include "game/treatment/water_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/resources/resources.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/base/singleton.h"

namespace {

using engine::SceneObject;
using game::WaterLevel;

constexpr float kFrameTime = 1.f / 60.f;
constexpr float kBigLength = 4.f;  // the "big" animation of art/tools/water.json

class WaterLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    game::ResetSingletonsForTests();
    engine::Resources::ResetForTests();
    engine::Resources::SetRoots({std::string(DENTIST_SOURCE_DIR) + "/assets"});
    engine::Application::SetDataPath(std::string(DENTIST_SOURCE_DIR) + "/assets");
  }
  void TearDown() override {
    game::ResetSingletonsForTests();
    engine::Resources::ResetForTests();
    engine::Application::ResetForTests();
  }
  WaterLevel* Water(int parts, float empty = 0, float full = kBigLength) {
    SceneObject* o = SceneObject::Create("water");
    o->Add<engine::SkeletonImage>()->dataPath = "art/tools/water.json";
    o->SetActive(false);  // the water shows from the first rise on
    WaterLevel* level = o->Add<WaterLevel>();
    level->parts = parts;
    level->emptyTime = empty;
    level->fullTime = full;
    return level;
  }
  // Frames until the water stands at its target; false after `limit` seconds.
  bool RunUntilArrived(WaterLevel* level, double limit = 6) {
    for (double t = 0; t < limit; t += kFrameTime) {
      if (level->arrived()) return true;
      rt.Step(kFrameTime);
    }
    return level->arrived();
  }
  engine::Runtime rt;
};

TEST_F(WaterLevelTest, EachJetRaisesTheWaterOnePartAndTheLastReachesTheFullLength) {
  const std::vector<std::vector<float>> targets = {
      {4},
      {2, 4},
      {1.33333f, 2.66667f, 4},
      {1, 2, 3, 4},
      {0.8f, 1.6f, 2.4f, 3.2f, 4},
      {0.66667f, 1.33333f, 2, 2.66667f, 3.33333f, 4},
  };
  for (size_t i = 0; i < targets.size(); ++i) {
    const int n = int(i) + 1;
    SCOPED_TRACE(std::to_string(n) + " jets");
    WaterLevel* level = Water(n);
    int arrivals = 0;
    level->onArrived = [&] { ++arrivals; };
    EXPECT_FALSE(level->object()->activeSelf());
    for (int k = 1; k <= n; ++k) {
      EXPECT_NEAR(level->Target(k), targets[i][k - 1], 1e-4f) << "part " << k;
      level->RiseOnePart();
      EXPECT_TRUE(level->object()->activeSelf());
      ASSERT_TRUE(RunUntilArrived(level)) << "part " << k << " never arrives";
      EXPECT_NEAR(level->level(), targets[i][k - 1], 1e-4f) << "stands at its target, no frame past it";
      // Paused there until the next piece.
      for (int f = 0; f < 20; ++f) rt.Step(kFrameTime);
      EXPECT_NEAR(level->level(), targets[i][k - 1], 1e-4f) << "part " << k;
    }
    EXPECT_EQ(level->Target(n), kBigLength) << "exactly the full length";
    EXPECT_EQ(arrivals, n);
    level->RiseOnePart();  // a piece too many: the water stays full
    EXPECT_EQ(level->risen(), n);
    EXPECT_FLOAT_EQ(level->level(), kBigLength);
  }
}

// Targets that only just reach the end: a float sum of thirds (one ulp off
// 4 s either way), a full level past the animation's end; a rise held half
// way; and a water that starts half way (2 s to 4 s in eight parts of a
// quarter second).
TEST_F(WaterLevelTest, LevelsAtTheAnimationsEndStillArrive) {
  const float third = 4.f / 3.f;
  for (float sum : {third + third + third, std::nextafter(4.f, 5.f), std::nextafter(4.f, 0.f)}) {
    WaterLevel* level = Water(3);
    level->RiseTo(sum);
    ASSERT_TRUE(RunUntilArrived(level)) << sum;
    EXPECT_NEAR(level->level(), kBigLength, 1e-3f);
  }

  WaterLevel* capped = Water(2, 0, 10);
  EXPECT_EQ(capped->full(), kBigLength);
  capped->RiseOnePart();
  ASSERT_TRUE(RunUntilArrived(capped));
  capped->RiseOnePart();
  ASSERT_TRUE(RunUntilArrived(capped)) << "a full level past the end would never come";
  EXPECT_FLOAT_EQ(capped->level(), kBigLength);

  // The jet leaves a piece half way: the water stops, and goes on after.
  WaterLevel* held = Water(2);
  held->RiseOnePart();
  for (int f = 0; f < 30; ++f) rt.Step(kFrameTime);
  held->Hold();
  const float stopped = held->level();
  EXPECT_GT(stopped, 0.3f);
  EXPECT_LT(stopped, 1.f);
  for (int f = 0; f < 60; ++f) rt.Step(kFrameTime);
  EXPECT_FLOAT_EQ(held->level(), stopped);
  EXPECT_FALSE(held->arrived());
  held->Resume();
  ASSERT_TRUE(RunUntilArrived(held));
  EXPECT_FLOAT_EQ(held->level(), 2.f);

  WaterLevel* half = Water(8, 2, 4);
  EXPECT_FLOAT_EQ(half->level(), 2.f);
  for (int k = 1; k <= 8; ++k) {
    half->RiseOnePart();
    ASSERT_TRUE(RunUntilArrived(half));
    EXPECT_NEAR(half->level(), 2.f + 0.25f * k, 1e-4f);
  }
}

}  // namespace
