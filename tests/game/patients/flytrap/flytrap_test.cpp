// The flytrap treated through touches on its treatment video: the x-ray's
// buttons, the hammer taps and their cues, the three therapies in every
// order, a tool taken early and the patient leaving mid-segment.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/video/video_surface.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/flytrap/flytrap_ctrl.h"
#include "game/video/video_mgr.h"
#include "tests/game/patients/patient_fixture.h"

namespace flytrap_test {
namespace {

using game::FlytrapCtrl;

class FlytrapTest : public patient_test::PatientTest {
 protected:
  FlytrapTest() : PatientTest("flytrap") {}

  void SetUp() override {
    PatientTest::SetUp();
    bus->Listen("MoveCellIn");
    ctrl = PlacePatient<FlytrapCtrl>();
    ASSERT_NE(ctrl, nullptr);
  }

  double VideoTime() const { return ctrl->video()->time(); }
  engine::VideoPlayer* Player() const { return ctrl->videoPlayer.get(); }
  bool Paused() const { return !Player()->isPlaying(); }

  // Takes the x-ray and taps both buttons as they come.
  void PlayStepOne() {
    BeginStep(1);
    for (const char* button : {"StepOne/Button1", "StepOne/Button2"}) {
      ASSERT_TRUE(RunUntil([&] { return Shown(button); }, 10)) << button;
      Tap(button);
    }
    ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 10));
  }
  // Takes the hammer and taps it at every hint until the chin ends the step.
  void PlayStepTwo() {
    BeginStep(2);
    for (int i = 0; i < int(ctrl->step2PauseTimeList.size()); ++i) {
      ASSERT_TRUE(RunUntil([&] { return ctrl->hammerReady(); }, 10)) << "tap " << i;
      Tap("StepTwo/Hammer");
    }
    ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, 10));
  }
  // The treatment room's tray: the child chose `cell`.
  void Choose(const std::string& cell) {
    game::HospitalDataMgr::Instance()->currentStepThreeCell = cell;
    game::Msg::Send("SelectStep3Item", std::shared_ptr<engine::Sprite>());
  }

  FlytrapCtrl* ctrl = nullptr;
};

TEST_F(FlytrapTest, TheXRayPausesAtEachButtonAndEndsAtItsLastPoint) {
  Run(1.2);
  EXPECT_EQ(SoundCount("fly trap_let's xray"), 1);
  // Until the tool is taken the video loops its opening.
  ASSERT_TRUE(RunUntil([&] { return ctrl->video()->loaded() && VideoTime() > 1.0; }, 8));
  Run(2);
  EXPECT_LE(VideoTime(), FlytrapCtrl::kOpeningLoop.to + 0.05);
  EXPECT_FALSE(Shown("StepOne/Button1"));

  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 8));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[0], 0.05);
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(Find("HandTip")->Get<game::HandTip>()->checkLoop) << "the tap hint with the first button";
  // What the child sees: the video's picture over the frame, not a thumbnail.
  engine::VideoSurface::RefreshAll();
  ASSERT_NE(Find("Screen/Video")->Get<engine::RawImage>()->texture, nullptr);
  EXPECT_NEAR(Find("Screen/Video")->rect().rect().size.x, 1600, 1);

  game::Msg::Send("Pause");  // a tap on the first button (the bus, as the button would)
  EXPECT_FALSE(Shown("StepOne/Button1"));
  game::Msg::Send("Pause");  // a second tap while the video plays on counts for nothing
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button2"); }, 8));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[1], 0.05);
  EXPECT_EQ(bus->Count("FinishStep"), 0);

  // The button that was shown is the one that goes (not always the first).
  Tap("StepOne/Button2");
  EXPECT_FALSE(Shown("StepOne/Button2"));
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 8));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList.back(), 0.05);
  // The x-ray's waiting loop until the hammer.
  Run(3);
  EXPECT_GE(VideoTime(), FlytrapCtrl::kWaitingLoop.from - 0.01);
  EXPECT_LE(VideoTime(), FlytrapCtrl::kWaitingLoop.to + 0.05);
  EXPECT_EQ(SoundCount("fly trap_put jaw"), 1);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
}

