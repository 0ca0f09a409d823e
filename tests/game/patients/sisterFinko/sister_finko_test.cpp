// Sister Finko treated from the first step to the last with one finger (the
// demo's play script drags every tool through the runtime's pointer, so the
// drill, jet, suction, filler and light meet her teeth through real presses,
// moves and trigger contacts), and the cases of her teeth and tools: the
// water's pause points for any number of teeth, contact counted per tool
// across a tooth's two colliders, the drill's stages and its shaking bit on
// every hold, the filler's sound, and the curing light's blue light.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/vibration.h"
#include "engine/physics/collider.h"
#include "game/patients/sisterFinko/sister_finko_ctrl.h"
#include "game/patients/sisterFinko/sister_finko_tools.h"
#include "game/treatment/dental_drill.h"
#include "game/treatment/water_absorption_trigger.h"
#include "game/treatment/water_jet.h"
#include "game/treatment/water_level.h"
#include "tests/game/patients/patient_fixture.h"

namespace sister_finko_test {
namespace {

using namespace engine;
using game::ToothCtrlSisterFinko;

class SisterFinkoTest : public patient_test::PatientTest {
 protected:
  SisterFinkoTest() : PatientTest("sisterFinko") {}

  void SetUp() override {
    PatientTest::SetUp();
    Vibration::ResetForTests();
    for (const char* e : {"SisterDentalDrillUseSucceed", "OralIrrigatorFinishListen", "OralIrrigatorFinish",
                          "WaterAbsorptionWorkOver", "SisterResinFillerSucceed", "SisterPhotocuringMachineSucceed",
                          "TriggerEnterSisterFinko", "TriggerExitSisterFinko", "SisterFinkoStepFourInitOver"})
      bus->Listen(e);
    bus->ListenInt("TipsGlowGuide");
    ctrl = PlacePatient<game::SisterFinkoCtrl>();
    ASSERT_NE(ctrl, nullptr);
  }
  void TearDown() override {
    Vibration::ResetForTests();
    PatientTest::TearDown();
  }

  std::string ToothPath(int n) const { return "Mouth/Teeth/Tooth" + std::to_string(n); }
  ToothCtrlSisterFinko* Tooth(int n) const { return Find(ToothPath(n))->Get<ToothCtrlSisterFinko>(); }
  game::WashSisterFinko* Jet() const { return Find("WashJet")->Get<game::WashSisterFinko>(); }
  game::WaterLevel* Water() const { return Find("Mouth/water")->Get<game::WaterLevel>(); }

  // Puts `tool` (not held) so that `collider`'s centre rests on the world
  // point `at`, and lets a frame pass for the contacts.
  void PlaceOn(SceneObject* tool, Collider* collider, glm::vec3 at) {
    const Bounds2 b = collider->WorldBounds();
    glm::vec3 d = at - glm::vec3((b.min + b.max) * 0.5f, 0);
    d.z = 0;
    tool->rect().SetPosition(tool->rect().position() + d);
    Frame();
  }
  void PlaceOnTooth(SceneObject* tool, Collider* collider, int n) { PlaceOn(tool, collider, World(ToothPath(n))); }
  // Takes a tool far off the teeth.
  void Away(SceneObject* tool) {
    tool->rect().SetLocalPosition({900, -500, 0});
    Frame();
  }
  // Whether an effect source plays `clip` now.
  static bool Playing(const std::string& clip) {
    for (const auto& ref : game::AudioManager::Instance()->effectSources)
      if (SoundSource* s = ref.get(); s && s->isPlaying() && s->clip() && s->clip()->name() == clip) return true;
    return false;
  }

