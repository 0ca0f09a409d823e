// The crocodile treated from the first step to the last with one finger (the
// demo's play script: syringe, pads, tweezers and ointment filer meet their
// targets through real presses, moves and trigger contacts), and the cases
// around its pieces: the fourth, fifth and a sixth burst; which contacts a
// pustule counts; the needle turning at the middle line; pads laid while the
// finger stays down; the Korean line at the end of step 2; a germ whose spot
// is already cleared; and one "FinishStep" per step however often a step's
// end is announced. The piece cases place the syringe on its targets
// directly, which is enough for what they check.
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/patients/crocodile/cotton_ctrl.h"
#include "game/patients/crocodile/crocodile_patient_ctrl.h"
#include "game/patients/crocodile/crocodile_syring_ctrl.h"
#include "game/treatment/gel_kit.h"
#include "game/treatment/hand_tip.h"
#include "tests/game/patients/patient_fixture.h"

namespace crocodile_test {
namespace {

using namespace engine;
using game::CrocodilePusCtrl;
using game::CrocodileSyringCtrl;

constexpr int kSpots = 5;

class CrocodileTest : public patient_test::PatientTest {
 protected:
  CrocodileTest() : PatientTest("crocodile") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e : {"PushSyring", "SuccessSyring", "HideGuide", "ShowCottonCtrl", "SuccessCotton", "AddGarbage",
                          "MomFinkoDentalFilerFinish"})
      bus->Listen(e);
  }
  void Place() {
    ctrl = PlacePatient<game::CrocodilePatientCtrl>();
    ASSERT_NE(ctrl, nullptr);
  }

  SceneObject* Syringe() const { return Find("syringObj"); }
  CrocodileSyringCtrl* SyringeCtrl() const { return Syringe()->Get<CrocodileSyringCtrl>(); }
  static std::string Pus(int i) { return "StepOne/Pus" + std::to_string(i); }
  CrocodilePusCtrl* PusCtrl(int i) const { return Find(Pus(i))->Get<CrocodilePusCtrl>(); }
  SkeletonImage* Germ(int i) const { return Find("Germs/Germ" + std::to_string(i))->Get<SkeletonImage>(); }

  // Puts the syringe so that its needle's trigger box is centred on
  // `target` (a few passes: the needle turns by half of the mouth).
  void NeedleOn(SceneObject* target) {
    auto* box = Syringe()->Get<BoxCollider>();
    for (int i = 0; i < 3; ++i) {
      const Bounds2 b = box->WorldBounds();
      glm::vec3 d = target->rect().position() - glm::vec3((b.min + b.max) * 0.5f, 0);
      d.z = 0;
      Syringe()->rect().SetPosition(Syringe()->rect().position() + d);
      Frame();
    }
  }
  // Back beside the mouth, touching nothing.
  void NeedleAway() {
    Syringe()->rect().SetLocalPosition({960, 60, 0});
    Frame();
    Frame();
  }
  // The needle on pustule i and away again.
  void Burst(int i) {
    NeedleOn(Find(Pus(i)));
    NeedleAway();
  }
  // Step 2 over at once: the five pads picked off as the tweezers announce them.
  void PadsPickedOff() {
    for (int i = 0; i < kSpots; ++i) game::Msg::Send("AddGarbage");
  }

  game::CrocodilePatientCtrl* ctrl = nullptr;
};

