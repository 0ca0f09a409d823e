// One tool on a target of two colliders (a tooth with a drilling and a
// washing collider that overlap in the middle), through the real 2D
// contacts: the tool enters once, leaves once, and its time counts each
// physics step once, however many of the target's colliders it touches.
#include "game/treatment/contact_timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace {

using engine::SceneObject;

constexpr float kStep = 1.f / 60.f;

// The target's handler: what a tooth would do with the timer.
class TwoColliderTooth : public engine::Named<TwoColliderTooth>, public engine::TriggerHandler {
 public:
  void OnTriggerBegin(engine::Collider& tool) override {
    if (timer.Begin(tool)) events.push_back("enter");
    elapsed = timer.Elapsed(tool);
  }
  void OnTriggerStay(engine::Collider& tool) override { elapsed = timer.Stay(tool); }
  void OnTriggerEnd(engine::Collider& tool) override {
    if (timer.End(tool)) events.push_back("exit");
  }
  game::ContactTimer timer;
  std::vector<std::string> events;
  float elapsed = 0;
};

enum class At { Out, A, Both, B };

TEST(ContactTimerTest, OneToolCountsOnceAcrossTheTargetsColliders) {
  engine::Log::SetEcho(false);
  struct Leg {
    At at;
    int steps;
  };
  struct Case {
    const char* what;
    std::vector<Leg> path;
    std::vector<std::string> events;
    int countedSteps;  // the tool's time at the end of its last contact, in steps
  };
  const std::vector<Case> cases = {
      {"enter one, leave it", {{At::A, 30}, {At::Out, 5}}, {"enter", "exit"}, 30},
      {"slide from one over both to the other",
       {{At::A, 20}, {At::Both, 20}, {At::B, 20}, {At::Out, 5}},
       {"enter", "exit"},
       60},
      {"on both at once, leave one, then the other",
       {{At::Both, 20}, {At::A, 20}, {At::Out, 5}},
       {"enter", "exit"},
       40},
      {"leave both, come back",
       {{At::A, 10}, {At::Out, 5}, {At::B, 12}, {At::Out, 5}},
       {"enter", "exit", "enter", "exit"},
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Runtime rt;
    rt.SetFixedDeltaTime(kStep);
    SceneObject* toothObject = SceneObject::Create("tooth");
    for (float x : {-40.f, 40.f}) {  // they overlap from x -10 to 10
      auto* box = toothObject->Add<engine::BoxCollider>();
      box->size = {100, 100};
      box->offset = {x, 0};
      box->isTrigger = true;
    }
    auto* tooth = toothObject->Add<TwoColliderTooth>();
    SceneObject* drill = SceneObject::Create("dental_drill");
    auto* tip = drill->Add<engine::CircleCollider>();
    tip->radius = 4;
    drill->rect().SetPosition({0, 300, 0});
    rt.Step(kStep);

    for (const Leg& leg : c.path) {
      const float x = leg.at == At::A ? -80.f : leg.at == At::B ? 80.f : 0.f;
      drill->rect().SetPosition({x, leg.at == At::Out ? 300.f : 0.f, 0});
      for (int i = 0; i < leg.steps; ++i) {
        rt.Step(kStep);
        EXPECT_EQ(tooth->timer.Touching(*tip), leg.at != At::Out);
      }
    }
    EXPECT_EQ(tooth->events, c.events);
    EXPECT_NEAR(tooth->elapsed, c.countedSteps * kStep, 0.5f * kStep);
    EXPECT_EQ(tooth->timer.touching(), 0);
    EXPECT_EQ(tooth->timer.Elapsed(*tip), 0.f) << "forgotten once it has left";
  }
}

TEST(ContactTimerTest, ResetCountsAgainWhileTheToolStaysAndADestroyedToolIsForgotten) {
  engine::Log::SetEcho(false);
  engine::Runtime rt;
  rt.SetFixedDeltaTime(kStep);
  SceneObject* toothObject = SceneObject::Create("tooth");
  toothObject->Add<engine::BoxCollider>()->isTrigger = true;
  auto* tooth = toothObject->Add<TwoColliderTooth>();
  SceneObject* drill = SceneObject::Create("dental_drill");
  auto* tip = drill->Add<engine::CircleCollider>();
  tip->radius = 4;
  for (int i = 0; i < 10; ++i) rt.Step(kStep);
  EXPECT_NEAR(tooth->timer.Elapsed(*tip), 10 * kStep, 0.5f * kStep);
  tooth->timer.Reset(*tip);
  for (int i = 0; i < 4; ++i) rt.Step(kStep);
  EXPECT_NEAR(tooth->timer.Elapsed(*tip), 4 * kStep, 0.5f * kStep);
  EXPECT_EQ(tooth->events, std::vector<std::string>{"enter"});
  drill->Destroy();
  rt.Step(kStep);
  rt.Step(kStep);
  EXPECT_EQ(tooth->timer.touching(), 0);
  EXPECT_EQ(tooth->events, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