TEST_F(FlytrapTest, EveryHammerTapPlaysOnePieceAndTheChinEndsTheStep) {
  PlayStepOne();
  BeginStep(2);
  Run(0.5);
  game::Msg::Send("ClickHammer");  // before the hammer has come in: nothing
  ASSERT_TRUE(RunUntil([&] { return ctrl->hammerReady(); }, 5));
  EXPECT_NEAR(VideoTime(), FlytrapCtrl::kHammerSetUp.to, 0.05);
  EXPECT_EQ(ctrl->ClickHammerCount, 0);
  EXPECT_TRUE(Shown("StepTwo"));
  game::HandTip* tip = Find("HandTip")->Get<game::HandTip>();
  EXPECT_NEAR(glm::length(glm::vec2(tip->startPos) - LocalOf("StepTwo/HammerPos1")), 0, 1)
      << "the hint points at the first knock";

  const int taps = int(ctrl->step2PauseTimeList.size());
  std::vector<double> tapTimes;
  for (int i = 0; i < taps; ++i) {
    ASSERT_TRUE(RunUntil([&] { return ctrl->hammerReady(); }, 5)) << "tap " << i;
    if (i > 0) {
      EXPECT_NEAR(VideoTime(), ctrl->step2PauseTimeList[i - 1], 0.05) << "paused after tap " << i;
      EXPECT_NEAR(glm::length(glm::vec2(tip->startPos) - LocalOf("StepTwo/HammerPos" + std::to_string(i + 1))), 0, 1);
    }
    tapTimes.push_back(Tap("StepTwo/Hammer"));
    // A second tap while the piece plays is ignored.
    game::Msg::Send("ClickHammer");
    EXPECT_EQ(ctrl->ClickHammerCount, i) << "counted at the piece's end";
  }
  // After the last piece the hammer goes and the video plays on to the chin;
  // a stray tap now (count = number of pieces) is ignored.
  ASSERT_TRUE(RunUntil([&] { return ctrl->ClickHammerCount == taps; }, 5));
  EXPECT_FALSE(Shown("StepTwo"));
  game::Msg::Send("ClickHammer");
  EXPECT_EQ(bus->Count("FinishStep"), 1) << "not before 22 s";
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, 8));
  EXPECT_NEAR(VideoTime(), FlytrapCtrl::kChinPause, 0.05);
  EXPECT_TRUE(Paused());
  Run(4);

  const std::vector<double> hits = StartsOf("one hit");
  ASSERT_EQ(hits.size(), size_t(taps)) << "one knock per counted tap";
  EXPECT_NEAR(hits[0] - tapTimes[0], FlytrapCtrl::kFirstHitDelay, 0.035);
  EXPECT_NEAR(hits[1] - tapTimes[1], FlytrapCtrl::kHitDelay, 0.035);
  const std::vector<double> half = StartsOf("hammer half");
  ASSERT_EQ(half.size(), 1u);
  EXPECT_NEAR(half[0] - tapTimes[2], 1.0, 0.035) << "1 s after the third tap";
  // The cues come once each, while the video plays to the chin.
  EXPECT_EQ(SoundCount("fly trap_jaw back"), 1);
  EXPECT_EQ(SoundCount("chin swollen"), 1);
  EXPECT_LT(StartsOf("fly trap_jaw back")[0], StartsOf("chin swollen")[0]);
  EXPECT_LT(StartsOf("chin swollen")[0], bus->TimeOf("FinishStep", 1)) << "the chin swells within step 2";
  EXPECT_GE(SoundCount("fly trap_treat chin"), 1);
}

