// The self-playing demo through the real program: three patients of both
// hospitals, treated headless, with a picture at the start of every step;
// and every playable patient treated at every screen shape.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay/patient_play.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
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
  EXPECT_EQ(LinesOf(dir / "out.txt"), expected);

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

// A tablet, a phone held upright (the landscape game letterboxed), an
// ultra-wide monitor and a wider one still (both pillarboxed at 21:9).
class DemoShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoShapeTest, TreatsEveryPlayablePatient) {
  const std::string shape = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("dentist-shape-" + shape + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --screen " + shape + " --autoplay --data-dir " +
                          (dir / "data").string() + " > " + (dir / "out.txt").string() + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  const std::vector<std::string> lines = LinesOf(dir / "out.txt");
  fs::remove_all(dir);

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
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --autoplay=brotherFinko,nobody > /dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
}

}  // namespace
