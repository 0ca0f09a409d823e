// The lion treated from the first step to the last with one finger (the
// demo's play script drives the applicator, the gel tool and the curing
// light through the runtime's pointer), and its own cases: how many spots
// finish a sore area, the wipe restarted by later spots, the "DrawEnd"
// count across the steps, the step-2 glow leaving the applicator alone, and
// the light on the mouth adding up its contact time over several touches.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/patients/lion/lion_patient_ctrl.h"
#include "game/patients/lion/lion_tools.h"
#include "tests/game/patients/patient_fixture.h"

namespace lion_test {
namespace {

using namespace engine;

class LionTest : public patient_test::PatientTest {
 protected:
  LionTest() : PatientTest("lion") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e : {"DrawEnd", "GlowGuideOver", "LionLightInspectionEnd", "RayLionWork"}) bus->Listen(e);
    bus->ListenInt("TipsGlowGuide");
    ctrl = PlacePatient<game::LionPatientCtrl>();
    ASSERT_NE(ctrl, nullptr);
  }
  // A fresh lion in place of the one on the page.
  void PlaceAgain() {
    patient->Destroy();
    Frame();
    ctrl = PlacePatient<game::LionPatientCtrl>();
  }

  std::string AreaPath(int a) const { return "MouthCavity/OintmentArea" + std::to_string(a); }
  game::PillTriggerCtrlForLion* Area(int a) const { return Find(AreaPath(a))->Get<game::PillTriggerCtrlForLion>(); }
  std::string SpotPath(int a, int i) const {
    return AreaPath(a) + "/OintmentPaper" + std::to_string(a) + "/Spot" + std::to_string(i);
  }
  // The applicator's nib (its trigger) set on spot i of area a for two
  // physics steps, then lifted off the gums.
  void Cover(int a, int i) {
    SceneObject* tool = Find("OintmentMachine");
    tool->rect().SetPosition(World(SpotPath(a, i)));
    Run(0.05);
    tool->rect().SetPosition(World("OintmentMachinePos"));
    Run(0.05);
  }
  // Step 1 begun and its painting surfaces shown; the applicator's nib made
  // small, so that each cover takes one spot (they stand 42 apart).
  void BeginOintment() {
    Find("OintmentMachine/ointmentMachineTrigger")->Get<CircleCollider>()->radius = 8;
    BeginStep(1);
    ASSERT_TRUE(RunUntil([&] { return Shown(SpotPath(2, 20)); }, 1));
  }
  // Steps 1 and 2 ended by their four "DrawEnd"s, step 3 begun and the light in place.
  void ReachHardening() {
    BeginStep(1);
    for (int i = 0; i < 2; ++i) game::Msg::Send("DrawEnd");
    BeginStep(2);
    for (int i = 0; i < 2; ++i) game::Msg::Send("DrawEnd");
    ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, 8));
    BeginStep(3);
    ASSERT_TRUE(RunUntil([&] { return LocalOf("RayMachine") == LocalOf("RayMachinePos"); }, 2));
  }
  // Drags the curing light until its beam's centre rests on `world`; the
  // finger stays down.
  void BeamTo(glm::vec3 world) {
    RoutineHandle r =
        bus->StartRoutine(play->Bring(Find("RayMachine"), Find("RayMachine/blueLight"), Screen(world), 4, 3));
    ASSERT_TRUE(RunUntil([&] { return !r.running(); }, 5));
  }
  float Alpha(const std::string& path) const { return Find(path)->Get<Image>()->alpha(); }

  game::LionPatientCtrl* ctrl = nullptr;
};

