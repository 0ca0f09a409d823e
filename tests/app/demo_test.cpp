// The self-playing demo through the real program: three patients of both
// hospitals, treated headless, with a picture at the start of every step.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The last line's game time and speed vary from run to run: checks their
// form and takes them off, leaving "autoplay: <k> patients treated".
// `gameSeconds` gets the game time.
void ExpectTimedSummary(std::vector<std::string>& lines, double& gameSeconds) {
  ASSERT_FALSE(lines.empty());
  static const std::regex kTimes(
      R"(^(autoplay: .* treated) in ([0-9]+\.[0-9]) s of game time, ([0-9]+\.[0-9])x real time$)");
  std::smatch m;
  const std::string last = lines.back();
  ASSERT_TRUE(std::regex_match(last, m, kTimes)) << last;
  gameSeconds = std::stod(m[2]);
  EXPECT_GT(std::stod(m[3]), 0) << last;
  lines.back() = m[1];
}

TEST(DemoTest, TreatsThreePatientsOfBothHospitalsInTheOrderGiven) {
  const fs::path dir = fs::temp_directory_path() / ("dentist-demo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --autoplay=brotherFinko,elephant,daddyFinko --data-dir " +
                          (dir / "data").string() + " --screenshot-dir " + (dir / "shots").string() + " > " +
                          (dir / "out.txt").string() + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::vector<std::string> expected;
  const std::vector<std::pair<std::string, int>> patients = {{"brotherFinko", 3}, {"elephant", 4}, {"daddyFinko", 3}};
  for (const auto& [patient, steps] : patients)
    for (int step = 1; step <= steps; ++step) expected.push_back(patient + " step " + std::to_string(step) + " done");
  expected.push_back("autoplay: 3 patients treated");
  std::vector<std::string> lines = LinesOf(dir / "out.txt");
  double gameSeconds = 0;
  ExpectTimedSummary(lines, gameSeconds);
  EXPECT_GT(gameSeconds, 60) << "three visits take minutes of game time";
  EXPECT_EQ(lines, expected);

  // One picture of the whole screen at the start of every step.
  for (const auto& [patient, steps] : patients) {
    for (int step = 1; step <= steps; ++step) {
      const fs::path shot = dir / "shots" / (patient + "_step" + std::to_string(step) + ".png");
      SDL_Surface* s = IMG_Load(shot.c_str());
      ASSERT_NE(s, nullptr) << shot << ": " << IMG_GetError();
      EXPECT_EQ(s->w, 1920);
      EXPECT_EQ(s->h, 1080);
      SDL_FreeSurface(s);
    }
  }
  fs::remove_all(dir);
}

// Two rounds of one patient: the game is opened afresh for the second, the
// patient waits again and is treated again.
TEST(DemoTest, RoundsTreatTheListAgainInAFreshGame) {
  const fs::path dir = fs::temp_directory_path() / ("dentist-rounds-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --autoplay=brotherFinko --autoplay-rounds 2 --data-dir " +
                          (dir / "data").string() + " > " + (dir / "out.txt").string() + " 2>/dev/null";
  fs::create_directories(dir);
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  std::vector<std::string> lines = LinesOf(dir / "out.txt");
  double gameSeconds = 0;
  ExpectTimedSummary(lines, gameSeconds);
  // Each round ends with the memory the program holds then.
  static const std::regex kRound(R"(^autoplay: round ([12]) of 2 done, ([0-9]+\.[0-9]) MB resident$)");
  for (std::string& line : lines) {
    std::smatch m;
    if (!std::regex_match(line, m, kRound)) continue;
    EXPECT_GT(std::stod(m[2]), 1) << line;
    line = "round " + m[1].str();
  }
  std::vector<std::string> expected;
  for (int round = 1; round <= 2; ++round) {
    for (int step = 1; step <= 3; ++step) expected.push_back("brotherFinko step " + std::to_string(step) + " done");
    expected.push_back("round " + std::to_string(round));
  }
  expected.push_back("autoplay: 2 patients treated");
  EXPECT_EQ(lines, expected);
  fs::remove_all(dir);
}

// The start figure: the program runs until its main page is drawn, says
// after how long, and ends.
TEST(DemoTest, TimeStartReportsTheFirstDrawnMainPage) {
  const fs::path dir = fs::temp_directory_path() / ("dentist-start-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --time-start --data-dir " + (dir / "data").string() + " > " +
                          (dir / "out.txt").string() + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  const std::vector<std::string> lines = LinesOf(dir / "out.txt");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"(^start: main page drawn [0-9]+ ms after the program started \(frame [0-9]+\)$)")))
      << lines[0];
  fs::remove_all(dir);
}

TEST(DemoTest, AnUnknownPatientIsRefusedBeforeTheGameStarts) {
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --autoplay=brotherFinko,nobody > /dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
}

}  // namespace
