// The hippo treated from the first step to the last with one finger (the
// demo's play script drags the drill, jet, suction and caps through the
// runtime's pointer), and the cases of its teeth and caps: the smoke and the
// dirt of a tooth drilled more often than it has pictures, and the right,
// wrong and early caps.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/vibration.h"
#include "engine/physics/collider.h"
#include "game/patients/hippo/hippo_ctrl.h"
#include "game/patients/hippo/hippo_tools.h"
#include "tests/game/patients/patient_fixture.h"

namespace hippo_test {
namespace {

using namespace engine;
using game::ToothCtrlHippo;

class HippoTest : public patient_test::PatientTest {
 protected:
  HippoTest() : PatientTest("hippo") {}

  void SetUp() override {
    PatientTest::SetUp();
    Vibration::ResetForTests();
    for (const char* e : {"SisterDentalDrillUseSucceed", "OralIrrigatorFinishListen", "OralIrrigatorFinish",
                          "WaterAbsorptionWorkOver", "SuccessInstallingTooth", "TriggerExitSisterFinko"})
      bus->Listen(e);
    ctrl = PlacePatient<game::HippoCtrl>();
    ASSERT_NE(ctrl, nullptr);
  }
  void TearDown() override {
    Vibration::ResetForTests();
    PatientTest::TearDown();
  }

  std::string ToothPath(int n) const { return "Mouth/Teeth/Tooth" + std::to_string(n); }
  ToothCtrlHippo* Tooth(int n) const { return Find(ToothPath(n))->Get<ToothCtrlHippo>(); }
  float SmokeAlpha(int n) const { return Find(ToothPath(n) + "/Smoke")->Get<SkeletonImage>()->color().a; }

  game::HippoCtrl* ctrl = nullptr;
};

TEST_F(HippoTest, IsTreatedFromTheFirstStepToTheLastWithOneFinger) {
  Run(1.2);
  EXPECT_EQ(SoundCount("hippo_let's remove"), 1);

  // Step 1: three drill actions a tooth, the smoke a third lighter each.
  BeginStep(1);
  PlayStep(1, [&] {
    if (Tooth(1)->drilled() != Tooth(2)->drilled()) {
      EXPECT_EQ(bus->Count("FinishStep"), 0) << "one drilled tooth does not end step 1";
    }
  });
  Run(1.1);  // the smoke's last fade
  for (int n : {1, 2}) {
    EXPECT_EQ(Tooth(n)->index, 3) << "tooth " << n;
    EXPECT_TRUE(Shown(ToothPath(n) + "/BlackTooth/Stage3"));
    EXPECT_FALSE(Shown(ToothPath(n) + "/BlackTooth/Stage0"));
    EXPECT_TRUE(Shown(ToothPath(n) + "/Dirt3")) << "the drilling leaves its dirt";
    EXPECT_NEAR(SmokeAlpha(n), 0.01f, 1e-4f);
    EXPECT_FALSE(Find(ToothPath(n))->Get<PolygonCollider>()->enabled());
    EXPECT_TRUE(Find(ToothPath(n))->Get<BoxCollider>()->enabled());
  }
  EXPECT_EQ(bus->Count("SisterDentalDrillUseSucceed"), 2);
  EXPECT_EQ(Vibration::count(), 6) << "one buzz per stage drilled";
  EXPECT_FALSE(Shown("DentalDrill"));
  EXPECT_EQ(SoundCount("hippo_wash flakes"), 1);

  // Step 2: the jet washes both teeth; the step ends washAnimMoveTime later.
  BeginStep(2);
  PlayStep(2);
  EXPECT_EQ(bus->Count("OralIrrigatorFinishListen"), 2);
  EXPECT_EQ(bus->Count("OralIrrigatorFinish"), 1);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 1) - bus->TimeOf("OralIrrigatorFinish"), ctrl->washAnimMoveTime, 0.02);
  for (int n : {1, 2}) {
    EXPECT_FALSE(Shown(ToothPath(n) + "/Dirt1")) << "tooth " << n << " is washed";
    EXPECT_TRUE(Find(ToothPath(n))->Get<PolygonCollider>()->enabled()) << "both colliders on once washed";
  }
  EXPECT_FALSE(Shown("WashJet"));
  EXPECT_GT(SoundCount("squirt"), 0);
  Run(0.6);
  EXPECT_EQ(SoundCount("mommyfinko_water out"), 1);

