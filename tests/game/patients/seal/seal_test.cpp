// The seal treated through scripted touches on the shared patient fixture,
// and the cases of its video segments: the x-ray's button and bone cue, the
// tool taken early, the extraction's end, and the choices of step 3 in any
// order.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/seal/seal_patient_ctrl.h"
#include "game/video/video_mgr.h"
#include "tests/game/patients/patient_fixture.h"

namespace seal_test {
namespace {

using engine::Log;
using engine::LogLevel;
using engine::LogLine;
using engine::SceneObject;
using engine::VideoPlayer;
using Seal = game::SealPatientCtrl;

class SealTest : public patient_test::PatientTest {
 protected:
  SealTest() : PatientTest("seal") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e : {"ToothExtraction", "OpenDentalForceps", "MoveCellIn"}) bus->Listen(e);
    bus->ListenInt("TipsGlowGuide");
    ctrl = PlacePatient<Seal>();
    ASSERT_NE(ctrl, nullptr);
  }

  VideoPlayer* Player() const { return ctrl->videoPlayer.get(); }
  double VideoTime() const { return Player()->time(); }
  float VideoAlpha() const { return Find("Screen/Video")->Get<engine::RawImage>()->alpha(); }
  bool Loaded() const { return ctrl->video() && ctrl->video()->loaded() && Player()->isPrepared(); }

  // Takes the x-ray tool once the opening loop runs, taps the button and
  // waits for the end of step 1.
  void PlayStepOne() {
    ASSERT_TRUE(RunUntil([&] { return Loaded(); }, 8));
    BeginStep(1);
    ASSERT_TRUE(RunUntil([&] { return Shown("Button1"); }, 8));
    Tap("Button1");
    ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 10));
  }
  // Step 2 with the demo's script: both tusks into the bowl.
  void PlayStepTwo() {
    BeginStep(2);
    PlayStep(2);
  }
  // The tray's choice as the treatment room hands it over.
  void Choose(const std::string& cell) {
    game::HospitalDataMgr::Instance()->currentStepThreeCell = cell;
    game::Msg::Send("SelectStep3Item", std::shared_ptr<engine::Sprite>());
  }
  int MoveCellInsByPatient() const { return bus->Count("MoveCellIn"); }

  Seal* ctrl = nullptr;
};

