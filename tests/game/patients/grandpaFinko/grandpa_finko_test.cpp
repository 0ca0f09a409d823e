// Grandpa Finko treated from the first step to the last through the demo's
// play script (real presses, drags and taps), and the cases of his
// injections, gum stages, drill and hammers. The cases hold a tool with a
// real press and put its trigger on the target within the hold delay (the
// tool does not follow the finger yet), which is all they check.
#include <string>
#include <vector>

#include "engine/device/vibration.h"
#include "engine/physics/collider.h"
#include "game/base/msg.h"
#include "game/patients/grandpaFinko/grandpa_drill.h"
#include "game/patients/grandpaFinko/grandpa_finko_ctrl.h"
#include "game/patients/grandpaFinko/grandpa_hammer.h"
#include "game/patients/grandpaFinko/grandpa_injection.h"
#include "game/treatment/drag.h"
#include "tests/game/patients/patient_fixture.h"

namespace grandpa_test {
namespace {

using namespace engine;

class GrandpaTest : public patient_test::PatientTest {
 protected:
  GrandpaTest() : PatientTest("grandpaFinko") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e : {"SuccessSyring", "GrandpaGumComplete", "GrandpaHammerComplete", "ShowHandGuide"})
      bus->Listen(e);
    Vibration::ResetForTests();
    ctrl = PlacePatient<game::GrandpaFinkoCtrl>();
    ASSERT_NE(ctrl, nullptr);
  }
  void TearDown() override {
    Vibration::ResetForTests();
    PatientTest::TearDown();
  }

  // Moves `tool` until the centre of `collider` lies on `world`, a frame a
  // pass (the tools move their triggers with the jaw they are over).
  void PlaceOn(SceneObject* tool, const Collider& collider, glm::vec3 world) {
    for (int i = 0; i < 4; ++i) {
      const Bounds2 b = collider.WorldBounds();
      glm::vec3 d = world - glm::vec3((b.min + b.max) * 0.5f, 0);
      d.z = 0;
      tool->rect().SetPosition(tool->rect().position() + d);
      Frame();
    }
  }
  glm::vec3 CentreOf(const Collider& c) const {
    const Bounds2 b = c.WorldBounds();
    return glm::vec3((b.min + b.max) * 0.5f, 0);
  }

  // --- step 1 ---
  SceneObject* Syringe() const { return Find("StepOne/syring"); }
  game::GrandpaStepOneCtrl* Injections() const { return Find("StepOne")->Get<game::GrandpaStepOneCtrl>(); }
  game::SyringGumCtrl* Target(int i) const {
    return Find("StepOne/target" + std::to_string(i))->Get<game::SyringGumCtrl>();
  }
  // Begins step 1 and waits until the syringe has slid in.
  void SyringeIn() {
    BeginStep(1);
    ASSERT_TRUE(RunUntil([&] { return bus->Count("ShowHandGuide") == 1; }, 2));
  }
  // Presses the syringe and puts its needle on target i.
  void Inject(int i) {
    Press(Syringe()->rect().position());
    PlaceOn(Syringe(), *Syringe()->Get<BoxCollider>(), CentreOf(*Target(i)->collision));
    Release();
  }
  // Waits until the running injection is over.
  void InjectionDone() {
    ASSERT_TRUE(RunUntil([&] { return !Injections()->injecting(); }, 3));
  }

  // --- step 2 ---
  SceneObject* Drill() const { return Find("StepTwo/drillObj"); }
  game::GrandpaGumCtrl* Stage(const std::string& name) const {
    return Find("StepTwo/" + name)->Get<game::GrandpaGumCtrl>();
  }
  // A stand-in drill tip: a collider named "drillObj" with no drag (always "held").
  SceneObject* DrillTip(glm::vec3 world, const std::string& name = "drillObj") {
    SceneObject* tip = SceneObject::Create(name, Find("StepTwo"));
    tip->Add<CircleCollider>()->radius = 20;
    tip->rect().SetPosition(world);
    return tip;
  }