  // Step 3: the suction comes in, the water is its target, and it sucks it up.
  BeginStep(3);
  EXPECT_TRUE(Find("Mouth/water")->Get<BoxCollider>()->enabled());
  PlayStep(3);
  EXPECT_EQ(bus->Count("WaterAbsorptionWorkOver"), 1);
  EXPECT_EQ(SoundCount("absorbing water"), 1);
  Run(0.6);
  EXPECT_EQ(SoundCount("orangealien_treat cavity"), 1);

  // Step 4: each cap on its own tooth; the stars, and the end 2 s later.
  const double step4 = now();
  BeginStep(4);
  EXPECT_TRUE(Shown("StepFour"));
  PlayStep(4);
  EXPECT_EQ(bus->Count("SuccessInstallingTooth"), 2);
  for (int n : {1, 2}) {
    EXPECT_FALSE(Shown("StepFour/Cap" + std::to_string(n))) << "cap " << n << " is on its tooth";
    EXPECT_TRUE(Shown("StepFour/Target" + std::to_string(n) + "/Teeth"));
    EXPECT_FALSE(Shown("StepFour/Target" + std::to_string(n) + "/Guide"));
  }
  EXPECT_TRUE(Shown("Mouth/EndingStar"));
  EXPECT_NEAR(bus->TimeOf("FinishStep", 3) - bus->TimeOf("SuccessInstallingTooth", 1), 2.0, 0.02);
  EXPECT_EQ(SoundCount("tooth cap applied"), 2);
  EXPECT_EQ(SoundCount("wrong"), 0);
  const std::vector<double> guides = StartsOf("tooth cap shining guide");
  ASSERT_GE(guides.size(), 2u);
  EXPECT_NEAR(guides[0] - step4, 0.8, 0.05) << "both targets' first guide";
  EXPECT_EQ(SoundCount("hippo_which shape"), 1);

  // Late or repeated news ends no step twice.
  for (const char* e :
       {"SisterDentalDrillUseSucceed", "OralIrrigatorFinish", "WaterAbsorptionWorkOver", "SuccessInstallingTooth"})
    game::Msg::Send(e);
  Run(3);
  EXPECT_EQ(bus->Count("FinishStep"), 4);
}

// A tooth drilled more often than it has dirt pictures, and past the third
// stage: the smoke never goes below clear and no missing picture is read.
TEST_F(HippoTest, ExtraStagesKeepTheSmokeClearAndTheDirtInRange) {
  ToothCtrlHippo* tooth = Tooth(1);
  SceneObject* last = tooth->blackTeethList.back().get();
  for (int k = 0; k < 3; ++k) {
    SceneObject* stage = SceneObject::Create("Extra" + std::to_string(k));
    stage->SetParent(last->parent(), false);
    stage->SetActive(false);
    tooth->blackTeethList.push_back(Ref<SceneObject>(stage));
  }
  tooth->blackDirtyList.resize(1);
  BeginStep(1);
  Run(1.1);
  SceneObject* drill = Find("DentalDrill");
  Collider* bit = Find("DentalDrill/dental_drill")->Get<Collider>();
  const Bounds2 b = bit->WorldBounds();
  glm::vec3 d = World(ToothPath(1)) - glm::vec3((b.min + b.max) * 0.5f, 0);
  d.z = 0;
  drill->rect().SetPosition(drill->rect().position() + d);
  ASSERT_TRUE(RunUntil([&] { return tooth->index == 6; }, 5));
  Run(1.1);
  EXPECT_EQ(SmokeAlpha(1), 0.f) << "six actions: clamped, not 1 - 0.33 x 6";
  EXPECT_TRUE(Shown(ToothPath(1) + "/Dirt1"));
  EXPECT_EQ(Vibration::count(), 6);
  ASSERT_TRUE(RunUntil([&] { return tooth->drilled(); }, 1));
  EXPECT_EQ(bus->Count("SisterDentalDrillUseSucceed"), 1);
  EXPECT_EQ(bus->Count("FinishStep"), 0) << "one tooth drilled does not end the step";
}

