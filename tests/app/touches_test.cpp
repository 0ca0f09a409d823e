// The real program, headless, pressed where its own picture shows a thing:
// what is drawn and what is hit are checked against each other.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/files.h"

namespace {

using test_support::Picture;
using test_support::RunDentist;
using test_support::TempFolder;

// The animal hospital's walls on the main page and the animal waiting room's
// floor, as their pictures paint them.
constexpr uint32_t kAnimalHospitalWalls = 0xc9f2d0;
constexpr uint32_t kWaitingRoomFloor = 0xd9b382;

bool ArtUses(const std::string& art, uint32_t rgb) {
  std::ifstream in(std::string(DENTIST_SOURCE_DIR) + "/assets/art/" + art);
  std::stringstream text;
  text << in.rdbuf();
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06x", rgb);
  return text.str().find(hex) != std::string::npos;
}

class ProgramTouchesTest : public ::testing::Test {
 protected:
  // The picture after `frames` frames of a fresh start, with `touches`.
  std::string Run(const std::string& name, int frames, const std::string& touches = "") {
    const std::string png = (dir / (name + ".png")).string();
    const std::string args = "--headless --frames " + std::to_string(frames) +
                             " --screen 1280x720 --lang en --data-dir " + (dir / (name + "-data")).string() +
                             (touches.empty() ? "" : " --touches " + touches) + " --screenshot " + png;
    EXPECT_EQ(RunDentist(args), 0) << args;
    return png;
  }
  static std::string Press(int frame, SDL_Point at) {
    const std::string xy = std::to_string(at.x) + ":" + std::to_string(at.y);
    return std::to_string(frame) + ":press:" + xy + "," + std::to_string(frame + 3) + ":release:" + xy;
  }
  TempFolder dir{"dentist-touches"};
};

TEST_F(ProgramTouchesTest, APressWhereTheAnimalHospitalIsDrawnOpensItsWaitingRoom) {
  ASSERT_TRUE(ArtUses("main/animal_hospital.svg", kAnimalHospitalWalls));
  ASSERT_TRUE(ArtUses("rooms/AnimalRoom.svg", kWaitingRoomFloor));

  // Where the main page draws the animal hospital, two seconds in.
  Picture page(Run("main", 120));
  ASSERT_TRUE(page.ok());
  ASSERT_GT(page.Count(kAnimalHospitalWalls), 10000) << "the animal hospital is not in the middle of the main page";
  const SDL_Point hospital = page.CentreOf(kAnimalHospitalWalls);

  // The same start, pressed there on that frame: ten seconds later the
  // animal waiting room fills the screen.
  Picture room(Run("room", 600, Press(120, hospital)));
  ASSERT_TRUE(room.ok());
  EXPECT_EQ(room.Count(kAnimalHospitalWalls), 0) << "still on the main page";
  EXPECT_GT(room.Count(kWaitingRoomFloor), 50000) << "no waiting room";

  // A press on the sky above the hospital opens nothing.
  Picture sky(Run("sky", 600, Press(120, {hospital.x, 100})));
  ASSERT_TRUE(sky.ok());
  EXPECT_GT(sky.Count(kAnimalHospitalWalls), 10000);
  EXPECT_EQ(sky.Count(kWaitingRoomFloor), 0);
}

}  // namespace
