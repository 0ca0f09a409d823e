// The real program in a window scaled below 1:1 on an X server, played with
// the mouse through xdotool: clicks land on what is drawn under them, after
// a resize too, and a drag in the kit demo scrapes the tartar off. Where to
// click comes from the game's own layout, or from its own picture.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "tests/window/game_layout.h"
#include "tests/window/x_session.h"

namespace window_test {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("window-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    x = std::make_unique<XServer>(dir);
    ASSERT_TRUE(x->ok()) << x->error();
  }
  void TearDown() override {
    game_.reset();
    x.reset();
    if (!HasFailure()) fs::remove_all(dir);
  }
  // Starts the program in a window and waits for it; the window's id.
  std::string Start(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", (dir / "data").string(), "--lang", "en"});
    game_ = std::make_unique<GameRun>(*x, dir / "game.log", args);
    if (!game_->started()) return {};
    return game_->FindWindow(60);
  }
  // Presses the left button at a window point, holds it a moment, lets go.
  void Click(const std::string& window, glm::vec2 at) {
    x->Xdo("mousemove --window " + window + " " + std::to_string(std::lround(at.x)) + " " +
           std::to_string(std::lround(at.y)) + " sleep 0.1 mousedown 1 sleep 0.15 mouseup 1");
  }
  // Clicks until `line` is logged (a click may come while a page is still on
  // its way); false when it never is.
  bool ClickUntil(const std::string& window, glm::vec2 at, const std::string& line, int tries = 4) {
    const size_t from = game_->Lines().size();
    for (int i = 0; i < tries; ++i) {
      Click(window, at);
      if (game_->WaitForLine(line, 6, from) >= 0) return true;
    }
    return false;
  }
  GameRun& game() { return *game_; }

  fs::path dir;
  std::unique_ptr<XServer> x;
  std::unique_ptr<GameRun> game_;
};

const std::string kAnimalRoomOpened = "Audio/BGM/waiting room";  // the waiting room's own music
const std::string kHospitalPicked = "Analytics event: select_animal";
const std::string kPatientPicked = "Analytics event: selectPeople hospitalName=AnimalRoom ";

TEST_F(WindowTest, ClicksLandOnTheAnimalHospitalAndItsPatientsWhereTheyAreDrawn) {
  const Layout layout = ReadLayout(dir);
  ASSERT_NE(layout.animalHospital, glm::vec2(0));
  ASSERT_NE(layout.waitingPatient, glm::vec2(0));

  const std::string window = Start({"--log-sounds"});
  ASSERT_FALSE(window.empty()) << game().log();
  const glm::ivec2 size = WindowSize(*x, window);
  EXPECT_EQ(size, glm::ivec2(1440, 810)) << "the 1920x1080 game scaled by 0.75 on a 1600x900 screen";
  ASSERT_GE(game().WaitForLine("Audio/BGM/main bgm", 60), 0) << "the main page\n" << game().log();

  ASSERT_TRUE(ClickUntil(window, WindowPointOf(layout.animalHospital, size), kHospitalPicked)) << game().log();
  ASSERT_GE(game().WaitForLine(kAnimalRoomOpened, 60), 0) << game().log();
  EXPECT_TRUE(ClickUntil(window, WindowPointOf(layout.waitingPatient, size), kPatientPicked))
      << "a waiting animal, clicked where it sits\n"
      << game().log();

  // Closing the window ends the game at once, and well.
  ASSERT_TRUE(x->Close(window));
  EXPECT_EQ(game().WaitForExit(60), 0) << game().log();
}

TEST_F(WindowTest, AfterAResizeBarsTouchNothingAndClicksStillLand) {
  const Layout layout = ReadLayout(dir);
  ASSERT_NE(layout.animalHospital, glm::vec2(0));
  const std::string window = Start({"--log-sounds"});
  ASSERT_FALSE(window.empty()) << game().log();
  ASSERT_GE(game().WaitForLine("Audio/BGM/main bgm", 60), 0) << game().log();

  // A taller shape than 4:3: the game lays itself out again at 4:3 and is
  // letterboxed between 25-pixel bars above and below.
  x->Xdo("windowsize " + window + " 1000 800");
  ASSERT_GE(game().WaitForLine("Window is now 1000x800, the game laid out at 1000x750 and drawn at 0,25", 30), 0)
      << game().log();
  const glm::ivec2 size = WindowSize(*x, window);
  ASSERT_EQ(size, glm::ivec2(1000, 800));
  // The animal hospital stays in the middle of the page, whatever its shape.
  const glm::vec2 hospital = WindowPointOf(layout.animalHospital, size);
  Click(window, {hospital.x, 12});  // in the bar above the game
  EXPECT_LT(game().WaitForLine(kHospitalPicked, 3), 0) << "a click in a bar touches nothing";
  EXPECT_TRUE(ClickUntil(window, hospital, kHospitalPicked)) << game().log();
}

