// Grandma Finko headless on the shared patient fixture: her x-ray and her
// dentures played through the real treatment video, the choices as the
// toolbox's tray hands them over, and the times her video must match.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/grandmaFinko/grandma_finko_ctrl.h"
#include "game/video/video_mgr.h"
#include "tests/game/patients/patient_fixture.h"

namespace grandma_test {
namespace {

using Ctrl = game::GrandmaFinkoCtrl;
using engine::VideoPlayer;

class GrandmaTest : public patient_test::PatientTest {
 protected:
  GrandmaTest() : PatientTest("grandmaFinko") {}

  void SetUp() override {
    PatientTest::SetUp();
    bus->Listen("MoveCellIn");
    ctrl = PlacePatient<Ctrl>();
    ASSERT_NE(ctrl, nullptr);
  }

  VideoPlayer* Player() const { return Find("Screen/Video")->Get<VideoPlayer>(); }
  double VideoTime() const { return Player()->time(); }
  bool HandTipShown() const { return Find("HandTip")->Get<game::HandTip>()->tipType != game::HandTipType::None; }

  // Takes the x-ray tool and taps the shutter button when it comes up.
  void TakeXRay() {
    BeginStep(1);
    ASSERT_TRUE(RunUntil([&] { return Shown("Button1"); }, 12)) << "the shutter button";
    Tap("Button1");
    ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 12)) << "the x-ray ends";
  }
  // The child picks a set from the tray: the toolbox stores its name and
  // hands it over to the patient.
  void Pick(const std::string& cell) {
    game::HospitalDataMgr::Instance()->currentStepThreeCell = cell;
    game::Msg::Send("SelectStep3Item", std::shared_ptr<engine::Sprite>());
  }
  // The video stays inside [from, to] for `seconds` (a loop); false at the first time outside.
  bool StaysWithin(double from, double to, double seconds) {
    const double end = now() + seconds;
    while (now() < end) {
      Frame();
      if (VideoTime() < from - 0.05 || VideoTime() > to + 0.05) {
        ADD_FAILURE() << "the video is at " << VideoTime() << " s, outside " << from << "-" << to;
        return false;
      }
    }
    return true;
  }

  Ctrl* ctrl = nullptr;
};