TEST_F(SealTest, IsTreatedFromTheFirstStepToTheLastThroughTouches) {
  Run(1.2);
  EXPECT_EQ(SoundCount("walrus_let's xray"), 1);
  // The opening loop plays its first 1.07 s until the tool is taken.
  ASSERT_TRUE(RunUntil([&] { return Loaded(); }, 8));
  Run(2.5);
  EXPECT_LE(VideoTime(), Seal::kOpeningLoopEnd + 0.05);
  EXPECT_FALSE(Shown("Button1"));

  // Step 1: the button at the first pause point, the bone cue, the end at
  // the last pause point and the waiting loop after it.
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("Button1"); }, 8));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[0], 0.05);
  EXPECT_FALSE(Player()->isPlaying()) << "paused at the button";
  Run(0.1);
  EXPECT_TRUE(Find("HandTip")->Get<engine::SkeletonImage>()->enabled()) << "the tap hint over the button";
  engine::VideoSurface::RefreshAll();
  ASSERT_NE(Find("Screen/Video")->Get<engine::RawImage>()->texture, nullptr) << "the x-ray is shown";
  const double tap = Tap("Button1");
  EXPECT_FALSE(Shown("Button1"));
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 10));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList.back(), 0.05);
  const std::vector<double> blinks = StartsOf("bone blink");
  ASSERT_EQ(blinks.size(), 2u);
  EXPECT_NEAR(blinks[0] - tap, 2.9, 0.035);
  EXPECT_NEAR(blinks[1] - tap, 3.7, 0.035);
  double lowest = 99, highest = 0;
  for (int i = 0; i < 150; ++i) {
    Frame();
    lowest = std::min(lowest, VideoTime());
    highest = std::max(highest, VideoTime());
  }
  EXPECT_GE(lowest, Seal::kWaitLoopFrom - 0.02) << "the waiting loop";
  EXPECT_LE(highest, Seal::kWaitLoopTo + 0.05);
  EXPECT_GT(highest - lowest, 0.4) << "it plays";
  EXPECT_EQ(SoundCount("walrus_pull tusks"), 1);

  // Step 2: the video hidden at 20.6 s, the glow guide once the forceps are
  // in, both tusks pulled; the bowl ends the step once.
  BeginStep(2);
  EXPECT_TRUE(Shown("StepTwo"));
  EXPECT_EQ(VideoAlpha(), 0.f);
  Run(ctrl->step2MoveTime + 0.05);
  EXPECT_EQ(bus->Count("TipsGlowGuide", 2), 1);
  EXPECT_NEAR(VideoTime(), Seal::kExtractionTime, 0.01);
  EXPECT_FALSE(Player()->isPlaying());
  PlayStep(2);
  EXPECT_EQ(bus->Count("OpenDentalForceps"), 2);
  EXPECT_EQ(bus->Count("ToothExtraction"), 1);
  EXPECT_FALSE(Shown("StepTwo/Forceps"));
  EXPECT_NEAR(Find("StepTwo")->rect().localScale().x, Seal::kStepTwoZoom, 1e-4);
  game::Msg::Send("ToothExtraction");  // a second one is ignored
  Run(1);
  EXPECT_EQ(bus->Count("FinishStep"), 2);
  EXPECT_EQ(SoundCount("walrus_put tusks"), 1);
  EXPECT_EQ(SoundCount("teeth pulled"), 2);

  // Step 3: the ice cream's scene, then the extraction set-up and the
  // choice again; the new tusks end the treatment at 39.5 s and the video
  // plays on.
  BeginStep(3);
  Run(3.2);
  EXPECT_EQ(SoundCount("walrus_which good"), 1);
  const double wrong = now();
  Choose("cell2");
  EXPECT_EQ(VideoAlpha(), 1.f);
  EXPECT_FALSE(Shown("StepTwo"));
  ASSERT_TRUE(RunUntil([&] { return MoveCellInsByPatient() == 1; }, 9));
  EXPECT_NEAR(bus->TimeOf("MoveCellIn") - wrong, Seal::kIceCreamTo - Seal::kIceCreamFrom, 0.1);
  ASSERT_EQ(StartsOf("chew ice cream").size(), 1u);
  EXPECT_NEAR(StartsOf("chew ice cream")[0] - wrong, 2.0, 0.035);
  EXPECT_EQ(VideoAlpha(), 0.f);
  EXPECT_TRUE(Shown("StepTwo"));
  EXPECT_EQ(bus->Count("FinishStep"), 2);
  const double right = now();
  Choose("cell1");
  EXPECT_EQ(SoundCount("tusk chosen put"), 1);
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 3; }, 10));
  EXPECT_NEAR(now() - right, Seal::kNewTusksTo - Seal::kNewTusksFrom, 0.1);
  ASSERT_EQ(StartsOf("walrus_tusks again").size(), 1u);
  EXPECT_NEAR(StartsOf("walrus_tusks again")[0] - right, 2.2, 0.035);
  ASSERT_EQ(StartsOf("wohohoho").size(), 1u);
  EXPECT_NEAR(StartsOf("wohohoho")[0] - right, 6.6, 0.035);
  Run(1);
  EXPECT_TRUE(Player()->isPlaying()) << "the video runs on to its end";
  EXPECT_GT(VideoTime(), Seal::kNewTusksTo + 0.5);
  EXPECT_EQ(bus->Count("FinishStep"), 3);
  EXPECT_EQ(MoveCellInsByPatient(), 1);
  for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The x-ray tool taken early: before the video has loaded, or while the
// opening loop plays. The x-ray plays on from wherever the video is.
TEST_F(SealTest, TheToolTakenEarlyStillPlaysTheXRay) {
  BeginStep(1);  // the video hasn't loaded yet
  ASSERT_TRUE(RunUntil([&] { return Shown("Button1"); }, 10));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[0], 0.05);
  BeginStep(1);  // a second "BeginStep" changes nothing
  Tap("Button1");
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 10));
  Run(2);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
}

// Only the tap on the waiting button counts: more "Pause"s while the video
// plays on start no second bone cue and end nothing twice.
TEST_F(SealTest, ExtraPauseTapsAreIgnored) {
  ASSERT_TRUE(RunUntil([&] { return Loaded(); }, 8));
  game::Msg::Send("Pause");  // nothing waits yet
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("Button1"); }, 8));
  game::Msg::Send("Pause");
  game::Msg::Send("Pause");
  Run(1);
  game::Msg::Send("Pause");
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 10));
  game::Msg::Send("Pause");
  Run(4);
  EXPECT_EQ(SoundCount("bone blink"), 2);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
}