// The choices in every order are in the video patients' table
// (choice_sequences_test.cpp); here what each scene shows: the microphone's
// and the song's scenes play from their start to their end, then the video
// waits at the question; the red light's voices, and nothing after it.
TEST_F(FlytrapTest, EachTherapyPlaysItsOwnSceneOnce) {
  PlayStepOne();
  PlayStepTwo();
  BeginStep(3);
  const std::vector<std::string> cells = {"cell2", "cell3", "cell1"};
  int wrong = 0;
  for (const std::string& cell : cells) {
    Run(0.5);
    const double chosen = now();
    Choose(cell);
    Choose(cell);  // a second selection while the scene plays is ignored
    if (cell == "cell1") {
      ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 3; }, 12));
      EXPECT_NEAR(now() - chosen, FlytrapCtrl::kRedLight.to - FlytrapCtrl::kRedLight.from, 0.1);
      continue;
    }
    ++wrong;
    ASSERT_TRUE(RunUntil([&] { return bus->Count("MoveCellIn") == wrong; }, 12)) << cell;
    const FlytrapCtrl::Span scene = cell == "cell2" ? FlytrapCtrl::kMicrophone : FlytrapCtrl::kSong;
    EXPECT_NEAR(bus->TimeOf("MoveCellIn", wrong - 1) - chosen, scene.to - scene.from, 0.1) << cell;
    Frame();
    EXPECT_NEAR(VideoTime(), FlytrapCtrl::kChoiceAgain, 0.01) << "waiting for the next choice after " << cell;
    EXPECT_TRUE(Paused());
  }
  Run(1);
  EXPECT_GT(VideoTime(), FlytrapCtrl::kRedLight.to) << "the video plays on";
  EXPECT_FALSE(Paused());
  Choose("cell2");  // nothing after the treatment has ended
  Run(10);
  EXPECT_EQ(bus->Count("FinishStep"), 3);
  EXPECT_EQ(bus->Count("MoveCellIn"), wrong);
  EXPECT_EQ(SoundCount("microphone choice"), 1);
  EXPECT_EQ(SoundCount("sing song choice"), 1);
  for (const char* line : {"that's warm", "therapy device", "here it is red light device", "sing to heart's content"})
    EXPECT_EQ(SoundCount(line), 1) << line;
}

// The prefab's pause points fit the controller's fixed scenes: the x-ray
// ends where its waiting loop starts, the taps lie between the hammer's
// set-up and the jaw clicking home, a button or a hint for each.
TEST_F(FlytrapTest, ThePausePointsFitTheFixedScenes) {
  const std::vector<float>& xray = ctrl->step1PauseTimeList;
  const std::vector<float>& hammer = ctrl->step2PauseTimeList;
  ASSERT_FALSE(xray.empty());
  ASSERT_FALSE(hammer.empty());
  EXPECT_GT(xray.front(), FlytrapCtrl::kOpeningLoop.to);
  EXPECT_FLOAT_EQ(xray.back(), FlytrapCtrl::kWaitingLoop.from);
  EXPECT_GT(hammer.front(), FlytrapCtrl::kHammerSetUp.to);
  EXPECT_LT(hammer.back(), FlytrapCtrl::kJawBackTime);
  EXPECT_EQ(ctrl->step1BtnList.size() + 1, xray.size()) << "a button at every pause point but the last";
  EXPECT_EQ(ctrl->hammerPosList.size(), hammer.size()) << "a hint for every tap";
}

// A choice within 3 s of the step cancels the question; a later one doesn't.
TEST_F(FlytrapTest, AQuickChoiceCancelsTheQuestion) {
  PlayStepOne();
  PlayStepTwo();
  BeginStep(3);
  Run(1);
  Choose("cell3");
  ASSERT_TRUE(RunUntil([&] { return bus->Count("MoveCellIn") == 1; }, 12));
  EXPECT_EQ(SoundCount("fly trap_therapy light"), 0);
}

TEST_F(FlytrapTest, TheQuestionIsAskedThreeSecondsIntoTheStep) {
  PlayStepOne();
  PlayStepTwo();
  BeginStep(3);
  const double begun = now();
  Run(3.5);
  ASSERT_EQ(SoundCount("fly trap_therapy light"), 1);
  EXPECT_NEAR(StartsOf("fly trap_therapy light")[0] - begun, 3.0, 0.035);
}

// The x-ray taken before the video has loaded, or while it loops its
// opening, still plays on to the first button.
TEST_F(FlytrapTest, ToolTakenBeforeTheVideoHasLoaded) {
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 10));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[0], 0.05);
}

TEST_F(FlytrapTest, ToolTakenDuringTheOpeningLoop) {
  ASSERT_TRUE(RunUntil([&] { return Player()->isPlaying() && VideoTime() > 0.6; }, 8));
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 10));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[0], 0.05);
}

// Leaving mid-segment lets go of the video manager, so the next video
// patient's pauses are not refused.
TEST_F(FlytrapTest, GoingAwayDisarmsTheVideoManager) {
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return ctrl->video()->loaded() && Player()->isPlaying(); }, 10));
  ASSERT_TRUE(game::VideoMgr::Instance()->armed());
  patient->SetActive(false);
  EXPECT_FALSE(game::VideoMgr::Instance()->armed());
  EXPECT_TRUE(Player()->url().empty());
}

}  // namespace
}  // namespace flytrap_test