TEST_F(LionTest, IsTreatedFromTheFirstStepToTheLastWithOneFinger) {
  Run(1.2);
  EXPECT_EQ(SoundCount("lion_put ointment"), 1);

  // Step 1: the glow flashes over both sore areas; then the applicator slides in.
  const glm::vec2 applicatorHome = LocalOf("OintmentMachine");
  BeginStep(1);
  EXPECT_EQ(bus->Count("TipsGlowGuide", 2), 1);
  Run(1.1);
  EXPECT_EQ(SoundCount("dashed guideline shine"), 2) << "now and a second later";
  EXPECT_TRUE(Shown(SpotPath(1, 1))) << "the surfaces and their spots are shown";
  EXPECT_EQ(LocalOf("OintmentMachine"), applicatorHome) << "the applicator waits for the glow";
  ASSERT_TRUE(RunUntil([&] { return bus->Count("GlowGuideOver") == 1; }, 3));
  ASSERT_TRUE(RunUntil([&] { return LocalOf("OintmentMachine") == LocalOf("OintmentMachinePos"); }, 1.2));
  Frame();
  EXPECT_EQ(Find("HandTip")->Get<game::HandTip>()->tipType, game::HandTipType::SameDraw);
  bool lowerPicture = false;
  PlayStep(1, [&] {
    if (bus->Count("DrawEnd") == 1) EXPECT_EQ(bus->Count("FinishStep"), 0) << "one area does not end step 1";
    lowerPicture = lowerPicture || Shown("OintmentMachine/Bottom");
  });
  EXPECT_TRUE(lowerPicture) << "the lower gum gets the lower picture";
  EXPECT_EQ(bus->Count("DrawEnd"), 2);
  for (int a = 1; a <= 2; ++a) {
    EXPECT_TRUE(Area(a)->isSend) << a;
    EXPECT_GE(Area(a)->childCount, 10) << a;
    EXPECT_FALSE(Shown(AreaPath(a) + "/OintmentPaper" + std::to_string(a))) << "the paint goes with the wipe";
    EXPECT_TRUE(Shown(AreaPath(a) + "/Wipe/Blue")) << "the treated gum stays";
    EXPECT_GE(Find(AreaPath(a) + "/Wipe")->rect().sizeDelta().x, 3.f * rt.screenWidth() - 1) << "the wipe has grown";
  }
  EXPECT_GE(SoundCount("shining dlingling"), 2);
  EXPECT_GE(SoundCount("apply gum ointment"), 1) << "pressing the applicator";
  EXPECT_FALSE(Shown("OintmentMachine"));
  EXPECT_FALSE(Shown("MouthCavity/Unguent1"));
  EXPECT_FALSE(Shown("MouthCavity/Unguent2"));
  EXPECT_FALSE(Shown("HandTip"));
  EXPECT_TRUE(Shown("MouthCavity/Step2Guide"));
  Run(0.6);
  EXPECT_EQ(SoundCount("lion_which color"), 1);

  // Step 2: the gel tool scrubs the upper mask with its upper tip, the lower with the lower.
  BeginStep(2);
  EXPECT_EQ(bus->Count("TipsGlowGuide", 2), 2);
  auto* gel = Find("GelTool")->Get<game::DentalMasticLion>();
  bool upperTip = false;
  double loadingShown = -1;
  PlayStep(2, [&] {
    upperTip = upperTip || (gel->currentScratch.get() == gel->topObj.get() && Shown("GelTool/TopTip") &&
                            !Shown("GelTool/BottomTip"));
    if (loadingShown < 0 && bus->Count("DrawEnd") == 4) loadingShown = now();
    if (bus->Count("DrawEnd") == 3) EXPECT_EQ(bus->Count("FinishStep"), 1) << "the third does nothing";
  });
  EXPECT_TRUE(upperTip);
  EXPECT_EQ(bus->Count("DrawEnd"), 4);
  EXPECT_FALSE(Shown("MouthCavity/GelMaskUpper"));
  EXPECT_FALSE(Shown("MouthCavity/GelMaskLower"));
  EXPECT_FALSE(Shown("GelTool"));
  EXPECT_GE(bus->TimeOf("FinishStep", 1) - loadingShown, 1.0) << "the transition starts a second after the last mask";
  EXPECT_TRUE(Shown("LionBg")) << "behind the transition, the whole lion";
  EXPECT_FALSE(Shown("MouthCavity"));
  EXPECT_EQ(bus->Count("GlowGuideOver"), 2) << "the step-2 glow has flashed too";
  EXPECT_FALSE(Shown("OintmentMachine")) << "and called no applicator";
  Run(0.6);
  EXPECT_EQ(SoundCount("lion_will shine"), 1);

  // Step 3: the light on the mouth until the teeth are white; the lion smiles.
  BeginStep(3);
  EXPECT_TRUE(Shown("HandTip"));
  bool hintHidden = false;
  PlayStep(3, [&] {
    if (bus->Count("RayLionWork") == 1 && !hintHidden) {
      hintHidden = true;
      EXPECT_FALSE(Shown("HandTip")) << "switching the light on hides the hand";
    }
  });
  EXPECT_TRUE(hintHidden);
  EXPECT_EQ(bus->Count("LionLightInspectionEnd"), 1);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 2) - bus->TimeOf("LionLightInspectionEnd"), 2.0, 0.05);
  EXPECT_GE(SoundCount("harden light"), 1);
  EXPECT_FALSE(Shown("RayMachine"));
  EXPECT_FALSE(Shown("LionBg/Mouth"));
  EXPECT_TRUE(Shown("LionBg/SmileTeeth"));
  EXPECT_TRUE(Shown("LionBg/EndingObj"));
  Run(1.0);
  EXPECT_EQ(bus->Count("FinishStep"), 3) << "one per step";
}

