/*
 * Records the lifecycle hooks a component receives and compares their sequence with an expected
 * list. Recorders append tagged words to one shared list, which the fixture empties before a test,
 * so the order between objects shows too. The tests build objects, drive the runtime with Step and
 * read the list. Waking can come straight from Add, while starting and destruction wait for a
 * Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Named<Recorder> {
 public:
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  void OnWake() override { g_calls.push_back(tag_ + ".wake"); }
  void OnEnabled() override { g_calls.push_back(tag_ + ".enable"); }
  void OnStart() override { g_calls.push_back(tag_ + ".start"); }
  void OnFixedStep(float) override { g_calls.push_back(tag_ + ".fixed"); }
  void OnFrame(float) override { g_calls.push_back(tag_ + ".frame"); }
  void OnLateFrame(float) override { g_calls.push_back(tag_ + ".late"); }
  void OnDisabled() override { g_calls.push_back(tag_ + ".disable"); }
  void OnDestroyed() override { g_calls.push_back(tag_ + ".destroy"); }
  void OnAppQuit() override { g_calls.push_back(tag_ + ".quit"); }

 private:
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  Runtime rt;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossAFrame) {
  rt.SetFixedDeltaTime(1.f / 60.f);
  SceneObject* o = SceneObject::Create("a");
  o->Add<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.wake", "r.enable"}));
  g_calls.clear();
  // The step is exactly one fixed delta long, so one fixed step runs. Start comes here rather than
  // at Add, ahead of that fixed step.
  rt.Step(1.f / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.start", "r.fixed", "r.frame", "r.late"}));
  g_calls.clear();
  o->Destroy();
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  // An object marked for destruction still gets its whole frame, then disable before destroy.
  rt.Step(1.f / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.fixed", "r.frame", "r.late", "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
  SceneObject* parent = SceneObject::Create("p");
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("c", parent);
  child->Add<Recorder>();
  EXPECT_TRUE(g_calls.empty());
  // The component was added under an inactive parent, so its wake was held back until now.
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.wake", "r.enable"}));
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.disable"}));
  // The parent switches the child off in the hierarchy, while the child's own flag stays set.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, RefsEmptyOnceTargetIsDestroyed) {
  SceneObject* o = SceneObject::Create("a");
  Recorder* r = o->Add<Recorder>();
  Ref<SceneObject> ro(o);
  Ref<Recorder> rr(r);
  Ref<Component> rc = rr;
  o->Destroy();
  EXPECT_TRUE(ro && rr && rc);
  rt.Step(0.016f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rr);
  EXPECT_FALSE(rc);
  // A new object in the recycled slot is not reachable through the old handle.
  SceneObject* again = SceneObject::Create("b");
  EXPECT_FALSE(ro);
  EXPECT_NE(ro.handle(), Ref<SceneObject>(again).handle());
}

TEST_F(LifecycleTest, WakeHoldDefersWakingUntilReleased) {
  {
    // The inner scope matters: the hold's destructor lets the wakes go at the closing brace, in
    // creation order, and "a" gets both its hooks before "b" gets its first.
    Runtime::WakeHold hold(rt);
    SceneObject::Create("a")->Add<Recorder>("a");
    SceneObject::Create("b")->Add<Recorder>("b");
    EXPECT_TRUE(g_calls.empty());
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.wake", "a.enable", "b.wake", "b.enable"}));
}

TEST_F(LifecycleTest, QuitReachesEveryWokenComponent) {
  SceneObject::Create("a")->Add<Recorder>();
  rt.Quit();
  EXPECT_EQ(g_calls.back(), "r.quit");
  EXPECT_TRUE(rt.quitting());
}

}  // namespace
