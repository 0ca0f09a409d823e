#include "game/base/singleton.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/base/component_singleton.h"
#include "game/base/ts_singleton.h"

using engine::Log;
using engine::Runtime;
using engine::SceneObject;

namespace game {
class AppTestMgr : public Singleton<AppTestMgr> {
 public:
  int wakes = 0;
  void OnWake() override { ++wakes; }
};
// A manager that asks for itself while it wakes, as managers that register
// with each other do.
class SelfAskingMgr : public Singleton<SelfAskingMgr> {
 public:
  SelfAskingMgr* seenInWake = nullptr;
  void OnWake() override { seenInWake = Instance(); }
};
namespace ts {
class TsTestThing : public Singleton<TsTestThing> {};
}  // namespace ts
}  // namespace game

namespace kytheon::util {
class KitTestMgr : public ComponentSingleton<KitTestMgr> {};
}  // namespace kytheon::util

namespace {

using game::AppTestMgr;
using game::ts::TsTestThing;
using kytheon::util::KitTestMgr;

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ResetSingletonsForTests();
    engine::Application::ResetForTests();
    Log::SetEcho(false);
    Log::Clear();
    rt.SetSceneSource([](const std::string&, engine::Scene&) { return true; });
  }
  void TearDown() override { game::ResetSingletonsForTests(); }
  void LoadNextScene() {
    rt.LoadScene("Next");
    rt.Step(1.f / 60.f);
  }
  Runtime rt;
};

TEST(GameTypeName, DropsTheGameNamespaceAndDotsTheRest) {
  EXPECT_EQ(game::GameTypeName("game::GameMgr"), "GameMgr");
  EXPECT_EQ(game::GameTypeName("game::ts::TsTestThing"), "ts.TsTestThing");
  EXPECT_EQ(game::GameTypeName("kytheon::util::KyApplication"), "kytheon.util.KyApplication");
  EXPECT_EQ(game::GameTypeName("gamey::X"), "gamey.X");
  EXPECT_EQ(game::GameTypeName<KitTestMgr>(), "kytheon.util.KitTestMgr");
}

TEST_F(SingletonTest, FirstAccessCreatesAnObjectNamedAfterTheTypeThatSurvivesLoads) {
  AppTestMgr* m = AppTestMgr::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->object()->name(), "AppTestMgr");
  EXPECT_EQ(m->object()->scene(), rt.keptScene());
  EXPECT_EQ(m->wakes, 1);
  EXPECT_EQ(AppTestMgr::Instance(), m);
  LoadNextScene();
  EXPECT_EQ(AppTestMgr::Instance(), m);
  EXPECT_EQ(rt.FindAll<AppTestMgr>().size(), 1u);
}

TEST_F(SingletonTest, AnObjectNamedAfterTheTypeGetsTheComponent) {
  SceneObject* named = SceneObject::Create("AppTestMgr");
  AppTestMgr* m = AppTestMgr::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->object(), named);
}

TEST_F(SingletonTest, TwoPlacedManagersUseTheFirstAndSaySo) {
  AppTestMgr* first = SceneObject::Create("one")->Add<AppTestMgr>();
  SceneObject::Create("two")->Add<AppTestMgr>();
  EXPECT_EQ(AppTestMgr::Instance(), first);
  EXPECT_EQ(Log::Count("There is more than one AppTestMgr in the scene."), 1);
  EXPECT_EQ(AppTestMgr::Instance(), first);
  EXPECT_EQ(Log::Count("There is more than one AppTestMgr in the scene."), 1) << "said once, at resolution";
}

TEST_F(SingletonTest, APlacedManagerGoesWithItsSceneAndIsThenResolvedAgain) {
  AppTestMgr* placed = SceneObject::Create("placed")->Add<AppTestMgr>();
  ASSERT_EQ(AppTestMgr::Instance(), placed);
  EXPECT_NE(placed->object()->scene(), rt.keptScene()) << "a placed manager is not kept";
  LoadNextScene();
  AppTestMgr* again = AppTestMgr::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->object()->name(), "AppTestMgr");
  EXPECT_EQ(again->object()->scene(), rt.keptScene());
}

TEST_F(SingletonTest, AfterQuitTheAccessorReturnsNothingAndCreatesNothing) {
  AppTestMgr* m = AppTestMgr::Instance();
  ASSERT_NE(m, nullptr);
  rt.Quit();
  EXPECT_EQ(AppTestMgr::Instance(), nullptr);
  m->object()->Destroy();
  rt.Step(1.f / 60.f);
  EXPECT_EQ(AppTestMgr::Instance(), nullptr);
  EXPECT_TRUE(rt.FindAll<AppTestMgr>().empty());
  game::ResetSingletonsForTests();
  EXPECT_NE(AppTestMgr::Instance(), nullptr) << "the test reset clears the closing flag";
}

TEST_F(SingletonTest, AManagerMayAskForItselfWhileItWakes) {
  game::SelfAskingMgr* m = game::SelfAskingMgr::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->seenInWake, m);
  EXPECT_EQ(rt.FindAll<game::SelfAskingMgr>().size(), 1u);
}

TEST_F(SingletonTest, KitSingletonIgnoresPlacedInstancesAndSetsFramePacing) {
  ASSERT_EQ(engine::Application::vSyncCount(), 1);
  engine::Application::SetTargetFrameRate(30);
  KitTestMgr* placed = SceneObject::Create("placed")->Add<KitTestMgr>();
  EXPECT_EQ(engine::Application::vSyncCount(), 0);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  KitTestMgr* k = KitTestMgr::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_NE(k, placed) << "the kit accessor never searches the scene";
  EXPECT_EQ(k->object()->name(), "kytheon.util.KitTestMgr");
  EXPECT_EQ(k->object()->scene(), rt.keptScene());
  EXPECT_EQ(KitTestMgr::Instance(), k);
  EXPECT_EQ(Log::Lines().size(), 0u);
}

TEST_F(SingletonTest, KitSingletonStillAnswersAfterQuit) {
  KitTestMgr* k = KitTestMgr::Instance();
  rt.Quit();
  EXPECT_EQ(KitTestMgr::Instance(), k);
}

TEST_F(SingletonTest, TsSingletonTakesAPlacedOneQuietly) {
  TsTestThing* first = SceneObject::Create("a")->Add<TsTestThing>();
  SceneObject::Create("b")->Add<TsTestThing>();
  EXPECT_EQ(TsTestThing::Instance(), first);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SingletonTest, TsSingletonCreatesItsObjectAndStopsForGoodOnceItIsDestroyed) {
  TsTestThing* t = TsTestThing::Instance();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->object()->name(), "(singleton) ts.TsTestThing");
  EXPECT_EQ(t->object()->scene(), rt.keptScene());
  // Destroying some other TsTestThing doesn't count.
  SceneObject* other = SceneObject::Create("other");
  other->Add<TsTestThing>();
  other->Destroy();
  rt.Step(1.f / 60.f);
  EXPECT_EQ(TsTestThing::Instance(), t);
  t->object()->Destroy();
  rt.Step(1.f / 60.f);
  EXPECT_EQ(TsTestThing::Instance(), nullptr);
  EXPECT_EQ(TsTestThing::Instance(), nullptr);
}

}  // namespace
