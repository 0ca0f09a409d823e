#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

int g_destroyed = 0;
struct Counter : Named<Counter> {
  void OnDestroyed() override { ++g_destroyed; }
};

struct SceneTest : ::testing::Test {
  Runtime rt;
  void SetUp() override {
    g_destroyed = 0;
    Log::SetEcho(false);
    rt.SetSceneSource([](const std::string& name, Scene&) {
      if (name == "Missing") return false;
      SceneObject::Create(name + "Root")->Add<Counter>();
      return true;
    });
  }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(SceneTest, LoadingReplacesScenesButKeepsKeptObjects) {
  SceneObject* kept = SceneObject::Create("Manager");
  kept->Add<Counter>();
  // Without this the object would go with the scene it was created in, as Temp does.
  kept->KeepAcrossLoads();
  SceneObject::Create("Temp")->Add<Counter>();
  rt.LoadScene("GameScene");
  EXPECT_NE(rt.FindObject("Temp"), nullptr) << "the load happens at the end of the frame";
  rt.Step(1.f / 60);
  EXPECT_EQ(rt.FindObject("Temp"), nullptr);
  EXPECT_NE(rt.FindObject("GameSceneRoot"), nullptr);
  EXPECT_EQ(rt.FindObject("Manager"), kept);
  EXPECT_EQ(rt.activeScene()->name(), "GameScene");
  // Temp's counter is the one destroyed; the kept manager's and the new root's are still alive.
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(SceneTest, AMissingSceneLeavesTheCurrentOne) {
  SceneObject::Create("Temp");
  rt.LoadScene("Missing");
  rt.Step(1.f / 60);
  // The failed load must be known before the old objects are cleared, or Temp would be gone.
  EXPECT_NE(rt.FindObject("Temp"), nullptr);
  EXPECT_TRUE(Log::Contains("Scene 'Missing' couldn't be loaded"));
}

TEST_F(SceneTest, BackgroundLoadWaitsForActivation) {
  auto op = rt.LoadSceneInBackground("Title");
  op->allowActivation = false;
  // More frames than the load needs, so that it is held up by the activation flag alone; progress
  // then rests at 0.9.
  for (int i = 0; i < 5; ++i) rt.Step(1.f / 60);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(rt.FindObject("TitleRoot"), nullptr);
  op->allowActivation = true;
  rt.Step(1.f / 60);
  EXPECT_TRUE(op->IsDone());
  EXPECT_NE(rt.FindObject("TitleRoot"), nullptr);
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
  SceneObject* o = SceneObject::Create("o");
  Counter* c = o->Add<Counter>();
  // Given a component, Destroy removes just that one and leaves the object in place.
  SceneObject::Destroy(c);
  EXPECT_EQ(o->Get<Counter>(), c) << "still there until the end of the frame";
  rt.Step(1.f / 60);
  EXPECT_EQ(o->Get<Counter>(), nullptr);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(rt.FindObject("o"), o);
}

}  // namespace