TEST_F(GrandmaTest, XRayPausesForTheShutterThenEndsTheExaminationIntoTheWaitingLoop) {
  // Before the tool: the first pass from 0, then the opening wait loops from 0.2.
  ASSERT_TRUE(RunUntil([&] { return Player()->isPlaying(); }, 5));
  EXPECT_LT(VideoTime(), 0.1);
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 1.2; }, 3));
  double lowest = 99, highest = 0;
  for (double end = now() + 4; now() < end; Frame()) {
    lowest = std::min(lowest, VideoTime());
    highest = std::max(highest, VideoTime());
  }
  EXPECT_NEAR(lowest, Ctrl::kOpeningLoopFrom, 0.05);
  EXPECT_LE(highest, Ctrl::kOpeningLoopTo + 0.05);
  EXPECT_FALSE(Shown("Button1")) << "no button before the tool is taken";
  EXPECT_EQ(SoundCount("grandma_let's x-ray"), 1);

  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("Button1"); }, 8));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[0], 0.05);
  EXPECT_FALSE(Player()->isPlaying()) << "paused at the shutter";
  EXPECT_TRUE(HandTipShown());
  // What the child sees: the video's picture in its raw image, over the chair.
  engine::VideoSurface::RefreshAll();
  const std::shared_ptr<engine::Texture> picture = Find("Screen/Video")->Get<engine::RawImage>()->texture;
  ASSERT_NE(picture, nullptr) << "the treatment video is shown";
  EXPECT_EQ(picture->width(), Player()->width());

  Tap("Button1");
  EXPECT_FALSE(Shown("Button1"));
  EXPECT_FALSE(HandTipShown());
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 8));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList.back(), 0.05);
  // The video goes on through the denture coming out into the waiting loop.
  ASSERT_TRUE(RunUntil([&] { return VideoTime() >= Ctrl::kWaitingLoopFrom; }, 3));
  EXPECT_TRUE(StaysWithin(Ctrl::kWaitingLoopFrom, Ctrl::kWaitingLoopTo, 5));
  // Asked for half a second after the step's end (the reminder repeats it).
  ASSERT_GE(SoundCount("grandma_give dentures"), 1);
  EXPECT_NEAR(StartsOf("grandma_give dentures")[0] - bus->TimeOf("FinishStep"), 0.5, 0.05);

  // Step 2 opens with her question, then waits again.
  const double begun = now();
  BeginStep(2);
  const std::vector<double> asked = StartsOf("grandma_which denture");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NEAR(asked[0], begun, 0.02) << "spoken at once";
  Run(0.5);
  EXPECT_GT(VideoTime(), Ctrl::kQuestionFrom);
  EXPECT_LT(VideoTime(), Ctrl::kQuestionTo);
  ASSERT_TRUE(RunUntil([&] { return VideoTime() < Ctrl::kQuestionFrom; }, 3));
  EXPECT_TRUE(StaysWithin(Ctrl::kWaitingLoopFrom, Ctrl::kWaitingLoopTo, 4));
  EXPECT_EQ(bus->Count("FinishStep"), 1);
  for (const engine::LogLine& line : engine::Log::Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// Each set's scene plays with its delayed sound: the jewels glitter 2.6 s
// and the blades glint 4 s after the pick, "wrong" sounds at the scene's end
// and the tray comes back a second later; the praise comes 1.3 s after the
// right pick, which ends the treatment at 61 s while the video plays on.
// (Every order of picks: choice_sequences_test.cpp.)
TEST_F(GrandmaTest, EachSetsSceneSoundsAtItsTimes) {
  TakeXRay();
  BeginStep(2);
  Run(3);  // the question is over
  struct Scene {
    float from, to;
    const char* effect;  // the delayed sound and its delay
    float delay;
  };
  int wrong = 0;
  for (const std::string cell : {"cell1", "cell3", "cell2"}) {
    const bool right = cell == "cell2";
    const Scene scene = cell == "cell1"   ? Scene{Ctrl::kJewelFrom, Ctrl::kJewelTo, "jewel teeth", 2.6f}
                        : cell == "cell3" ? Scene{Ctrl::kKnifeFrom, Ctrl::kKnifeTo, "knife teeth", 4.f}
                                          : Scene{Ctrl::kRightFrom, Ctrl::kRightTo, "correct choose", 1.3f};
    const int wrongSounds = SoundCount("wrong");
    const int effects = SoundCount(scene.effect);
    const double picked = now();
    Pick(cell);
    Run(0.5);
    EXPECT_NEAR(VideoTime(), scene.from + 0.5, 0.1) << cell << ": its scene plays";
    const float length = scene.to - scene.from;
    ASSERT_TRUE(RunUntil([&] { return SoundCount(scene.effect) > effects; }, scene.delay + 0.5)) << scene.effect;
    EXPECT_NEAR(StartsOf(scene.effect).back() - picked, scene.delay, 0.05) << scene.effect;
    if (right) {
      ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, length + 0.5));
      EXPECT_NEAR(now() - picked, length, 0.1);
      EXPECT_NEAR(VideoTime(), Ctrl::kRightTo, 0.05);
      Run(1.5);
      EXPECT_TRUE(Player()->isPlaying()) << "the video plays on to its end";
      EXPECT_GT(VideoTime(), Ctrl::kRightTo + 1);
      break;
    }
    ASSERT_TRUE(RunUntil([&] { return SoundCount("wrong") > wrongSounds; }, length + 0.5)) << cell;
    EXPECT_NEAR(StartsOf("wrong").back() - picked, length, 0.1);
    Run(0.3);
    EXPECT_GE(VideoTime(), Ctrl::kWaitingLoopFrom - 0.05) << "back in the waiting loop";
    EXPECT_LE(VideoTime(), Ctrl::kWaitingLoopTo + 0.05);
    ASSERT_TRUE(RunUntil([&] { return bus->Count("MoveCellIn") == wrong + 1; }, 1.5));
    EXPECT_NEAR(bus->TimeOf("MoveCellIn", wrong) - StartsOf("wrong").back(), Ctrl::kMoveCellInDelay, 0.05);
    ++wrong;
    Run(1.5);  // the tray slides in
  }
  EXPECT_EQ(SoundCount("wrong"), wrong);
  EXPECT_EQ(SoundCount("correct choose"), 1);
}

