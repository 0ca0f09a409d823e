// The self-playing demo through the real program: three patients of both
// hospitals, treated headless, with a picture at the start of every step;
// and every playable patient treated at every screen shape.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay/patient_play.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using test_support::Picture;
using test_support::RunDentist;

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

// Colours of a sparse grid of the picture, and how many of its pixels are near black.
struct Look {
  std::set<uint32_t> colours;
  double dark = 0;
};
Look LookOf(const Picture& p) {
  Look look;
  int n = 0, dark = 0;
  for (int y = 0; y < p.height(); y += 8)
    for (int x = 0; x < p.width(); x += 8) {
      const SDL_Color c = p.at(x, y);
      look.colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
      dark += c.r < 24 && c.g < 24 && c.b < 24;
      ++n;
    }
  look.dark = double(dark) / n;
  return look;
}
// Share of a sparse grid where two pictures differ.
double Changed(const Picture& a, const Picture& b) {
  int n = 0, changed = 0;
  for (int y = 0; y < a.height(); y += 8)
    for (int x = 0; x < a.width(); x += 8) {
      const SDL_Color p = a.at(x, y), q = b.at(x, y);
      changed += p.r != q.r || p.g != q.g || p.b != q.b;
      ++n;
    }
  return double(changed) / n;
}

TEST(DemoTest, TreatsThreePatientsOfBothHospitalsInTheOrderGiven) {
  test_support::TempFolder dir("dentist-demo");
  EXPECT_EQ(RunDentist("--headless --autoplay=brotherFinko,elephant,daddyFinko --data-dir " + (dir / "data").string() +
                           " --screenshot-dir " + (dir / "shots").string(),
                       (dir / "out.txt").string(), "/dev/null"),
            0);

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

  // One picture of the whole screen at the start of every step: the drawn
  // treatment room (many colours, not a black frame), and each step's picture
  // another than the one before, as the treatment moves on.
  for (const auto& [patient, steps] : patients) {
    std::unique_ptr<Picture> previous;
    for (int step = 1; step <= steps; ++step) {
      SCOPED_TRACE(patient + " step " + std::to_string(step));
      const fs::path shot = dir / "shots" / (patient + "_step" + std::to_string(step) + ".png");
      auto picture = std::make_unique<Picture>(shot.string());
      ASSERT_TRUE(picture->ok()) << shot;
      EXPECT_EQ(picture->width(), 1920);
      EXPECT_EQ(picture->height(), 1080);
      const Look look = LookOf(*picture);
      EXPECT_GT(look.colours.size(), 40u) << "a flat picture";
      EXPECT_LT(look.dark, 0.3) << "mostly black";
      if (previous) {
        EXPECT_GT(Changed(*previous, *picture), 0.01) << "the same picture as the step before";
      }
      previous = std::move(picture);
    }
  }
}

// Two rounds of one patient: the game is opened afresh for the second, the
// patient waits again and is treated again.
TEST(DemoTest, RoundsTreatTheListAgainInAFreshGame) {
  test_support::TempFolder dir("dentist-rounds");
  EXPECT_EQ(RunDentist("--headless --autoplay=brotherFinko --autoplay-rounds 2 --data-dir " + (dir / "data").string(),
                       (dir / "out.txt").string(), "/dev/null"),
            0);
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
}

// The start figure: the program runs until its main page is drawn, says
// after how long, and ends.
TEST(DemoTest, TimeStartReportsTheFirstDrawnMainPage) {
  test_support::TempFolder dir("dentist-start");
  EXPECT_EQ(RunDentist("--headless --time-start --data-dir " + (dir / "data").string(), (dir / "out.txt").string(),
                       "/dev/null"),
            0);
  const std::vector<std::string> lines = LinesOf(dir / "out.txt");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"(^start: main page drawn [0-9]+ ms after the program started \(frame [0-9]+\)$)")))
      << lines[0];
}

// A tablet, a phone held upright (the landscape game letterboxed), an
// ultra-wide monitor and a wider one still (both pillarboxed at 21:9).
class DemoShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoShapeTest, TreatsEveryPlayablePatient) {
  const std::string shape = GetParam();
  test_support::TempFolder dir("dentist-shape-" + shape);
  EXPECT_EQ(RunDentist("--headless --screen " + shape + " --autoplay --data-dir " + (dir / "data").string(),
                       (dir / "out.txt").string(), "/dev/null"),
            0);
  std::vector<std::string> lines = LinesOf(dir / "out.txt");
  double gameSeconds = 0;
  ExpectTimedSummary(lines, gameSeconds);

  const std::vector<std::string> playable = game::autoplay::PlayablePatients();
  ASSERT_GE(playable.size(), 3u);
  std::set<std::string> started;
  for (const std::string& line : lines)
    if (const size_t at = line.find(" step 1 done"); at != std::string::npos) started.insert(line.substr(0, at));
  EXPECT_EQ(started, std::set<std::string>(playable.begin(), playable.end()));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "autoplay: " + std::to_string(playable.size()) + " patients treated");
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoShapeTest, ::testing::Values("1024x768", "1080x1920", "2560x1080", "3440x1440"),
                         [](const auto& info) { return std::string("screen_") + info.param; });

TEST(DemoTest, AnUnknownPatientIsRefusedBeforeTheGameStarts) {
  EXPECT_EQ(RunDentist("--headless --autoplay=brotherFinko,nobody"), 2);
}

}  // namespace
