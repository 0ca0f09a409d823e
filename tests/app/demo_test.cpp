// The self-playing demo through the real program: three patients of both
// hospitals, treated headless, with a picture at the start of every step.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

TEST(DemoTest, AnUnknownPatientIsRefusedBeforeTheGameStarts) {
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --autoplay=brotherFinko,nobody > /dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
}

}  // namespace
