/*
 * Runs an Animator, its controller parsed from JSON, on a small object tree with a SkeletonImage,
 * and checks states, triggers, clips and events frame by frame. Tests set parameters or call Play,
 * step the Runtime, then read the current state, the image's track 0 and the arm child. Parameter
 * changes take effect through transitions when frames run, so a check after SetBool or SetTrigger
 * needs at least one frame before it. A table of broken controllers covers the parser's errors.
 */
#include "engine/skeleton/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/skeleton/skeleton_image.h"
#include "fixture.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Global because the registry's factory creates the behaviour without arguments and so can't hand
// it the fixture. SetUp has to clear it, or one test would see another's hooks.
std::vector<std::string> g_hooks;

// Records its hooks; turns "PlayIdle" off once its state has played through,
// as the game's idle-once behaviour does.
class IdleOnce : public StateBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { g_hooks.push_back("enter " + s.name); }
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s) override {
    // A normalized time of 1 is one full length of the state. This only changes the parameter; the
    // transition back to "wait" is taken by the animator, one frame later at most in the tests.
    if (a.CurrentStateInfo().normalizedTime >= 1) a.SetBool("PlayIdle", false);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s) override { g_hooks.push_back("exit " + s.name); }
};

// "wait" and "idle" switch on PlayIdle. "*" lets click1 enter "hit" from any state, "hit" itself
// included, and "hit" moves on to "after" by exit time alone. The clip keys the child named "arm",
// so that name has to match the object made in SetUp.
const char* kController = R"({
  "parameters": [ { "name": "PlayIdle", "type": "bool" }, { "name": "click1", "type": "trigger" },
                  { "name": "unused", "type": "trigger" } ],
  "defaultState": "wait",
  "states": [
    { "name": "hit", "clip": { "duration": 1,
        "curves": [ { "target": "arm", "property": "x",
                      "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 100 } ] },
                    { "target": "arm", "property": "active",
                      "keys": [ { "time": 0, "value": 1 }, { "time": 0.75, "value": 0 } ] } ],
        "events": [ { "time": 0.5, "name": "PlaySound", "string": "hammer" } ] } },
    { "name": "wait" },
    { "name": "idle", "skeleton": "turn", "behaviours": ["test::IdleOnce"] },
    { "name": "after" }
  ],
  "transitions": [
    { "from": "wait", "to": "idle", "conditions": [ { "parameter": "PlayIdle", "value": true } ] },
    { "from": "idle", "to": "wait", "conditions": [ { "parameter": "PlayIdle", "value": false } ] },
    { "from": "*", "to": "hit", "conditions": [ { "parameter": "click1" } ] },
    { "from": "hit", "to": "after", "exitTime": 1 }
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_hooks.clear();
    // Registered before the controller that names "test::IdleOnce" is parsed and set.
    StateBehaviourRegistry::Register("test::IdleOnce", [] { return std::make_unique<IdleOnce>(); });
    root = SceneObject::Create("figure");
    arm = SceneObject::Create("arm", root);
    // Lives until SetUp returns, so it spans adding both components and giving them their data and
    // controller.
    Runtime::WakeHold hold(rt);
    image = root->Add<SkeletonImage>();
    image->SetSkeletonData(skeleton_test::Fixture());
    animator = root->Add<Animator>();
    AnimatorControllerLoad load = AnimatorController::Parse(kController, "test/figure.animator.json");
    ASSERT_TRUE(load) << load.error;
    animator->SetController(load.controller);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  Runtime rt;
  // These pointers are borrowed: the fixture reads through them and never deletes them.
  SceneObject* root = nullptr;
  SceneObject* arm = nullptr;
  SkeletonImage* image = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolTransitionsAndABehaviourThatPlaysTheIdleOnce) {
  // The default state is entered without any frame having run.
  EXPECT_TRUE(animator->IsInState("wait"));
  Frames(3);
  EXPECT_TRUE(animator->IsInState("wait"));
  animator->SetBool("PlayIdle", true);
  Frames(1);
  ASSERT_TRUE(animator->IsInState("idle"));
  EXPECT_EQ(image->state()->GetCurrent(0)->animationName(), "turn") << "the state plays its skeleton animation";
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"enter idle"}));
  // 59 frames in all, just under the 60 that make up the one-second length.
  Frames(58);
  EXPECT_TRUE(animator->GetBool("PlayIdle")) << "not yet played through";
  Frames(3);  // one length (1 s) in the state
  EXPECT_FALSE(animator->GetBool("PlayIdle"));
  Frames(1);
  EXPECT_TRUE(animator->IsInState("wait"));
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"enter idle", "exit idle"}));
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatTakesThem) {
  // A trigger that no transition asks for stays set and must not disturb the others.
  animator->SetTrigger("unused");
  animator->SetTrigger("click1");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("hit"));
  Frames(1);
  EXPECT_TRUE(animator->IsInState("hit")) << "the trigger was used up";
  animator->SetTrigger("click1");
  Frames(1);
  // Without a restart, two frames after entering "hit" its time would be at least 2 * kFrame.
  EXPECT_LT(animator->CurrentStateInfo().time, 2 * kFrame) << "a trigger from any state restarts the state";
  animator->ResetTrigger("click1");
  // The restart sets the count back, so these 58 frames still fall short of one second and the
  // next three go past it.
  Frames(58);
  EXPECT_TRUE(animator->IsInState("hit"));
  Frames(3);
  EXPECT_TRUE(animator->IsInState("after")) << "exit time 1 leaves after one length";
}

