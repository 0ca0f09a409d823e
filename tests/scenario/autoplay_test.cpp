// The self-playing demo run in-process on the real game, headless: it
// enters the hospitals, picks the patients and treats them through the
// pointer only, as a child would.
#include <string>
#include <vector>

#include "game/autoplay/auto_player.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

class AutoPlayTest : public GameScenario {
 protected:
  // Runs the demo on `patients` until it ends (at most `seconds` of game time).
  bool Play(std::vector<std::string> patients, float seconds) {
    game::autoplay::AutoPlaySettings settings;
    settings.patients = std::move(patients);
    settings.print = [this](const std::string& line) { lines.push_back(line); };
    player = game::autoplay::AutoPlayer::Start(settings);
    return StepUntil([&] { return player && player->done(); }, seconds);
  }
  std::vector<std::string> lines;
  engine::Ref<game::autoplay::AutoPlayer> player;
};

TEST_F(AutoPlayTest, TreatsBrotherFinko) {
  StartGame("en");
  ASSERT_TRUE(Play({"brotherFinko"}, 400));
  for (auto& l : lines) std::printf("%s\n", l.c_str());
  EXPECT_EQ(player->exitCode(), 0);
}

}  // namespace
}  // namespace scenario_test