  // --- step 3 ---
  game::GrandpaHammerCtrl* Hammer(const std::string& name) const {
    return Find("StepThree/" + name)->Get<game::GrandpaHammerCtrl>();
  }
  // One tap where a hammer's hint shows (on the step's button over the
  // mouth), press and release a frame apart.
  void TapHammer(const std::string& name) {
    Press(World("StepThree/" + name + "/GuidePos"));
    Release();
  }

  game::GrandpaFinkoCtrl* ctrl = nullptr;
};

TEST_F(GrandpaTest, IsTreatedFromTheFirstStepToTheLastThroughTouches) {
  Run(1.2);
  EXPECT_EQ(SoundCount("grandpa_give injection"), 1);

  // Step 1: both injections, the rings' numbed spots stay.
  BeginStep(1);
  PlayStep(1);
  EXPECT_EQ(bus->Count("SuccessSyring"), 1);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 0) - bus->TimeOf("SuccessSyring"), 1.0, 2 * kFrame);
  EXPECT_EQ(SoundCount("prick+push med"), 2);
  EXPECT_FALSE(Shown("StepOne/syring"));
  EXPECT_FALSE(Shown("StepOne/quan1_1"));
  EXPECT_FALSE(Shown("StepOne/quan2_2"));
  EXPECT_EQ(Find("StepOne/quan3_1")->Get<Image>()->color().a, 1.f);
  EXPECT_EQ(Find("StepOne/quan3_2")->Get<Image>()->color().a, 1.f);
  Run(1);
  EXPECT_EQ(SoundCount("grandpa_create holes"), 1);

  // Step 2: three stages of three counted contacts on each gum, each a buzz.
  BeginStep(2);
  EXPECT_FALSE(Shown("StepOne"));
  PlayStep(2);
  EXPECT_EQ(bus->Count("GrandpaGumComplete"), 2);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 1) - bus->TimeOf("GrandpaGumComplete", 1), 1.0, 2 * kFrame);
  EXPECT_EQ(Vibration::count(), 18);
  EXPECT_GE(SoundCount("drilling"), 1);
  EXPECT_FALSE(Shown("StepTwo/drillObj"));
  for (const char* done : {"StepTwo/UpperHole", "StepTwo/LowerHole"}) EXPECT_TRUE(Shown(done)) << done;
  for (const char* gone : {"StepTwo/Upper3", "StepTwo/Lower3", "StepTwo/UpperGuide", "StepTwo/LowerGuide"})
    EXPECT_FALSE(Shown(gone)) << gone;
  Run(1);
  EXPECT_EQ(SoundCount("grandpa_put teeth"), 1);

  // Step 3: the lower implant comes only after the upper one is in.
  BeginStep(3);
  EXPECT_FALSE(Shown("upper_gum"));
  EXPECT_FALSE(Shown("StepTwo"));
  EXPECT_TRUE(Shown("StepThree/hammer_upper"));
  EXPECT_FALSE(Shown("StepThree/hammer_lower"));
  bool lowerEarly = false;
  PlayStep(3, [&] { lowerEarly |= bus->Count("GrandpaHammerComplete") == 0 && Shown("StepThree/hammer_lower"); });
  EXPECT_FALSE(lowerEarly);
  EXPECT_EQ(bus->Count("GrandpaHammerComplete"), 2);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 2) - bus->TimeOf("GrandpaHammerComplete", 1), 2.0, 2 * kFrame);
  EXPECT_EQ(SoundCount("hammer"), 8) << "one per tap, from the swing's sound event";
  EXPECT_TRUE(Shown("StepThree/Stars"));
  Run(3);
  EXPECT_EQ(bus->Count("FinishStep"), 3);
}

// --- Step 1: the injections -----------------------------------------------------

