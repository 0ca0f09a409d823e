// The same visits at other frame rates: the demo treats patients at 60 fps,
// at 30 fps and with the uneven frame times a window's loop hands in under
// load (8 to 100 ms); every pace gives the same steps and the same events.
#include <map>
#include <string>
#include <vector>

#include "game/autoplay/auto_player.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/globals.h"

namespace scenario_test {
namespace {

// What a visit leaves behind, at one pace.
struct Outcome {
  std::vector<std::string> lines;     // the demo's report, step by step
  std::map<std::string, int> events;  // bus events and how often each came
};

const char* const kEvents[] = {"FinishStep",
                               "PickUpTheTweezers",
                               "AddGarbage",
                               "ShowBubble",
                               "OpenDentalForceps",
                               "ToothExtraction",
                               "BigTriggerCtrlElephant",
                               "SmallTriggerCtrlElephant",
                               "WaterAbsorptionWorkOver",
                               "DrawEnd",
                               "IvoryIlluminatorEnd"};

class FrameRateTest : public GameScenario, public ::testing::WithParamInterface<const char*> {
 protected:
  Outcome PlayAt(std::function<float()> pace) {
    Outcome out;
    if (host_) {
      finger_.reset();
      frames_.reset();
      host_.reset();
      test_support::ResetGlobals();
    }
    SetPace(std::move(pace));
    StartGame("en");
    if (HasFatalFailure()) return out;
    test_support::BusRecorder* bus = test_support::BusRecorder::Create();
    for (const char* e : kEvents) bus->Listen(e);
    game::autoplay::AutoPlaySettings settings;
    settings.patients = {GetParam()};
    settings.quitWhenDone = false;
    settings.print = [&](const std::string& line) { out.lines.push_back(line); };
    engine::Ref<game::autoplay::AutoPlayer> player = game::autoplay::AutoPlayer::Start(settings);
    EXPECT_TRUE(StepUntil([&] { return player && player->done(); }, 500)) << "the demo did not end";
    for (const char* e : kEvents)
      if (int n = bus->Count(e)) out.events[e] = n;
    return out;
  }
};

TEST_P(FrameRateTest, EveryPaceGivesTheSameStepsAndEvents) {
  const Outcome at60 = PlayAt(nullptr);
  ASSERT_FALSE(at60.lines.empty());
  EXPECT_EQ(at60.lines.back(), "autoplay: 1 patient treated");
  EXPECT_GE(at60.events.at("FinishStep"), 2);

  const Outcome at30 = PlayAt([] { return 1.f / 30.f; });
  EXPECT_EQ(at30.lines, at60.lines) << "at 30 fps";
  EXPECT_EQ(at30.events, at60.events) << "at 30 fps";

  const Outcome jittered = PlayAt(test_support::JitteredFrameTimes(7));
  EXPECT_EQ(jittered.lines, at60.lines) << "with uneven frames";
  EXPECT_EQ(jittered.events, at60.events) << "with uneven frames";
}

INSTANTIATE_TEST_SUITE_P(Patients, FrameRateTest, ::testing::Values("brotherFinko", "daddyFinko", "elephant"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace scenario_test