TEST_F(CrocodileTest, IsTreatedFromTheFirstStepToTheLastWithOneFinger) {
  Place();
  Run(1.2);
  EXPECT_EQ(SoundCount("crocodile_remove fluid"), 1);

  // Step 1: the syringe drains the five pustules.
  BeginStep(1);
  EXPECT_TRUE(Syringe()->activeSelf());
  EXPECT_EQ(Find("HandTip")->Get<game::HandTip>()->tipType, game::HandTipType::SameDraw) << "the slide hint";
  PlayStep(1, [&] {
    if (bus->Count("PushSyring") == 4) {
      EXPECT_EQ(bus->Count("SuccessSyring"), 0) << "four bursts are not enough";
    }
  });
  EXPECT_GT(bus->Count("HideGuide"), 0) << "dragging the syringe hides the hand";
  EXPECT_EQ(Find("HandTip")->Get<game::HandTip>()->tipType, game::HandTipType::None);
  for (int i = 1; i <= kSpots; ++i) {
    EXPECT_TRUE(PusCtrl(i)->burst()) << "pustule " << i;
    EXPECT_FALSE(Find(Pus(i) + "/Large")->activeSelf()) << "pustule " << i;
    EXPECT_FALSE(Find(Pus(i) + "/Guide")->activeSelf()) << "pustule " << i;
    EXPECT_TRUE(Find(Pus(i) + "/Flat")->activeSelf()) << "pustule " << i << " leaves its flat sore";
  }
  EXPECT_EQ(SyringeCtrl()->count, kSpots);
  EXPECT_EQ(bus->Count("SuccessSyring"), 1);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 0) - bus->TimeOf("SuccessSyring"), 1.0, 0.03);
  EXPECT_FALSE(Syringe()->activeSelf());
  EXPECT_EQ(SoundCount("extrack swollen"), kSpots);
  Run(0.6);
  EXPECT_EQ(SoundCount("crocodile_put gauze"), 1);

  // Step 2: five pads laid, then picked off with the tweezers.
  BeginStep(2);
  EXPECT_FALSE(Find("StepOne")->activeSelf());
  PlayStep(2, [&] {
    if (bus->Count("SuccessCotton") == 0) {
      EXPECT_FALSE(Find("Tweezers")->activeSelf());
    }
    if (bus->Count("AddGarbage") == 4) {
      EXPECT_EQ(bus->Count("FinishStep"), 1) << "four pads off are not enough";
    }
  });
  EXPECT_EQ(bus->Count("SuccessCotton"), 1);
  EXPECT_EQ(bus->Count("ShowCottonCtrl"), kSpots);
  EXPECT_EQ(SoundCount("attached"), kSpots);
  EXPECT_EQ(SoundCount("crocodile_remove gauze"), 1);
  EXPECT_EQ(bus->Count("AddGarbage"), kSpots);
  EXPECT_EQ(SoundCount("dirty on tweezer"), kSpots) << "from the crocodile's own effects";
  EXPECT_EQ(SoundCount("tweezer dirty gone"), kSpots);
  EXPECT_FALSE(Find("Tweezers")->activeSelf());
  EXPECT_FALSE(Find("Cotton")->activeSelf());
  EXPECT_EQ(SoundCount("crocodile_remove gauze2"), 0) << "the Korean line only";
  Run(2.1);
  for (int i = 1; i <= kSpots; ++i) {
    EXPECT_FALSE(Find("StepTwo/Spot" + std::to_string(i) + "/Pad")->activeSelf()) << "pad " << i;
    EXPECT_TRUE(Germ(i)->enabled()) << "germ " << i;
    EXPECT_NEAR(Germ(i)->object()->rect().localScale().x, 0.8f, 1e-3) << "germ " << i;
  }
  EXPECT_EQ(SoundCount("germ come"), kSpots);
  EXPECT_EQ(SoundCount("germ jump"), kSpots);
  EXPECT_EQ(SoundCount("crocodile_apply ointment"), 1);

  // Step 3: the germs stay where they jumped in while step 2's objects go;
  // the filer treats every spot, and only the last ends the step.
  BeginStep(3);
  EXPECT_FALSE(Find("StepTwo")->activeSelf());
  for (int i = 1; i <= kSpots; ++i) EXPECT_TRUE(Germ(i)->enabled() && Germ(i)->IsActiveAndEnabled()) << "germ " << i;
  auto* filer = Find("DentalFiler")->Get<game::MomFinkoDentalFiler>();
  EXPECT_FALSE(Find("Pills/Pill1")->activeSelf());
  Run(0.52);
  EXPECT_EQ(filer->finishNum, int(ctrl->pills.size())) << "the filer treats every spot";
  EXPECT_EQ(ctrl->pills.size(), size_t(kSpots));
  for (int i = 1; i <= kSpots; ++i) EXPECT_TRUE(Find("Pills/Pill" + std::to_string(i))->activeSelf()) << "spot " << i;
  PlayStep(3, [&] {
    if (filer->finishCount == kSpots - 1) {
      EXPECT_EQ(bus->Count("FinishStep"), 2) << "four spots are not enough";
    }
  });
  EXPECT_EQ(bus->Count("MomFinkoDentalFilerFinish"), 1);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 2) - bus->TimeOf("MomFinkoDentalFilerFinish"), 1.0, 0.03);
  EXPECT_TRUE(Find("Stars")->activeSelf());
  EXPECT_FALSE(Find("DentalFiler")->activeSelf());
  for (int i = 1; i <= kSpots; ++i) EXPECT_FALSE(Germ(i)->enabled()) << "germ " << i << " is gone";
  EXPECT_EQ(SoundCount("germ killed"), kSpots);
  EXPECT_GT(SoundCount("apply gel"), 0);
  Run(2);
  EXPECT_EQ(bus->Count("FinishStep"), 3);
}