// The tool taken before the video has loaded starts the x-ray as soon as it
// has: no opening loop, straight on to the shutter.
TEST_F(GrandmaTest, ToolTakenBeforeTheVideoLoadsStillReachesTheShutter) {
  ASSERT_FALSE(ctrl->video() && ctrl->video()->loaded());
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("Button1"); }, 12));
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[0], 0.05);
  Tap("Button1");
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 12));
}

// Taps and picks out of turn change nothing: a "Pause" before the shutter is
// up (it must not use up the one tap that counts), a second tap, a pick in
// step 1 or while a set's scene plays; every step still ends once.
TEST_F(GrandmaTest, TapsAndPicksOutOfTurnAreIgnored) {
  Pick("cell2");
  BeginStep(1);
  Run(1);
  game::Msg::Send("Pause");
  ASSERT_TRUE(RunUntil([&] { return Shown("Button1"); }, 12)) << "the video still stops at the shutter";
  EXPECT_NEAR(VideoTime(), ctrl->step1PauseTimeList[0], 0.05);
  Tap("Button1");
  game::Msg::Send("Pause");
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 12));
  game::Msg::Send("Pause");
  Run(2);
  EXPECT_GE(VideoTime(), Ctrl::kWaitingLoopFrom - 0.05);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
  EXPECT_EQ(SoundCount("correct choose"), 0) << "the early pick was ignored";

  BeginStep(2);
  Run(3);
  Pick("cell1");
  Run(1);
  Pick("cell2");  // the tray is away: not a real pick
  Run(9);
  EXPECT_EQ(SoundCount("wrong"), 1);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
  ASSERT_TRUE(RunUntil([&] { return bus->Count("MoveCellIn") == 1; }, 2));
  Pick("cell2");
  Pick("cell2");
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, 7));
  Pick("cell1");
  Run(10);
  EXPECT_EQ(bus->Count("FinishStep"), 2);
  EXPECT_EQ(SoundCount("wrong"), 1);
  EXPECT_EQ(bus->Count("MoveCellIn"), 1);
}

// Going away in the middle of a segment lets go of the video: nothing stays
// armed in VideoMgr for the next video patient.
TEST_F(GrandmaTest, GoingAwayMidSegmentDisarmsTheVideoManager) {
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Player()->isPlaying() && VideoTime() > 2; }, 12));
  ASSERT_TRUE(game::VideoMgr::Instance()->armed()) << "playing to the shutter";
  patient->SetActive(false);
  Frame();
  EXPECT_FALSE(game::VideoMgr::Instance()->armed());
  EXPECT_TRUE(Player()->url().empty()) << "the clip is taken off";
}

// The video's scenes change at every second the controller plays to, seeks
// or loops at, so each segment shows what it is about and a mistimed one
// shows the wrong scene.
TEST_F(GrandmaTest, TheVideoChangesSceneAtEveryTimeItIsPlayedTo) {
  engine::VideoDecoder decoder;
  std::string why;
  ASSERT_TRUE(decoder.Open(std::string(DENTIST_GENERATED_DIR) + "/Videos/" + ctrl->videoName + ".mp4", &why)) << why;
  std::vector<float> times = {Ctrl::kOpeningLoopFrom, Ctrl::kOpeningLoopTo, Ctrl::kWaitingLoopFrom,
                              Ctrl::kWaitingLoopTo,   Ctrl::kQuestionFrom,  Ctrl::kQuestionTo,
                              Ctrl::kJewelFrom,       Ctrl::kJewelTo,       Ctrl::kKnifeFrom,
                              Ctrl::kKnifeTo,         Ctrl::kRightFrom,     Ctrl::kRightTo};
  times.insert(times.end(), ctrl->step1PauseTimeList.begin(), ctrl->step1PauseTimeList.end());
  std::sort(times.begin(), times.end());
  auto frameAt = [&](double t) {
    engine::VideoFrame f;
    EXPECT_TRUE(decoder.FrameAt(t, f)) << t;
    return f.pixels;
  };
  for (float t : times) {
    const std::vector<uint8_t> before = frameAt(t - 0.12), after = frameAt(t + 0.3);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());
    double diff = 0;
    for (size_t i = 0; i < before.size(); ++i) diff += std::abs(int(before[i]) - int(after[i]));
    EXPECT_GT(diff / double(before.size()), 6.0) << "no scene change at " << t << " s";
  }
}

}  // namespace
}  // namespace grandma_test