// A mask is done when `rate` percent of its picture is erased; opaque all
// over, that is the same share of the teeth the child sees.
TEST_F(LionTest, TheGelMasksAreOpaqueAllOver) {
  for (const char* tip : {"GelTool/TopTip", "GelTool/BottomTip"}) {
    SCOPED_TRACE(tip);
    Find(tip)->SetActive(true);
    Frame();
    auto* scratch = Find(tip)->Get<game::Scratch>();
    ASSERT_TRUE(scratch->MyTex);
    const PixelBuffer& px = scratch->MyTex->pixels();
    int opaque = 0;
    for (int y = 0; y < px.height(); ++y)
      for (int x = 0; x < px.width(); ++x) opaque += px.at(x, y).a == 255;
    EXPECT_GE(double(opaque) / (px.width() * px.height()), 0.99);
    EXPECT_EQ(scratch->rate, 35);
  }
}

TEST_F(LionTest, AnAreaStartsItsWipeAtItsShareOfTheSpots) {
  struct Case {
    float fate;
    int wipesAt;  // the spot (of 20) whose cover starts the wipe
  };
  // 20 spots at 50 % need exactly 10; 36 % (7.2) an eighth; more than all of
  // them is all of them, and nothing needed is the first spot.
  for (const Case c : {Case{50, 10}, Case{36, 8}, Case{100, 20}, Case{150, 20}, Case{0, 1}}) {
    SCOPED_TRACE(testing::Message() << "fate " << c.fate);
    PlaceAgain();
    game::PillTriggerCtrlForLion* area = Area(1);
    ASSERT_EQ(area->childNum, 20);
    area->fate = c.fate;
    area->OnStart();  // counts its spots and its target again
    BeginOintment();
    for (int i = 1; i < c.wipesAt; ++i) Cover(1, i);
    EXPECT_EQ(area->childCount, c.wipesAt - 1);
    EXPECT_FALSE(area->wiping());
    EXPECT_FALSE(Shown(AreaPath(1) + "/Wipe/Blue"));
    Cover(1, c.wipesAt);
    EXPECT_TRUE(area->wiping());
    EXPECT_TRUE(Shown(AreaPath(1) + "/Wipe/Blue"));
    EXPECT_FALSE(Shown(SpotPath(1, c.wipesAt))) << "a covered spot hides";
  }
}

TEST_F(LionTest, SpotsAfterTheTargetRestartTheWipeAndTheAreaAnnouncesOnce) {
  game::PillTriggerCtrlForLion* area = Area(2);
  BeginOintment();
  for (int i = 1; i <= 10; ++i) Cover(2, i);
  ASSERT_TRUE(area->wiping());
  Run(0.6);
  const float halfway = Find(AreaPath(2) + "/Wipe")->rect().sizeDelta().x;
  EXPECT_GT(halfway, game::PillTriggerCtrlForLion::kWipeStartSize);
  Cover(2, 11);
  EXPECT_LT(Find(AreaPath(2) + "/Wipe")->rect().sizeDelta().x, halfway) << "the wipe starts over";
  const double restarted = now();
  Run(area->timeAni - 0.6 + 0.1);
  EXPECT_EQ(bus->Count("DrawEnd"), 0) << "the first wipe was replaced, not finished";
  ASSERT_TRUE(RunUntil([&] { return bus->Count("DrawEnd") == 1; }, 2)) << "the later wipe announces the area";
  EXPECT_NEAR(now() - restarted, area->timeAni, 0.1);
  EXPECT_TRUE(area->isSend);
  EXPECT_FALSE(Shown(AreaPath(2) + "/OintmentPaper2"));
  Run(2);
  EXPECT_EQ(bus->Count("DrawEnd"), 1);
  EXPECT_EQ(SoundCount("shining dlingling"), 1);
  EXPECT_EQ(bus->Count("FinishStep"), 0) << "one area does not end step 1";
}

TEST_F(LionTest, TheSecondDrawEndEndsStepOneTheFourthStepTwoAndTheStepTwoGlowCallsNoApplicator) {
  BeginStep(1);
  const glm::vec2 applicatorHome = LocalOf("OintmentMachine");
  game::Msg::Send("DrawEnd");
  EXPECT_EQ(bus->Count("FinishStep"), 0);
  game::Msg::Send("DrawEnd");
  EXPECT_EQ(bus->Count("FinishStep"), 1);
  Run(1);  // the room brings the toolbox back, the child takes the gel
  BeginStep(2);
  game::Msg::Send("DrawEnd");
  Run(1.5);
  EXPECT_EQ(bus->Count("FinishStep"), 1) << "the third does nothing";
  EXPECT_FALSE(Shown("MouthCavity/Unguent1/OintmentGlow")) << "the ointment glow went with its step";
  ASSERT_TRUE(RunUntil([&] { return bus->Count("GlowGuideOver") == 1; }, 4)) << "the step-2 glow has ended";
  Run(1.5);
  EXPECT_FALSE(Shown("OintmentMachine"));
  EXPECT_EQ(LocalOf("OintmentMachine"), applicatorHome) << "no glow calls the applicator after its step";
  EXPECT_FALSE(Shown("HandTip"));
  game::Msg::Send("DrawEnd");
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, 6));
  game::Msg::Send("DrawEnd");
  Run(3);
  EXPECT_EQ(bus->Count("FinishStep"), 2) << "a fifth does nothing";
}