  game::SisterFinkoCtrl* ctrl = nullptr;
};

TEST_F(SisterFinkoTest, IsTreatedFromTheFirstStepToTheLastWithOneFinger) {
  Run(1.6);
  EXPECT_EQ(SoundCount("sisterfinko_pointy drill"), 1);
  ASSERT_EQ(StartsOf("germ come").size(), 1u);
  ASSERT_EQ(StartsOf("germ jump").size(), 1u);
  EXPECT_NEAR(StartsOf("germ jump")[0] - StartsOf("germ come")[0], 0.5, 0.02);

  // Step 1: the drill on each tooth: three stages each, then the germ.
  BeginStep(1);
  PlayStep(1, [&] {
    if (Tooth(1)->drilled() != Tooth(2)->drilled()) {
      EXPECT_EQ(bus->Count("FinishStep"), 0) << "one drilled tooth does not end step 1";
    }
  });
  for (int n : {1, 2}) {
    EXPECT_EQ(Tooth(n)->index, 3) << "tooth " << n;
    EXPECT_TRUE(Shown(ToothPath(n) + "/BlackTooth/Stage3"));
    EXPECT_FALSE(Shown(ToothPath(n) + "/BlackTooth/Stage0"));
    EXPECT_FALSE(Shown(ToothPath(n) + "/BlackTooth/Germ")) << "the germ is gone";
    EXPECT_TRUE(Shown(ToothPath(n) + "/Dirt3")) << "the drilling leaves its dirt";
    EXPECT_FALSE(Find(ToothPath(n))->Get<PolygonCollider>()->enabled());
    EXPECT_TRUE(Find(ToothPath(n))->Get<BoxCollider>()->enabled());
  }
  EXPECT_EQ(bus->Count("SisterDentalDrillUseSucceed"), 2);
  EXPECT_EQ(Vibration::count(), 6) << "one buzz per stage drilled";
  EXPECT_EQ(SoundCount("germ killed"), 2);
  EXPECT_GT(SoundCount("drilling"), 0) << "the drill sounds while it is dragged";
  EXPECT_FALSE(Shown("DentalDrill"));
  Run(0.6);
  EXPECT_EQ(SoundCount("sisterfinko_let's away"), 1);

  // Step 2: the jet washes both teeth; the water pauses at 3 s of "big"
  // after the first tooth and at 4 s after the second; then the suction.
  std::vector<float> pauses;
  bool sprayed = false, suctionReady = false;
  Water()->onArrived = [&] {
    pauses.push_back(Water()->level());
    EXPECT_EQ(Water()->water->timeScale, 0.f) << "the water stands still at " << pauses.back();
  };
  BeginStep(2);
  PlayStep(2, [&] {
    sprayed = sprayed || Jet()->animationName == "pengshui";
    if (!suctionReady && Find("Suction")->Get<game::Drag>()->enabled()) {
      suctionReady = true;
      EXPECT_EQ(bus->Count("OralIrrigatorFinish"), 1);
      EXPECT_EQ(bus->Count("FinishStep"), 1) << "the washing brings the suction, not the end of the step";
      EXPECT_FALSE(Shown("WashJet"));
      EXPECT_TRUE(Find("Mouth/water")->Get<BoxCollider>()->enabled());
      EXPECT_EQ(Find("HandTip")->Get<game::HandTip>()->tipType, game::HandTipType::SameDraw) << "the suction's hint";
    }
  });
  ASSERT_GE(pauses.size(), 2u);
  EXPECT_FLOAT_EQ(pauses[0], 3.f);
  for (size_t i = 1; i < pauses.size(); ++i) EXPECT_FLOAT_EQ(pauses[i], 4.f) << "pause " << i;
  EXPECT_TRUE(sprayed) << "the jet sprays while it is held";
  EXPECT_GT(SoundCount("squirt"), 0);
  EXPECT_EQ(bus->Count("OralIrrigatorFinishListen"), 2);
  EXPECT_EQ(Tooth(1)->triggerTime, 0.3f) << "the jet leaves the quick contact";
  for (int n : {1, 2}) {
    EXPECT_FALSE(Shown(ToothPath(n) + "/Dirt1")) << "tooth " << n << " is washed";
    EXPECT_TRUE(Find(ToothPath(n))->Get<PolygonCollider>()->enabled()) << "both colliders on once washed";
  }
  EXPECT_EQ(bus->Count("WaterAbsorptionWorkOver"), 1);
  EXPECT_EQ(SoundCount("absorbing water"), 1);
  EXPECT_FALSE(Shown("Mouth/water")) << "the water is gone";
  EXPECT_TRUE(Shown("Mouth/Guides/Step3Guide1"));
  EXPECT_EQ(Find("HandTip")->Get<game::HandTip>()->tipType, game::HandTipType::None) << "the hint goes with the water";
  Run(0.6);
  EXPECT_EQ(SoundCount("sisterfinko_let's put"), 1);

  // Step 3: the filler fills both holes in three layers; the glow over
  // both teeth flashes twice, one shine each.
  const double step3 = now();
  BeginStep(3);
  EXPECT_EQ(bus->Count("TipsGlowGuide", 2), 1);
  PlayStep(3);
  const std::vector<double> shines = StartsOf("dashed guideline shine");
  EXPECT_EQ(std::count_if(shines.begin(), shines.end(), [&](double t) { return t > step3 && t < step3 + 2.1; }), 2);
  for (int n : {1, 2}) {
    EXPECT_TRUE(Tooth(n)->filled()) << "tooth " << n;
    EXPECT_TRUE(Shown(ToothPath(n) + "/Layer3"));
    EXPECT_FALSE(Shown(ToothPath(n) + "/Layer1"));
    EXPECT_FALSE(Shown(ToothPath(n) + "/BlackTooth"));
    EXPECT_FLOAT_EQ(Find(ToothPath(n) + "/ClearTooth2")->Get<Image>()->color().a, 1.f);
  }
  EXPECT_EQ(bus->Count("SisterResinFillerSucceed"), 2);
  EXPECT_GT(SoundCount("filling hole"), 0);
  EXPECT_FALSE(Playing("filling hole"));
  EXPECT_TRUE(Shown("Mouth/Guides/Step4Guide2"));
  Run(0.6);
  EXPECT_EQ(SoundCount("sisterfinko_let's harden"), 1);

  // Step 4: the light hardens both fillings; stars, and the step ends 0.5 s later.
  BeginStep(4);
  EXPECT_EQ(bus->Count("TipsGlowGuide", 2), 2);
  EXPECT_FALSE(Shown("Mouth/Guides/Step3Guide1"));
  PlayStep(4);
  EXPECT_EQ(bus->Count("SisterPhotocuringMachineSucceed"), 2);
  EXPECT_EQ(bus->Count("SisterFinkoStepFourInitOver"), 1);
  for (int n : {1, 2}) EXPECT_FALSE(Shown(ToothPath(n) + "/Layer3")) << "tooth " << n << " is hardened";
  EXPECT_TRUE(Shown("Mouth/EndingStar"));
  EXPECT_FALSE(Shown("photocuring_machine"));
  EXPECT_GT(SoundCount("bibibi light"), 0);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 3) - bus->TimeOf("SisterPhotocuringMachineSucceed", 1), 0.5, 0.02);