TEST_F(AnimatorTest, PropertyClipsKeyChildrenAndFireEventsOnce) {
  std::vector<std::string> heard;
  animator->OnEvent("PlaySound", [&](const AnimationEvent& e) { heard.push_back(e.stringValue); });
  animator->Play("hit");
  Frames(15);
  // 15 frames are 0.25 s, and x runs from 0 to 100 in one second. One frame is worth about 1.7, so
  // the tolerance of 0.1 also catches being a frame off.
  EXPECT_NEAR(arm->rect().localPosition().x, 25.f, 0.1f);
  EXPECT_TRUE(heard.empty());
  Frames(15);
  EXPECT_EQ(heard, (std::vector<std::string>{"hammer"}));
  // 50 frames are about 0.83 s, past the active key at 0.75 but before the state's exit at 1.
  Frames(20);
  EXPECT_FALSE(arm->activeSelf()) << "the active key at 0.75 switched it off";
  EXPECT_EQ(heard.size(), 1u);
  Frames(12);
  EXPECT_TRUE(animator->IsInState("after"));
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreLogged) {
  Log::Clear();
  animator->SetBool("Nope", true);
  // The name exists but belongs to a trigger, so this is reported differently from an unknown
  // name.
  animator->SetBool("click1", true);
  animator->Play("nowhere");
  EXPECT_TRUE(Log::Contains("parameter 'Nope' does not exist"));
  EXPECT_TRUE(Log::Contains("parameter 'click1' is a trigger"));
  EXPECT_TRUE(Log::Contains("state 'nowhere' does not exist"));
  EXPECT_TRUE(animator->IsInState("wait"));
}

TEST_F(AnimatorTest, RebuiltGraphicGetsTheStateAnimationBack) {
  // Needed along with Play: with PlayIdle false the transition from "idle" to "wait" would take
  // the animator out again. Ten frames are also too few for IdleOnce to switch it off.
  animator->SetBool("PlayIdle", true);
  animator->Play("idle");
  Frames(10);
  ASSERT_TRUE(animator->IsInState("idle"));
  // The rebuild empties track 0 while the animator stays in "idle". The next frame has to notice
  // that and start the state's animation again, with no state change to prompt it.
  image->Initialize(true);
  EXPECT_EQ(image->state()->GetCurrent(0), nullptr);
  Frames(1);
  ASSERT_NE(image->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(image->state()->GetCurrent(0)->animationName(), "turn");
}

// One row of the error table: a controller that must be refused, and a part of the message that
// must name the faulty field.
struct BadController {
  const char* json;
  const char* fragment;
};

class AnimatorControllerErrors : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerErrors, NameTheFileAndTheField) {
  AnimatorControllerLoad load = AnimatorController::Parse(GetParam().json, "a.json");
  ASSERT_FALSE(load);
  // rfind with position 0 can match only at the very start, so this checks that the message begins
  // with the file name.
  EXPECT_EQ(load.error.rfind("a.json: ", 0), 0u) << load.error;
  EXPECT_NE(load.error.find(GetParam().fragment), std::string::npos) << load.error;
}

// Positions in the messages count from 0, so the second of two states named "a" is reported as
// states[1]. The rows cover missing, duplicate, unknown and conflicting fields; a new parser rule
// can be covered by adding a row.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorControllerErrors,
    ::testing::Values(
        BadController{R"({})", "states: is missing"},
        BadController{R"({"states":[{"name":"a"},{"name":"a"}]})", "states[1].name: duplicate state"},
        BadController{R"({"states":[{"name":"a"}],"transitions":[{"from":"a","to":"b"}]})",
                      "transitions[0].to: unknown state 'b'"},
        BadController{
            R"({"states":[{"name":"a"}],"transitions":[{"from":"a","to":"a","conditions":[{"parameter":"p"}]}]})",
            "transitions[0].conditions[0].parameter: unknown parameter 'p'"},
        BadController{R"({"parameters":[{"name":"t","type":"trigger"}],"states":[{"name":"a"}],
                          "transitions":[{"from":"*","to":"a","conditions":[{"parameter":"t","value":false}]}]})",
                      "transitions[0].conditions[0].value"},
        BadController{R"({"parameters":[{"name":"t","type":"int"}],"states":[{"name":"a"}]})", "parameters[0].type"},
        BadController{R"({"states":[{"name":"a","skeleton":"x","clip":{}}]})", "states[0].clip: a state plays"},
        BadController{R"({"states":[{"name":"a","clip":{"curves":[{"property":"alpha","keys":[]}]}}]})",
                      "states[0].clip.curves[0].property: unknown property 'alpha'"},
        BadController{R"({"states":[{"name":"a"}],"defaultState":"b"})", "defaultState: unknown state 'b'"}));

}  // namespace