// How many bursts the syringe takes: the fifth sends "SuccessSyring" 1.5 s
// after its "PushSyring", the fourth does not, and a sixth pustule burst
// inside that window neither pushes the plunger further nor sends it again.
struct Bursts {
  int bursts;
  int successes;
};

class CrocodileBursts : public CrocodileTest, public ::testing::WithParamInterface<Bursts> {};

TEST_P(CrocodileBursts, TheFifthBurstEndsTheDrainingOnce) {
  const Bursts c = GetParam();
  Place();
  Run(1.1);  // the pustules' delay has run out
  if (c.bursts > kSpots) {
    SceneObject* extra = Find(Pus(1))->Clone(Find("StepOne"));
    extra->SetName("Pus6");
    extra->rect().SetLocalPosition({-600, 120, 0});
  }
  BeginStep(1);
  Run(2.1);  // the syringe has faded in
  for (int i = 1; i <= c.bursts; ++i) {
    Burst(i);
    EXPECT_EQ(bus->Count("PushSyring"), i) << "burst " << i;
    if (i < c.bursts) Run(0.3);
  }
  Run(3);
  EXPECT_EQ(bus->Count("SuccessSyring"), c.successes);
  EXPECT_EQ(bus->Count("FinishStep"), c.successes);
  EXPECT_EQ(SyringeCtrl()->count, std::min(c.bursts, kSpots));
  EXPECT_EQ(SoundCount("extrack swollen"), std::min(c.bursts, kSpots));
  if (c.successes)
    EXPECT_NEAR(bus->TimeOf("SuccessSyring") - bus->TimeOf("PushSyring", kSpots - 1), 1.5, 0.03);
  else
    EXPECT_TRUE(Syringe()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Pustules, CrocodileBursts, ::testing::Values(Bursts{4, 0}, Bursts{5, 1}, Bursts{6, 1}),
                         [](const auto& info) { return std::to_string(info.param.bursts) + "Bursts"; });

TEST_F(CrocodileTest, APustuleCountsOnlyTheSyringeAndOnlyOnceItsDelayHasRunOut) {
  Place();
  BeginStep(1);
  // Within its first second a pustule lets the needle pass, and a needle
  // resting there since does not count either...
  NeedleOn(Find(Pus(1)));
  Run(1.2);
  EXPECT_EQ(PusCtrl(1)->trigCount, 0);
  EXPECT_EQ(bus->Count("PushSyring"), 0);
  // ...but the next contact does.
  NeedleAway();
  Burst(1);
  EXPECT_EQ(PusCtrl(1)->trigCount, 1);
  EXPECT_EQ(bus->Count("PushSyring"), 1);
  EXPECT_FLOAT_EQ(PusCtrl(1)->timeDelay, CrocodilePusCtrl::kDelay) << "held once counted";

  // Anything else passing over a pustule leaves it full for the syringe.
  SceneObject* stray = SceneObject::Create("Finger", Find("StepOne"));
  auto* collider = stray->Add<CircleCollider>();
  collider->radius = 40;
  collider->isTrigger = true;
  stray->rect().SetPosition(World(Pus(2)));
  Run(0.2);
  stray->Destroy();
  Run(0.1);
  EXPECT_EQ(PusCtrl(2)->trigCount, 0);
  EXPECT_TRUE(Find(Pus(2) + "/Large")->activeSelf());
  Burst(2);
  EXPECT_EQ(bus->Count("PushSyring"), 2);
  EXPECT_TRUE(PusCtrl(2)->burst());

  // A burst pustule never counts again.
  Run(1.2);
  Burst(1);
  EXPECT_EQ(bus->Count("PushSyring"), 2);
}

TEST_F(CrocodileTest, TheNeedleTurnsToTheJawAtTheFrameItCrossesTheMiddle) {
  Place();
  BeginStep(1);
  Frame();
  SceneObject* node = Find("syringObj/SyringUp");
  auto* box = Syringe()->Get<BoxCollider>();
  struct Side {
    float y;
    glm::vec3 node;
    float up;
    glm::vec2 offset;
  };
  for (const Side& s : {Side{1, CrocodileSyringCtrl::kUpperNodePos, 1, CrocodileSyringCtrl::kUpperOffset},
                        Side{-1, CrocodileSyringCtrl::kLowerNodePos, -1, CrocodileSyringCtrl::kLowerOffset},
                        Side{0, CrocodileSyringCtrl::kLowerNodePos, -1, CrocodileSyringCtrl::kLowerOffset},
                        Side{40, CrocodileSyringCtrl::kUpperNodePos, 1, CrocodileSyringCtrl::kUpperOffset}}) {
    Syringe()->rect().SetLocalPosition({300, s.y, 0});
    Frame();
    EXPECT_EQ(node->rect().localPosition(), s.node) << "y " << s.y;
    // Turned over about x, the needle part's own up points down.
    EXPECT_NEAR((node->rect().localRotation() * glm::vec3(0, 1, 0)).y, s.up, 1e-4) << "y " << s.y;
    EXPECT_EQ(box->offset, s.offset) << "y " << s.y;
  }
}

// The finger stays down on a laid pad: the pad stays on the spot, and the
// next pad, offered at the middle of the mouth, follows the next press.
TEST_F(CrocodileTest, EveryPadFollowsItsOwnPressWhateverTheLastOneDid) {
  Place();
  BeginStep(2);
  Frame();
  SceneObject* tool = Find("Cotton");
  auto* cotton = tool->Get<game::CottonCtrl>();
  auto* box = tool->Get<BoxCollider>();
  ASSERT_TRUE(cotton->holdsPad());
  EXPECT_EQ(tool->rect().position(), glm::vec3(0)) << "a pad is offered at the middle";
  auto bring = [&](int spot) {
    auto* target = Find("StepTwo/Spot" + std::to_string(spot))->Get<game::CottonColliderCtrl>();
    RoutineHandle r = bus->StartRoutine(play->BringPoint(
        tool, [&] { return play->ScreenOfCollider(*box); }, Screen(target->object()->rect().position()), 4, 6,
        [target] { return !target->isCollider; }));
    RunUntil([&] { return !r.running(); }, 5);
    return !target->isCollider;
  };
  ASSERT_TRUE(bring(3));
  EXPECT_FALSE(cotton->holdsPad());
  EXPECT_FALSE(cotton->refreshPos) << "the laid pad lets go of the finger";
  // The finger keeps moving: the tool stays where the pad was laid...
  const glm::vec3 laidAt = tool->rect().position();
  MoveTo(World("StepTwo/Spot2"));
  Run(0.5);
  EXPECT_EQ(tool->rect().position(), laidAt);
  // Nor does the spent tool dress another spot it is put on.
  tool->rect().SetPosition(World("StepTwo/Spot2"));
  Run(0.1);
  EXPECT_TRUE(Find("StepTwo/Spot2")->Get<game::CottonColliderCtrl>()->isCollider);
  tool->rect().SetPosition(laidAt);
  // ...and the next pad, offered while the finger is still down, waits at
  // the middle of the mouth for its own press.
  RunUntil([&] { return cotton->holdsPad(); }, 2);
  EXPECT_EQ(tool->rect().position(), glm::vec3(0));
  MoveTo(World("StepTwo/Spot1"));
  Run(0.5);
  EXPECT_EQ(tool->rect().position(), glm::vec3(0));
  Release();
  for (int spot : {2, 1, 5, 4}) {
    ASSERT_TRUE(RunUntil([&] { return cotton->holdsPad(); }, 2)) << "spot " << spot;
    EXPECT_TRUE(bring(spot)) << "spot " << spot;
    Release();
  }
  Run(1.5);  // the last pad soaks in, and the tweezers' line comes 0.5 s after them
  EXPECT_EQ(bus->Count("SuccessCotton"), 1);
  EXPECT_EQ(SoundCount("attached"), kSpots);
  EXPECT_EQ(SoundCount("crocodile_remove gauze"), 1);
  EXPECT_FALSE(tool->activeSelf()) << "the pad tool goes with its last pad";
  EXPECT_TRUE(Find("Tweezers")->activeSelf());
  for (int i = 1; i <= kSpots; ++i) EXPECT_TRUE(Find("StepTwo/PadGuides/Guide" + std::to_string(i))->activeSelf());
  EXPECT_EQ(bus->Count("FinishStep"), 0);
}

// The end of step 2: in Korean the "all off" line is spoken and the step ends
// 2.5 s later; in any other language it ends at once. Either way the germs
// come one every 0.4 s from the step's end.
struct Ending {
  SystemLanguage language;
  int allOffLines;
  double finishAfter;
};

class CrocodileEnding : public CrocodileTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(CrocodileEnding, StepTwoEndsAfterTheLineOfTheGamesLanguage) {
  const Ending c = GetParam();
  Application::SetSystemLanguage(c.language);
  Place();
  BeginStep(2);
  Run(0.5);
  PadsPickedOff();
  const double lastPad = now();
  RunUntil([&] { return bus->Count("FinishStep") == 1; }, 4);
  EXPECT_NEAR(bus->TimeOf("FinishStep") - lastPad, c.finishAfter, 0.03);
  EXPECT_EQ(SoundCount("crocodile_remove gauze2"), c.allOffLines);
  EXPECT_TRUE(Germ(1)->enabled());
  EXPECT_FALSE(Germ(2)->enabled());
  Run(0.41);
  EXPECT_TRUE(Germ(2)->enabled());
  Run(1.3);
  EXPECT_TRUE(Germ(kSpots)->enabled());
  EXPECT_EQ(SoundCount("crocodile_apply ointment"), 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, CrocodileEnding,
                         ::testing::Values(Ending{SystemLanguage::Korean, 1, 2.5},
                                           Ending{SystemLanguage::English, 0, 0},
                                           Ending{SystemLanguage::Japanese, 0, 0}),
                         [](const auto& info) { return std::to_string(int(info.param.language)); });

// A spot the ointment clears before its germ has jumped in keeps its germ away.
TEST_F(CrocodileTest, AGermWhoseSpotIsClearedBeforeItCameStaysAway) {
  Place();
  BeginStep(2);
  Run(0.5);
  PadsPickedOff();
  Frame();
  BeginStep(3);
  Run(0.55);
  auto* last = Find("Pills/Pill5")->Get<game::PillTriggerCtrl>();
  while (!last->done()) last->CountZone();
  Run(2);
  for (int i = 1; i < kSpots; ++i) EXPECT_TRUE(Germ(i)->enabled()) << "germ " << i;
  EXPECT_FALSE(Germ(kSpots)->enabled());
  EXPECT_EQ(SoundCount("germ come"), kSpots - 1);
}

// However often a step's end is announced, the step ends once.
struct Announcement {
  int step;
  const char* event;
  int times;
};

class CrocodileAnnouncements : public CrocodileTest, public ::testing::WithParamInterface<Announcement> {};

TEST_P(CrocodileAnnouncements, EndTheStepOnce) {
  const Announcement c = GetParam();
  Place();
  BeginStep(c.step);
  Run(0.6);
  for (int i = 0; i < c.times; ++i) game::Msg::Send(c.event);
  Run(4);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, CrocodileAnnouncements,
                         ::testing::Values(Announcement{1, "SuccessSyring", 2}, Announcement{2, "AddGarbage", 7},
                                           Announcement{3, "MomFinkoDentalFilerFinish", 2}),
                         [](const auto& info) { return std::string(info.param.event); });

}  // namespace
}  // namespace crocodile_test