  // Late or repeated news ends no step twice.
  for (const char* e : {"SisterDentalDrillUseSucceed", "OralIrrigatorFinish", "WaterAbsorptionWorkOver",
                        "SisterResinFillerSucceed", "SisterPhotocuringMachineSucceed"})
    game::Msg::Send(e);
  Run(2);
  EXPECT_EQ(bus->Count("FinishStep"), 4);
}

// With n teeth the water rises n equal parts from 2 s to 4 s of "big",
// standing still at each; the teeth are told apart by identity (here every
// one is named "Tooth"), and a tooth reached twice raises nothing.
class WaterForAnyNumberOfTeeth : public SisterFinkoTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaterForAnyNumberOfTeeth, PausesAtEqualPartsAndFillsUp) {
  const int n = GetParam();
  Jet()->finishNum = n;
  BeginStep(2);
  Run(1.1);
  std::vector<SceneObject*> teeth;
  for (int k = 0; k < n; ++k) teeth.push_back(SceneObject::Create("Tooth"));
  for (int k = 1; k <= n; ++k) {
    game::Msg::Send("WashTriggerEnterSisterFinko", Ref<SceneObject>(teeth[size_t(k - 1)]));
    game::Msg::Send("WashTriggerEnterSisterFinko", Ref<SceneObject>(teeth[0]));  // already counted
    const float expected = 2.f + 2.f * float(k) / float(n);
    EXPECT_FLOAT_EQ(Jet()->waterStopTime, expected) << k << " of " << n;
    ASSERT_TRUE(RunUntil([&] { return Water()->arrived(); }, 3)) << k << " of " << n;
    EXPECT_FLOAT_EQ(Water()->level(), expected) << k << " of " << n;
    Run(0.3);
    EXPECT_FLOAT_EQ(Water()->level(), expected) << "the water waits for the next tooth";
  }
  EXPECT_EQ(Jet()->checkList.size(), size_t(n));
  for (int k = 1; k < n; ++k) game::Msg::Send("OralIrrigatorFinishListen");
  Run(0.5);
  EXPECT_EQ(bus->Count("OralIrrigatorFinish"), 0) << "a tooth is still dirty";
  game::Msg::Send("OralIrrigatorFinishListen");
  game::Msg::Send("OralIrrigatorFinishListen");
  Run(0.5);
  EXPECT_EQ(bus->Count("OralIrrigatorFinish"), 1);
  EXPECT_FLOAT_EQ(Water()->level(), 4.f);
}

INSTANTIATE_TEST_SUITE_P(Teeth, WaterForAnyNumberOfTeeth, ::testing::Values(1, 2, 3, 4));