// The second slide hint leads to the gum still to inject.
struct HintCase {
  int first;  // the target injected first
  const char* from;
  const char* to;
};
class GrandpaSecondHint : public GrandpaTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(GrandpaSecondHint, LeadsToTheGumLeft) {
  const HintCase& c = GetParam();
  SyringeIn();
  game::HandTip* tip = Find("StepOne/HandTip")->Get<game::HandTip>();
  EXPECT_EQ(tip->endPos, Find("StepOne/handDownPos1")->rect().localPosition()) << "the first hint: the upper gum";
  Inject(c.first);
  EXPECT_TRUE(Injections()->injecting());
  EXPECT_EQ(Injections()->isUp, c.first == 1);
  InjectionDone();
  EXPECT_EQ(tip->tipType, game::HandTipType::SameDraw);
  EXPECT_EQ(tip->startPos, Find(std::string("StepOne/") + c.from)->rect().localPosition());
  EXPECT_EQ(tip->endPos, Find(std::string("StepOne/") + c.to)->rect().localPosition());
}

INSTANTIATE_TEST_SUITE_P(FirstInjection, GrandpaSecondHint,
                         ::testing::Values(HintCase{2, "handUpPos1", "handDownPos1"},
                                           HintCase{1, "handUpPos2", "handDownPos2"}),
                         [](const auto& info) { return info.param.first == 1 ? "Upper" : "Lower"; });

// A gum target takes only the syringe in the child's hand.
TEST_F(GrandpaTest, AGumTargetTakesOnlyTheHeldSyringe) {
  SyringeIn();
  // Another tool's collider on the upper target: nothing.
  SceneObject* other = SceneObject::Create("drillObj", Find("StepOne"));
  other->Add<BoxCollider>()->size = {80, 80};
  other->rect().SetPosition(CentreOf(*Target(1)->collision));
  Run(0.2);
  EXPECT_FALSE(Target(1)->used());
  EXPECT_TRUE(Shown("StepOne/target1/Glow"));
  other->SetActive(false);

  // The syringe put there without a finger on it: nothing, until it is taken.
  PlaceOn(Syringe(), *Syringe()->Get<BoxCollider>(), CentreOf(*Target(1)->collision));
  Run(0.2);
  EXPECT_FALSE(Target(1)->used());
  EXPECT_EQ(Injections()->count, 0);
  Press(Syringe()->rect().position());
  EXPECT_TRUE(RunUntil([&] { return Target(1)->used(); }, 0.1)) << "taken while it lies on the gum";
  EXPECT_FALSE(Shown("StepOne/target1/Glow"));
  EXPECT_FALSE(Syringe()->activeSelf()) << "the injection shows its own syringe";
  Release();
  InjectionDone();
  EXPECT_EQ(Injections()->count, 1);
}

// Only one injection runs at a time: the held syringe over both targets at
// once reaches one of them, a stray trigger during the injection is ignored,
// and the step ends once, after the second.
TEST_F(GrandpaTest, OneInjectionRunsAtATime) {
  SyringeIn();
  Find("StepOne/target2")->rect().SetPosition(Find("StepOne/target1")->rect().position());
  Inject(1);
  EXPECT_EQ(Injections()->count, 1);
  EXPECT_NE(Target(1)->used(), Target(2)->used());
  game::Msg::Send("GrandpaStepOneDownTrigger", glm::vec3(0), glm::vec3(0), std::string("animation2"));
  EXPECT_EQ(Injections()->count, 1);
  InjectionDone();
  Run(1);
  EXPECT_EQ(bus->Count("SuccessSyring"), 0);
  Inject(Target(1)->used() ? 2 : 1);
  InjectionDone();
  Run(1.5);
  EXPECT_EQ(bus->Count("SuccessSyring"), 1);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
}

// Between the injections the syringe waits where it slid in to, off the gum
// left: even with that gum right under the world origin it does not inject
// by itself.
TEST_F(GrandpaTest, TheSyringeWaitsBesideTheMouthBetweenTheInjections) {
  SyringeIn();
  // The upper target where the syringe's trigger would lie at the origin.
  const glm::vec2 upperOffset = game::SyringCtrl::kUpperJaw.colliderOffset;
  Find("StepOne/target1")->rect().SetLocalPosition(glm::vec3(upperOffset, 0));
  Inject(2);
  InjectionDone();
  Run(1);
  EXPECT_EQ(Injections()->count, 1);
  EXPECT_FALSE(Target(1)->used());
  EXPECT_TRUE(Syringe()->activeSelf());
  EXPECT_NEAR(glm::distance(Syringe()->rect().position(), World("StepOne/SyringPos")), 0, 1e-3f);
  EXPECT_TRUE(Syringe()->Get<game::Drag>()->enabled());
  // There, as shipped, its trigger touches neither gum.
  const Bounds2 needle = Syringe()->Get<BoxCollider>()->WorldBounds();
  SceneObject* lower = Find("StepOne/target2");
  EXPECT_FALSE(needle.Overlaps(lower->Get<Collider>()->WorldBounds()));
}