// A cap dragged by the finger onto a target and let go there.
struct CapCase {
  const char* name;
  int cap, target;  // the cap dragged onto the target (Cap n is Target n's)
  double startAt;   // seconds after step 4 began that the drag starts
  bool placed;      // the target takes it
};
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class Caps : public HippoTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(Caps, RightCapStaysWrongAndEarlyCapsSpringBack) {
  const CapCase& c = GetParam();
  BeginStep(4);
  const std::string capPath = "StepFour/Cap" + std::to_string(c.cap);
  auto* cap = Find(capPath)->Get<game::HippoStepFourDragCtrl>();
  const std::string targetPath = "StepFour/Target" + std::to_string(c.target);
  auto* target = Find(targetPath)->Get<game::HippoInstallingToothCtrl>();
  const glm::vec2 home = LocalOf(capPath);
  Run(c.startAt);
  // Press on the cap and glide to the target within 0.4 s, then keep the
  // finger on the target for a second.
  const glm::vec3 from = World(capPath), to = World(targetPath);
  Press(from);
  float nearest = 1e9f;  // the cap came onto the target
  auto measure = [&] {
    if (Shown(capPath)) nearest = std::min(nearest, glm::length(glm::vec2(World(capPath) - to)));
  };
  for (int i = 1; i <= 24; ++i) {
    MoveTo(from + (to - from) * (float(i) / 24.f));
    measure();
  }
  bool backWhileHeld = false, leftHomeAgain = false;
  for (int i = 0; i < 60; ++i) {
    MoveTo(to + glm::vec3(i % 2, 0, 0));
    measure();
    const bool atHome = glm::length(LocalOf(capPath) - home) < 1.f;
    if (backWhileHeld && !atHome) leftHomeAgain = true;
    backWhileHeld = backWhileHeld || (!c.placed && atHome);
  }
  const bool early = c.startAt < 1.0;
  EXPECT_LT(nearest, 40.f) << "the cap was dragged onto the target";
  if (!c.placed && !early) {
    EXPECT_TRUE(backWhileHeld) << "a wrong cap goes home while the finger is still down";
    EXPECT_FALSE(leftHomeAgain) << "and no longer follows the finger";
  }
  Release();
  Run(2);
  EXPECT_EQ(target->placed(), c.placed);
  EXPECT_EQ(cap->isSuccess, c.placed);
  EXPECT_EQ(bus->Count("SuccessInstallingTooth"), c.placed ? 1 : 0);
  EXPECT_EQ(SoundCount("tooth cap applied"), c.placed ? 1 : 0);
  EXPECT_EQ(SoundCount("wrong"), c.placed ? 0 : 1);
  if (c.placed) {
    EXPECT_FALSE(Shown(capPath));
    EXPECT_FLOAT_EQ(Find(targetPath + "/Teeth")->Get<Image>()->color().a, 1.f);
  } else {
    EXPECT_TRUE(Shown(capPath));
    EXPECT_NEAR(glm::length(LocalOf(capPath) - home), 0.f, 1.f) << "back home";
    EXPECT_TRUE(Shown(targetPath + "/Guide")) << "the target still waits";
  }
  EXPECT_EQ(bus->Count("FinishStep"), 0) << "one cap does not end the step";
}

INSTANTIATE_TEST_SUITE_P(Hippo, Caps,
                         ::testing::Values(CapCase{"right", 1, 1, 1.1, true}, CapCase{"wrong", 1, 2, 1.1, false},
                                           CapCase{"early", 2, 2, 0.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hippo_test