TEST_F(LionTest, TheTeethWhitenOnlyUnderTheBeamAndTheStepEndsAfterAnimationTimeOfContactInAll) {
  // Each case: the shares of animationTime the beam spends on the mouth,
  // one contact each; between contacts the light is lifted off the mouth
  // (or let go of there, which switches it off at once).
  struct Case {
    const char* how;
    std::vector<float> shares;
    bool letGo;
  };
  const std::vector<Case> cases = {
      {"one contact", {1.f}, false},
      {"moved off and back", {0.4f, 0.6f}, false},
      {"let go on the mouth and pressed again", {0.25f, 0.25f, 0.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    PlaceAgain();
    ReachHardening();
    auto* mouth = Find("LionBg/Mouth")->Get<game::MouthCtrlLion>();
    const float total = mouth->animationTime;
    const glm::vec3 onMouth = World("LionBg/Mouth");
    const glm::vec3 offMouth = World("LionBg/Lion");  // the middle of the face

    // Held off the mouth: the light sweeps its lamps, the teeth stay green.
    BeamTo(offMouth);
    std::vector<float> brightest(3, 0.f);
    for (double end = now() + 1.6; now() < end;) {
      Frame();
      for (int i = 0; i < 3; ++i)
        brightest[size_t(i)] = std::max(brightest[size_t(i)], Alpha("RayMachine/Color" + std::to_string(i + 1)));
    }
    EXPECT_EQ(bus->Count("RayLionWork"), 1);
    EXPECT_TRUE(Shown("RayMachine/blueLight"));
    for (float b : brightest) EXPECT_NEAR(b, 1.f, 1e-3) << "every lamp lit in turn";
    EXPECT_EQ(mouth->timeCount, 0.f);
    EXPECT_EQ(Alpha("LionBg/Mouth/GreenTeeth"), 1.f);
    EXPECT_EQ(Alpha("LionBg/Mouth/WhiteTeeth"), 0.f);

    float shared = 0, lastWhite = 0;
    for (size_t k = 0; k < c.shares.size(); ++k) {
      shared += c.shares[k];
      const bool last = k + 1 == c.shares.size();
      if (k > 0 && c.letGo) {
        rt.pointer().Press(Screen(World("RayMachine")));  // the beam is still over the mouth
        Run(0.1);
      } else {
        BeamTo(onMouth);
      }
      EXPECT_TRUE(mouth->isFirst) << "the first contact started the fades";
      ASSERT_TRUE(RunUntil([&] { return mouth->timeCount >= shared * total - 0.03f; }, 3));
      EXPECT_GE(Alpha("LionBg/Mouth/WhiteTeeth"), lastWhite) << "resumed, not started again";
      if (last) break;
      EXPECT_EQ(bus->Count("LionLightInspectionEnd"), 0) << "after " << shared << " of the time";
      if (c.letGo) {
        Release();
        EXPECT_FALSE(Shown("RayMachine/blueLight")) << "the beam goes at the release";
      } else {
        rt.pointer().Move(Screen(offMouth + (World("RayMachine") - World("RayMachine/blueLight"))));
      }
      Run(0.1);
      const float paused = mouth->timeCount;
      lastWhite = Alpha("LionBg/Mouth/WhiteTeeth");
      const float green = Alpha("LionBg/Mouth/GreenTeeth");
      EXPECT_GT(lastWhite, 0.f);
      Run(0.4);
      EXPECT_EQ(mouth->timeCount, paused) << "off the mouth the time stands still";
      EXPECT_EQ(Alpha("LionBg/Mouth/WhiteTeeth"), lastWhite) << "and the fades are paused";
      EXPECT_EQ(Alpha("LionBg/Mouth/GreenTeeth"), green);
    }
    ASSERT_TRUE(RunUntil([&] { return bus->Count("LionLightInspectionEnd") == 1; }, 0.2));
    EXPECT_GE(mouth->timeCount, total - 1e-4f);
    EXPECT_LT(mouth->timeCount, total + 0.03f) << "sent as the contact time reaches animationTime";
    ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 3; }, 3));
    EXPECT_EQ(bus->Count("LionLightInspectionEnd"), 1);
    Release();
    bus->heard.clear();
  }
}

}  // namespace
}  // namespace lion_test