// The kit demo's own picture, the way a window shows it: where the tartar,
// the pen and its nib are (window pixels, origin top-left), and how much
// tartar there is.
struct KitPicture {
  bool ok = false;
  int tartar = 0;
  glm::vec2 tartarMin{1e9f}, tartarMax{-1e9f}, pen{0}, nib{0};
};

KitPicture LookAt(const fs::path& png) {
  KitPicture k;
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) return k;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return k;
  glm::vec2 penSum{0}, nibSum{0};
  int pens = 0, nibs = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w / 2; ++x) {  // the scraping half
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const int r = p[0], g = p[1], b = p[2];
      const glm::vec2 at(x, y);
      if (r >= 140 && r <= 205 && g >= 100 && g <= 170 && b >= 30 && b <= 75 && r > g && g > b) {  // tartar
        ++k.tartar;
        k.tartarMin = glm::min(k.tartarMin, at);
        k.tartarMax = glm::max(k.tartarMax, at);
      } else if (r < 60 && g > 70 && g < 115 && b > 135 && b < 180) {  // the blue pen
        penSum += at, ++pens;
      } else if (r > 225 && g > 170 && g < 210 && b < 80) {  // its yellow nib
        nibSum += at, ++nibs;
      }
    }
  SDL_FreeSurface(s);
  k.ok = pens > 0 && nibs > 0;
  if (k.ok) k.pen = penSum / float(pens), k.nib = nibSum / float(nibs);
  return k;
}

TEST_F(WindowTest, DraggingThePenInTheKitDemoScrapesTheTartarOff) {
  const fs::path shot = dir / "kit.png";
  const std::string window = Start({"--demo", "kit", "--screenshot", shot.string()});
  ASSERT_FALSE(window.empty()) << game().log();
  int shots = 0;
  auto picture = [&] {
    x->Xdo("mousemove --window " + window + " 5 5 key F12");
    EXPECT_GE(game().WaitForLine("Screenshot written to", 30, size_t(shots)), 0) << game().log();
    // Each line is the next picture.
    const std::vector<std::string> lines = game().Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find("Screenshot written to") != std::string::npos) shots = int(i) + 1;
    return LookAt(shot);
  };
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the page settles
  const KitPicture before = picture();
  ASSERT_TRUE(before.ok) << "the pen and its nib are on the picture";
  ASSERT_GT(before.tartar, 5000) << "tartar covers the tooth";
  EXPECT_EQ(WindowSize(*x, window), glm::ivec2(1440, 810));

  // Take the pen by its middle and sweep its nib over the tartar, row by row.
  int left = before.tartar;
  for (int sweep = 0; sweep < 3 && left > 0; ++sweep) {
    const glm::vec2 nibFromGrip = before.nib - before.pen;
    std::string moves = "mousemove --window " + window + " " + std::to_string(int(before.pen.x)) + " " +
                        std::to_string(int(before.pen.y)) + " sleep 0.2 mousedown 1 sleep 0.3";
    const glm::vec2 lo = before.tartarMin - 10.f, hi = before.tartarMax + 10.f;
    const int rows = int((hi.y - lo.y) / 14) + 1;
    for (int row = 0; row <= rows; ++row)
      for (int col = 0; col <= 12; ++col) {
        const float t = float(row % 2 ? 12 - col : col) / 12.f;
        const glm::vec2 nib(lo.x + (hi.x - lo.x) * t, lo.y + (hi.y - lo.y) * float(row) / float(rows));
        const glm::vec2 grip = nib - nibFromGrip;
        moves += " mousemove --window " + window + " " + std::to_string(std::lround(grip.x)) + " " +
                 std::to_string(std::lround(grip.y)) + " sleep 0.03";
      }
    x->Xdo(moves + " mouseup 1");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    left = picture().tartar;
  }
  EXPECT_LT(left, before.tartar / 20) << "the mask is scraped off (" << left << " of " << before.tartar
                                      << " tartar pixels left)";
}

}  // namespace
}  // namespace window_test
