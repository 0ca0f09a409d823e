#include "game/base/routine_host.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using game::RoutineHost;

namespace {

class RoutineHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    RoutineHost::SetUnusedAssetUnloader([this] { ++unloads; });
    host = SceneObject::Create("download")->Add<RoutineHost>();
    hostObject = host->object();
  }
  void TearDown() override { RoutineHost::SetUnusedAssetUnloader(nullptr); }
  void Frame() { rt.Step(1.f / 60.f); }

  // Counts its frames; `frames` steps long.
  Routine Job(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++ticks;
      co_await engine::NextFrame{};
    }
    finished = true;
  }

  engine::Runtime rt;
  RoutineHost* host = nullptr;
  Ref<SceneObject> hostObject;
  int ticks = 0;
  int unloads = 0;
  bool finished = false;
};

TEST_F(RoutineHostTest, AFinishedRoutineDisposesOfItsHost) {
  engine::RoutineHandle h = host->DestroyWhenComplete(Job(3), false);
  EXPECT_TRUE(h.running());
  for (int i = 0; i < 2; ++i) Frame();
  EXPECT_TRUE(hostObject) << "still working";
  EXPECT_FALSE(finished);
  Frame();
  Frame();
  EXPECT_TRUE(finished);
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(hostObject);
  EXPECT_EQ(unloads, 1);
}

TEST_F(RoutineHostTest, ARoutineThatEndsAtOnceStillDisposesOfItsHost) {
  host->DestroyWhenComplete(Job(0), false);
  EXPECT_TRUE(finished);
  Frame();
  EXPECT_FALSE(hostObject);
  EXPECT_EQ(unloads, 1);
}

TEST_F(RoutineHostTest, APersistentHostSurvivesSceneLoadsUntilDone) {
  rt.SetSceneSource([](const std::string&, engine::Scene&) { return true; });
  host->DestroyWhenComplete(Job(5), true);
  EXPECT_EQ(hostObject->scene(), rt.keptScene());
  rt.LoadScene("Next");
  Frame();
  EXPECT_TRUE(hostObject);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_TRUE(finished);
  EXPECT_FALSE(hostObject);
}

TEST_F(RoutineHostTest, StoppingEndsTheWorkAndDisposesOfTheHostThisFrame) {
  engine::RoutineHandle h = host->DestroyWhenComplete(Job(10), false);
  Frame();
  int before = ticks;
  host->StopRoutine(h);
  EXPECT_FALSE(h.running());
  Frame();
  EXPECT_FALSE(hostObject);
  EXPECT_EQ(ticks, before) << "the cancelled job didn't run again";
  EXPECT_FALSE(finished);
  EXPECT_EQ(unloads, 0);
}

TEST_F(RoutineHostTest, StoppingWithoutAHandleStillDisposes) {
  host->StopRoutine({});
  Frame();
  EXPECT_FALSE(hostObject);
}

}  // namespace
