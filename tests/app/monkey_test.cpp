// The monkey through the real program: a few seeds of random play, each
// replayed exactly by its seed, ending with the report of what it reached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run of the program leaves behind to check: its exit code and its standard output, split
// into lines.
struct MonkeyRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// Starts the program through the shell and waits for it to end. `spec` is put into the command
// unquoted, so it must hold nothing the shell would treat specially.
MonkeyRun PlayMonkey(const fs::path& dir, const std::string& spec) {
  // Saved data from an earlier run could change how the game starts, and a replay has to begin
  // from the same state as the run it repeats.
  fs::remove_all(dir / "data");
  const fs::path out = dir / "out.txt";
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --monkey " + spec + " --data-dir " + (dir / "data").string() +
                          " > " + out.string() + " 2>/dev/null";
  MonkeyRun run;
  run.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

TEST(MonkeyTest, SeedsPlayTheGameAndReplayExactly) {
  const fs::path dir = fs::temp_directory_path() / ("dentist-monkey-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  bool somePatient = false;
  for (const char* seed : {"1", "2", "3"}) {
    const std::string spec = std::string(seed) + ":150";
    MonkeyRun run = PlayMonkey(dir, spec);
    EXPECT_EQ(run.exitCode, 0) << spec;
    // The checks below index both lines, so any other count must end the test here.
    ASSERT_EQ(run.lines.size(), 2u) << spec;
    EXPECT_EQ(run.lines[0], "monkey: seed " + std::string(seed) +
                                " for 150 s of play (replay: dentist --headless --monkey " + spec + ")");
    const std::string& report = run.lines[1];
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: 0 when the report begins this way, npos otherwise.
    EXPECT_EQ(report.rfind("monkey: seed " + std::string(seed) + ", 150 s played, ", 0), 0u) << report;
    EXPECT_NE(report.find("MainPage"), std::string::npos) << report;
    // One seed that reaches a patient is enough; the flag stays true once set.
    somePatient = somePatient || report.find("patients reached: none") == std::string::npos;
    // Only seed 1 is played a second time. That run overwrites out.txt, but `run` already holds
    // the first run's lines.
    if (std::string(seed) == "1") {
      EXPECT_EQ(PlayMonkey(dir, spec).lines, run.lines) << "the same seed plays the same";
    }
  }
  // Touches land on what can be touched: the children get past the main page.
  EXPECT_TRUE(somePatient) << "no seed reached a patient's treatment room";
  fs::remove_all(dir);
}

TEST(MonkeyTest, AGameTooShortForTheMonkeyFails) {
  const fs::path dir = fs::temp_directory_path() / ("dentist-monkey-short-" + std::to_string(::getpid()));
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --frames 60 --monkey 5:30 --data-dir " + dir.string() +
                          " > /dev/null 2>&1";
  // 60 frames are about one second, far less than the 30 s asked for. Exit code 1 also tells this
  // apart from a refused command line, which exits with 2.
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
  fs::remove_all(dir);
}

}  // namespace