// A tool touching a washed tooth (both colliders on) is one contact however
// many of the two it touches: moving between them neither restarts its time
// nor says it left. The probe is a filler tip small enough to touch the wash
// collider's corner alone (outside the drilling collider's cut corner).
struct ContactCase {
  const char* name;
  std::vector<std::pair<const char*, double>> path;  // where the tip stays and how long
  int exits;                                         // "TriggerExitSisterFinko" on the way
  bool filled;
};
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactAcrossTwoColliders : public SisterFinkoTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactAcrossTwoColliders, CountsPerTool) {
  const ContactCase& c = GetParam();
  ToothCtrlSisterFinko* tooth = Tooth(1);
  tooth->washTrigger->SetEnabled(true);  // washed: both colliders on
  tooth->triggerTime = 0.3f;
  SceneObject* filler = SceneObject::Create("resin_filler");
  filler->SetParent(patient, false);
  SceneObject* tip = SceneObject::Create("Tip");
  tip->SetParent(filler, false);
  auto* probe = tip->Add<CircleCollider>();
  probe->isTrigger = true;
  probe->radius = 2;
  Away(filler);
  auto at = [&](const char* where) {
    const glm::vec3 local = std::string(where) == "corner" ? glm::vec3(-72, -62, 0) : glm::vec3(0);
    return Find(ToothPath(1))->rect().TransformPoint(local);
  };
  for (const auto& [where, seconds] : c.path) {
    if (std::string(where) == "away")
      Away(filler);
    else
      PlaceOn(filler, probe, at(where));
    Run(seconds - kFrame);
  }
  EXPECT_EQ(bus->Count("TriggerExitSisterFinko"), c.exits) << c.name;
  EXPECT_EQ(Shown(ToothPath(1) + "/Layer3"), c.filled) << c.name;
  Away(filler);
  EXPECT_EQ(bus->Count("TriggerExitSisterFinko"), c.exits + 1) << c.name << ": one exit on leaving both";
  EXPECT_FALSE(Playing("filling hole")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactAcrossTwoColliders,
    ::testing::Values(ContactCase{"one then both", {{"corner", 0.2}, {"center", 0.2}}, 0, true},
                      ContactCase{"both then one", {{"center", 0.2}, {"corner", 0.2}}, 0, true},
                      ContactCase{"one collider alone", {{"corner", 0.4}}, 0, true},
                      ContactCase{"off in between", {{"corner", 0.2}, {"away", 0.1}, {"corner", 0.2}}, 1, false}),
    [](const auto& info) {
      std::string s = info.param.name;
      std::replace(s.begin(), s.end(), ' ', '_');
      return s;
    });

// Four decay stages take three drill actions of triggerTime each; every
// action starts the count again, and so does taking the drill off.
TEST_F(SisterFinkoTest, ThreeDrillActionsOfTriggerTimeEachFreeTheGerm) {
  BeginStep(1);
  Run(1.1);
  SceneObject* drill = Find("DentalDrill");
  Collider* bit = Find("DentalDrill/dental_drill")->Get<Collider>();
  ToothCtrlSisterFinko* tooth = Tooth(1);
  const float t = tooth->triggerTime;
  PlaceOnTooth(drill, bit, 1);
  Run(0.8 * t);
  Away(drill);
  PlaceOnTooth(drill, bit, 1);
  Run(0.8 * t);
  EXPECT_EQ(tooth->index, 0) << "two short contacts are no action";
  EXPECT_TRUE(tooth->dirtyAnim->enabled()) << "chips fly while the drill is on";
  Away(drill);
  EXPECT_FALSE(tooth->dirtyAnim->enabled());
  PlaceOnTooth(drill, bit, 1);
  Run(2.9 * t - kFrame);
  EXPECT_EQ(tooth->index, 2);
  EXPECT_TRUE(Shown(ToothPath(1) + "/Dirt2"));
  EXPECT_FALSE(Shown(ToothPath(1) + "/Dirt3"));
  EXPECT_EQ(Vibration::count(), 2);
  Run(0.2 * t);
  EXPECT_EQ(tooth->index, 3);
  EXPECT_TRUE(Shown(ToothPath(1) + "/GermJump")) << "the germ pops out";
  Run(5 * t);
  EXPECT_EQ(tooth->index, 3) << "nothing after the last stage";
  EXPECT_EQ(Vibration::count(), 3);
  ASSERT_TRUE(RunUntil([&] { return bus->Count("SisterDentalDrillUseSucceed") == 1; }, 3));
  EXPECT_TRUE(tooth->drilled());
  EXPECT_EQ(bus->Count("FinishStep"), 0) << "one tooth does not end step 1";
}

// The bit shakes while the drill is held, rests when it is let go, and
// shakes again on the next hold.
TEST_F(SisterFinkoTest, TheDrillBitShakesOnEveryHold) {
  BeginStep(1);
  Run(1.1);
  auto* drill = Find("DentalDrill")->Get<game::DentalDrillMchineSisterFinko>();
  SceneObject* bit = Find("DentalDrill/Machine/Bit");
  for (int hold = 1; hold <= 2; ++hold) {
    Press(World("DentalDrill/Machine/Body"));
    float farthest = 0;
    for (int i = 0; i < 20; ++i) {
      Frame();
      farthest = std::max(farthest, glm::length(bit->rect().localPosition() - drill->yuanPos));
    }
    EXPECT_TRUE(drill->isAnimation) << "hold " << hold;
    EXPECT_NE(drill->shaking(), nullptr) << "hold " << hold;
    EXPECT_GT(farthest, 1.f) << "hold " << hold << ": the bit moves";
    Release();
    Frame();
    EXPECT_FALSE(drill->isAnimation) << "hold " << hold;
    EXPECT_EQ(drill->shaking(), nullptr) << "hold " << hold;
    EXPECT_EQ(bit->rect().localPosition(), drill->yuanPos) << "hold " << hold << ": the bit rests";
    Run(0.3);
  }
}

// Leaving a tooth with the filler stops "filling hole"; coming back starts
// the sound again but not the filling.
TEST_F(SisterFinkoTest, TheFillerSoundsOnEachVisitAndFillsOnce) {
  BeginStep(3);
  Run(1.1);
  SceneObject* filler = Find("resin_filler");
  Collider* tip = Find("resin_filler/Tip")->Get<Collider>();
  PlaceOnTooth(filler, tip, 1);
  Run(Tooth(1)->triggerTime + 0.1);
  EXPECT_TRUE(Shown(ToothPath(1) + "/Layer3"));
  EXPECT_TRUE(Playing("filling hole"));
  Away(filler);
  Frame();
  EXPECT_FALSE(Playing("filling hole"));
  Run(0.3);
  PlaceOnTooth(filler, tip, 1);
  Run(2);
  EXPECT_EQ(SoundCount("filling hole"), 2);
  EXPECT_TRUE(Playing("filling hole"));
  EXPECT_EQ(bus->Count("SisterResinFillerSucceed"), 1);
  EXPECT_TRUE(Tooth(1)->filled());
  EXPECT_FALSE(Tooth(2)->filled());
  EXPECT_EQ(bus->Count("FinishStep"), 0);
}

// Held on a tooth, the blue light grows from smallNum to bigNum in
// animationTime; let go, it shrinks back as fast. It hardens nothing on a
// tooth that has not been filled.
TEST_F(SisterFinkoTest, TheBlueLightGrowsOnAToothAndHardensOnlyAFilling) {
  BeginStep(4);
  auto* light = Find("photocuring_machine")->Get<game::PhotocuringMachineSisterFinko>();
  SceneObject* blue = Find("photocuring_machine/Machine/BlueLight");
  Run(1.05);
  EXPECT_TRUE(light->initbool);
  Ref<Collider> tip(Find("photocuring_machine/Tip")->Get<Collider>());
  bus->StartRoutine(play->BringPoint(
      light->object(), [this, tip] { return tip ? play->ScreenOfCollider(*tip) : glm::vec2(0); },
      play->ScreenOfPivot(*Find(ToothPath(1)))));
  ASSERT_TRUE(RunUntil([&] { return light->isTrigger && light->refreshPos; }, 4));
  const float a = blue->rect().localScale().x;
  Frame();
  EXPECT_GT(blue->rect().localScale().x, a) << "the light grows frame by frame";
  ASSERT_TRUE(RunUntil([&] { return blue->rect().localScale().x >= light->bigNum; }, light->animationTime + 0.05));
  Run(1);
  EXPECT_FLOAT_EQ(blue->rect().localScale().x, light->bigNum);
  EXPECT_FALSE(Tooth(1)->photocuringmachineLock) << "nothing to harden";
  EXPECT_EQ(bus->Count("SisterPhotocuringMachineSucceed"), 0);
  Release();
  ASSERT_TRUE(RunUntil([&] { return blue->rect().localScale().x <= light->smallNum; }, light->animationTime + 0.05));
  EXPECT_FLOAT_EQ(blue->rect().localScale().x, light->smallNum);
}

}  // namespace
}  // namespace sister_finko_test
