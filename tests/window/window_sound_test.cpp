// What the windowed game sends to the speakers, recorded by SDL's disk audio
// driver and measured with sox: the main page's music is heard, a waiting
// patient's call is louder than what plays between calls, and nothing is
// heard while the game is away (its window hidden).
//
// A call is louder than the music over the whole band (the music is mastered
// well below the voices for that), and far louder in the band where voices
// carry their words (1.5 to 6 kHz) and the music has next to nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/window/game_layout.h"
#include "tests/window/x_session.h"

namespace window_test {
namespace {

// "Sound at 12.345 s of output, 2.199 s long: <path>" as --log-sounds writes it.
struct Start {
  double at = 0, length = 0;
  std::string path;
};
std::vector<Start> StartsIn(const std::vector<std::string>& lines) {
  std::vector<Start> starts;
  for (const std::string& line : lines) {
    const size_t p = line.find("Sound at ");
    Start s;
    int used = 0;
    if (p == std::string::npos ||
        std::sscanf(line.c_str() + p, "Sound at %lf s of output, %lf s long: %n", &s.at, &s.length, &used) != 2 ||
        used == 0)
      continue;
    s.path = line.substr(p + size_t(used));
    starts.push_back(s);
  }
  return starts;
}
// The output second of a moment line ("Sound at 3.2 s of output: the game is away").
double MomentIn(const std::string& line) {
  double at = -1;
  const size_t p = line.find("Sound at ");
  if (p != std::string::npos) std::sscanf(line.c_str() + p, "Sound at %lf s of output:", &at);
  return at;
}

constexpr double kHeard = 0.01;  // RMS of something a child hears over the speakers
const std::string kVoiceBand = "sinc 1500-6000";

TEST(WindowSoundTest, TheMusicIsHeardACallIsLouderThanTheMusicAndNothingIsHeardWhileAway) {
  if (std::string why = Missing("sox"); !why.empty()) FAIL() << why;
  const fs::path dir = fs::temp_directory_path() / ("window-sound-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path raw = dir / "speakers.raw";
  const Layout layout = ReadLayout(dir);
  ASSERT_NE(layout.animalHospital, glm::vec2(0));
  XServer x(dir);
  ASSERT_TRUE(x.ok()) << x.error();
  GameRun game(x, dir / "game.log", {"--log-sounds", "--lang", "en", "--data-dir", (dir / "data").string()},
               {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw.string()});
  const std::string window = game.FindWindow(60);
  ASSERT_FALSE(window.empty()) << game.log();

  // The main page's music.
  ASSERT_GE(game.WaitForLine("Audio/BGM/main bgm", 60), 0) << game.log();
  const std::vector<Start> first = StartsIn(game.Lines());
  ASSERT_FALSE(first.empty());
  const double music = first.back().at;
  ASSERT_TRUE(WaitForSound(raw, music + 3, 60));
  const Level main = Measure(raw, music + 0.5, 2);
  EXPECT_GT(main.rms, kHeard) << "the main page's music comes out";

  // The animal room: its patients call out in turn, a second or more apart,
  // over the room's music.
  const glm::vec2 hospital = WindowPointOf(layout.animalHospital, WindowSize(x, window));
  for (int i = 0; i < 4 && game.WaitForLine("select_animal", 0) < 0; ++i) {
    x.Xdo("mousemove --window " + window + " " + std::to_string(int(hospital.x)) + " " +
          std::to_string(int(hospital.y)) + " sleep 0.1 mousedown 1 sleep 0.15 mouseup 1");
    game.WaitForLine("select_animal", 6);
  }
  ASSERT_GE(game.WaitForLine("select_animal", 1), 0) << game.log();
  std::vector<Start> calls;
  for (int wait = 0; wait < 600 && calls.size() < 4; ++wait) {
    calls.clear();
    for (const Start& s : StartsIn(game.Lines()))
      if (s.path.find("/Audio/Lines/") != std::string::npos && s.path.find("Patient/") != std::string::npos)
        calls.push_back(s);
    if (calls.size() < 4) usleep(100000);
  }
  ASSERT_GE(calls.size(), 4u) << game.log();
  ASSERT_TRUE(WaitForSound(raw, calls[3].at + 0.5, 60));
  const std::vector<Start> all = StartsIn(game.Lines());
  int compared = 0;
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    const double end = calls[i].at + calls[i].length, next = calls[i + 1].at;
    if (next - end < 0.6) continue;
    // Only the music may sound between the two calls.
    bool alone = true;
    for (const Start& s : all)
      if (s.at > calls[i].at && s.at < next && s.path.find("/Audio/BGM/") == std::string::npos) alone = false;
    if (!alone) continue;
    const double callFrom = calls[i].at + 0.2, callFor = calls[i].length - 0.4;
    const double betweenFrom = end + 0.15, betweenFor = next - end - 0.3;
    EXPECT_GT(Measure(raw, betweenFrom, betweenFor).rms, kHeard) << "the room's music plays between the calls";
    EXPECT_GT(Measure(raw, callFrom, callFor).rms, 1.5 * Measure(raw, betweenFrom, betweenFor).rms)
        << calls[i].path << " at " << callFrom << " s is louder than the music alone";
    const Level call = Measure(raw, callFrom, callFor, kVoiceBand);
    const Level between = Measure(raw, betweenFrom, betweenFor, kVoiceBand);
    EXPECT_GT(call.rms, 4 * between.rms) << calls[i].path << " at " << callFrom << " s is heard over the music";
    EXPECT_GT(call.rms, kHeard / 2) << calls[i].path;
    ++compared;
  }
  EXPECT_GE(compared, 2) << game.log();

  // Away: the window is hidden (as minimising does) and nothing is heard;
  // back, the music goes on.
  size_t from = game.Lines().size();
  x.Xdo("windowunmap " + window);
  const int away = game.WaitForLine("the game is away", 30, from);
  ASSERT_GE(away, 0) << game.log();
  const double awayAt = MomentIn(game.Lines()[size_t(away)]);
  ASSERT_TRUE(WaitForSound(raw, awayAt + 2.5, 60));
  const Level hidden = Measure(raw, awayAt + 0.2, 2);
  EXPECT_GE(hidden.peak, 0) << "measured";
  EXPECT_LT(hidden.peak, 1e-6) << "silent while away";

  // Shown again, and given the focus as a window manager would.
  from = game.Lines().size();
  x.Xdo("windowmap --sync " + window + " windowfocus --sync " + window);
  const int back = game.WaitForLine("the game is back", 30, from);
  ASSERT_GE(back, 0) << game.log();
  const double backAt = MomentIn(game.Lines()[size_t(back)]);
  ASSERT_TRUE(WaitForSound(raw, backAt + 2.5, 60));
  EXPECT_GT(Measure(raw, backAt + 0.3, 2).rms, kHeard) << "the music goes on";

  ASSERT_TRUE(x.Close(window));
  EXPECT_EQ(game.WaitForExit(60), 0) << game.log();
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace window_test