// Any order of choices: every wrong one shows its scene and offers the
// choice again; the right one ends step 3 once, at 39.5 s, with the video
// playing on. A choice made while a scene plays, or after the right one,
// is not taken.
struct Choices {
  const char* name;
  std::vector<std::string> picks;
  int moveCellIns;
};
void PrintTo(const Choices& c, std::ostream* os) { *os << c.name; }

class SealChoices : public SealTest, public ::testing::WithParamInterface<Choices> {};

TEST_P(SealChoices, EndStepThreeOnce) {
  const Choices& c = GetParam();
  PlayStepOne();
  PlayStepTwo();
  BeginStep(3);
  // The first choice comes while the patient still asks for new tusks: it
  // cuts that line short, and the question of step 3 never comes.
  auto voicing = [] {
    engine::SoundSource* voice = game::AudioManager::Instance()->voiceSource.get();
    return voice && voice->isPlaying();
  };
  ASSERT_TRUE(RunUntil(voicing, 2));
  EXPECT_EQ(SoundCount("walrus_put tusks"), 1);
  for (const std::string& pick : c.picks) {
    const int sent = bus->Count("MoveCellIn");
    Choose(pick);
    EXPECT_FALSE(voicing());
    Run(1);
    Choose("cell2");  // while the scene plays: not taken
    if (pick == "cell2") {
      ASSERT_TRUE(RunUntil([&] { return bus->Count("MoveCellIn") > sent; }, 9));
    }
  }
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 3; }, 10));
  Run(0.5);
  Choose("cell2");  // after the right one: not taken
  Choose("cell1");
  Run(9);
  EXPECT_EQ(bus->Count("FinishStep"), 3);
  EXPECT_EQ(bus->Count("MoveCellIn"), c.moveCellIns);
  EXPECT_EQ(SoundCount("chew ice cream"), c.moveCellIns) << "each wrong scene played once";
  EXPECT_EQ(SoundCount("tusk chosen put"), 1);
  EXPECT_NEAR(VideoTime(), Player()->length(), 0.05) << "played on to the end of the video";
  EXPECT_EQ(SoundCount("walrus_which good"), 0);
}

INSTANTIATE_TEST_SUITE_P(Seal, SealChoices,
                         ::testing::Values(Choices{"RightFirst", {"cell1"}, 0},
                                           Choices{"WrongThenRight", {"cell2", "cell1"}, 1},
                                           Choices{"WrongTwiceThenRight", {"cell2", "cell2", "cell1"}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The patient going away during a scene lets go of the video: VideoMgr is
// free for the next video patient and the ice cream is not chewed later.
TEST_F(SealTest, GoingAwayLetsGoOfTheVideo) {
  PlayStepOne();
  PlayStepTwo();
  BeginStep(3);
  Choose("cell2");
  Run(0.5);
  ASSERT_TRUE(game::VideoMgr::Instance()->armed());
  patient->SetActive(false);
  Frame();
  EXPECT_FALSE(game::VideoMgr::Instance()->armed());
  EXPECT_TRUE(Player()->url().empty()) << "the clip is taken off";
  Run(3);
  EXPECT_EQ(SoundCount("chew ice cream"), 0);
  EXPECT_EQ(bus->Count("MoveCellIn"), 0);
}

// The video is longer than every time the patient plays to, and each step-1
// pause point lies inside it.
TEST_F(SealTest, EveryTimeOfThePatientLiesInsideItsVideo) {
  ASSERT_TRUE(RunUntil([&] { return Loaded(); }, 8));
  const double length = Player()->length();
  for (float t : ctrl->step1PauseTimeList) EXPECT_LT(t, length);
  for (float t : {Seal::kOpeningLoopEnd, Seal::kWaitLoopTo, Seal::kIceCreamTo, Seal::kNewTusksTo})
    EXPECT_LT(t, length - 0.5) << t;
  EXPECT_EQ(ctrl->step1BtnList.size() + 1, ctrl->step1PauseTimeList.size()) << "a button at every pause but the last";
}

}  // namespace
}  // namespace seal_test