// --- Step 2: the gum stages and the drill ----------------------------------------------

// A stage counts drill contacts at least timeCount (0.2 s) apart; the third
// moves it on to the next stage.
struct ContactCase {
  double seconds;
  int counted;
};
class GrandpaGumStage : public GrandpaTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(GrandpaGumStage, CountsContactsAtLeastTimeCountApart) {
  const ContactCase& c = GetParam();
  BeginStep(2);
  Run(0.5);  // the stage's first wait has run down
  game::GrandpaGumCtrl* stage = Stage("Lower1");
  SceneObject* tip = DrillTip(World("StepTwo/Lower1"));
  Run(c.seconds);
  tip->SetActive(false);
  EXPECT_EQ(stage->trigCount, c.counted);
  EXPECT_EQ(Vibration::count(), c.counted);
  Run(1);
  EXPECT_EQ(Shown("StepTwo/Lower2"), c.counted == 3);
  EXPECT_EQ(Shown("StepTwo/Lower1"), c.counted < 3);
  if (c.counted == 3) {
    EXPECT_TRUE(Find("StepTwo/Lower2")->Get<PolygonCollider>()->enabled()) << "the next stage takes the drill";
    EXPECT_EQ(bus->Count("GrandpaGumComplete"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Contact, GrandpaGumStage,
                         ::testing::Values(ContactCase{0.1, 1}, ContactCase{0.3, 2}, ContactCase{0.5, 3}),
                         [](const auto& info) { return std::to_string(int(info.param.seconds * 1000)) + "ms"; });

// Only the drill counts, and only while held; the last stage opens the gum
// even without its guide.
TEST_F(GrandpaTest, OnlyTheHeldDrillOpensAGumAndTheGuideMayBeMissing) {
  BeginStep(2);
  Run(0.5);
  SceneObject* stranger = DrillTip(World("StepTwo/Upper1"), "syring");
  Run(0.5);
  stranger->SetActive(false);
  // The real drill dropped on the stage, not held.
  PlaceOn(Drill(), *Drill()->Get<PolygonCollider>(), World("StepTwo/Upper1"));
  Run(0.5);
  EXPECT_EQ(Stage("Upper1")->trigCount, 0);
  EXPECT_EQ(Vibration::count(), 0);
  Drill()->SetActive(false);

  Stage("Upper3")->guideObj = {};
  SceneObject* tip = DrillTip(World("StepTwo/Upper1"));
  ASSERT_TRUE(RunUntil([&] { return bus->Count("GrandpaGumComplete") == 1; }, 6));
  tip->SetActive(false);
  EXPECT_TRUE(Shown("StepTwo/UpperHole"));
  EXPECT_FALSE(Shown("StepTwo/Upper3"));
  EXPECT_TRUE(Shown("StepTwo/UpperGuide")) << "no guide given to hide";
  EXPECT_EQ(Vibration::count(), 9);
  Run(2);
  EXPECT_EQ(bus->Count("FinishStep"), 0) << "one gum of two";
}

// The drill drills from the first move of every hold until that hold ends.
TEST_F(GrandpaTest, TheDrillDrillsDuringEveryHoldAndStopsOnRelease) {
  BeginStep(2);
  Run(1.2);
  auto* drill = Drill()->Get<game::GrandpaDrillCtrl>();
  Animator* animator = drill->animator.get();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(drill->img->color().a, 1.f) << "faded in";
  auto drillingNow = [&] {
    for (const Ref<SoundSource>& s : game::AudioManager::Instance()->effectSources)
      if (s && s->isPlaying() && s->clip() && s->clip()->name() == "drilling") return true;
    return false;
  };
  for (int hold = 1; hold <= 2; ++hold) {
    SCOPED_TRACE("hold " + std::to_string(hold));
    const glm::vec3 at = Drill()->rect().position();
    Press(at);
    EXPECT_FALSE(drill->drilling()) << "not before it moves";
    for (int i = 1; i <= 10; ++i) MoveTo(at + glm::vec3(-0.1f * i, 0.05f * i, 0));
    EXPECT_TRUE(drill->drilling());
    EXPECT_TRUE(animator->GetBool("start_drill_down"));
    EXPECT_TRUE(animator->IsInState("drill"));
    EXPECT_TRUE(drillingNow());
    EXPECT_EQ(SoundCount("drilling"), hold);
    Release();
    Frame();
    EXPECT_FALSE(drill->drilling());
    EXPECT_FALSE(animator->GetBool("start_drill_down"));
    EXPECT_FALSE(drillingNow());
    Run(0.6);  // home again
  }
}

// --- Step 3: the hammers -------------------------------------------------------------------

// Taps come through the button (its own 0.5 s lock) and a hammer takes one a
// second at most; four taps finish an implant, a tap after that does nothing
// to it and goes to the lower one once that has come.
struct TapCase {
  double every;
  int taps;
  int upper, lower;  // taps each hammer took
};
class GrandpaHammerTaps : public GrandpaTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(GrandpaHammerTaps, FasterThanTheLockAreIgnored) {
  const TapCase& c = GetParam();
  BeginStep(3);
  Run(0.6);
  for (int i = 0; i < c.taps; ++i) {
    const double start = now();
    TapHammer("hammer_upper");
    Run(c.every - (now() - start));
  }
  Run(1.5);
  EXPECT_EQ(Hammer("hammer_upper")->clickCount, c.upper);
  EXPECT_EQ(Hammer("hammer_lower")->clickCount, c.lower);
  EXPECT_EQ(SoundCount("hammer"), c.upper + c.lower) << "one per tap taken, from the swing's sound event";
  EXPECT_EQ(bus->Count("GrandpaHammerComplete"), c.upper == 4 ? 1 : 0);
  EXPECT_EQ(Shown("StepThree/hammer_lower"), c.upper == 4) << "the lower implant comes after the upper one";
  EXPECT_EQ(bus->Count("FinishStep"), 0);
}

INSTANTIATE_TEST_SUITE_P(Taps, GrandpaHammerTaps,
                         ::testing::Values(TapCase{0.3, 7, 2, 0}, TapCase{0.6, 7, 4, 0}, TapCase{0.9, 4, 2, 0},
                                           TapCase{1.1, 5, 4, 1}),
                         [](const auto& info) {
                           return "Every" + std::to_string(int(info.param.every * 1000)) + "ms" +
                                  std::to_string(info.param.taps) + "Taps";
                         });

// The second implant ends the treatment two seconds after its last tap has played.
TEST_F(GrandpaTest, TheSecondImplantEndsTheTreatment) {
  BeginStep(3);
  Run(0.6);
  for (const char* name : {"hammer_upper", "hammer_lower"})
    for (int i = 0; i < game::GrandpaHammerCtrl::kTaps; ++i) {
      TapHammer(name);
      Run(1.1);
    }
  ASSERT_TRUE(RunUntil([&] { return bus->Count("GrandpaHammerComplete") == 2; }, 2));
  EXPECT_EQ(Hammer("hammer_upper")->clickCount, 4);
  EXPECT_EQ(Find("StepThree/hammer_lower/Guide")->Get<Image>()->color().a, 0.f);
  EXPECT_TRUE(Shown("StepThree/Stars"));
  const double second = bus->TimeOf("GrandpaHammerComplete", 1);
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 3));
  EXPECT_NEAR(bus->TimeOf("FinishStep") - second, 2.0, 2 * kFrame);
  TapHammer("hammer_lower");
  Run(3);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
  EXPECT_EQ(SoundCount("hammer"), 8);
}

}  // namespace
}  // namespace grandpa_test
