// Runs the real program headless and looks at the picture it writes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/files.h"

namespace {

using test_support::RunDentist;

using Png = test_support::Picture;

TEST(ScreenshotTest, UiDemoShowsItsPageAfterThirtyFrames) {
  test_support::TempFolder dir("ui-demo");
  const std::string out = (dir / "ui-demo.png").string();
  ASSERT_EQ(RunDentist("--headless --demo ui --frames 30 --screen 1280x720 --data-dir " + (dir / "data").string() +
                       " --screenshot " + out),
            0);
  test_support::Picture png(out);
  ASSERT_TRUE(png.ok()) << IMG_GetError();
  EXPECT_EQ(png.width(), 1280);
  EXPECT_EQ(png.height(), 720);
  // Light-blue page background in the bottom-left corner.
  SDL_Color bg = png.at(5, 715);
  EXPECT_GT(bg.b, 200);
  EXPECT_GT(bg.g, 200);
  // The orange button on the right, a third of the way down.
  SDL_Color button = png.at(1235, 200);
  EXPECT_GT(button.r, 200) << int(button.r) << "," << int(button.g) << "," << int(button.b);
  EXPECT_LT(button.b, 120);
  // The title's dark letters somewhere along the top band.
  int dark = 0;
  for (int x = 200; x < 1080; ++x)
    for (int y = 30; y < 90; ++y)
      if (png.at(x, y).r < 100) ++dark;
  EXPECT_GT(dark, 500);
}

TEST(ScreenshotTest, MalformedFlagsExitWithTwo) {
  for (const char* bad : {"--frames x", "--screen 10", "--lang de", "--nope"}) EXPECT_EQ(RunDentist(bad), 2) << bad;
}

// Removes a test's files however the test ends.
struct Cleanup {
  std::string dir;
  ~Cleanup() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    for (const char* end : {".log", "-1024x768.png", "-1920x1080.png", "-2520x1080.png", "-1080x1920.png"})
      std::filesystem::remove(dir + end, ec);
  }
};

// The box around the pixels of one colour (within `tol` per channel) in a
// part of the picture; empty when none are there.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  int w() const { return x1 - x0 + 1; }
  int h() const { return y1 - y0 + 1; }
};

Box Find(const Png& png, SDL_Color want, int fromX, int fromY, int toX, int toY, int tol = 14) {
  Box b;
  for (int y = std::max(0, fromY); y < std::min(toY, png.height()); ++y)
    for (int x = std::max(0, fromX); x < std::min(toX, png.width()); ++x) {
      const SDL_Color c = png.at(x, y);
      if (std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
    }
  return b;
}

// The main page at every screen shape: the round art (the smiling sun, the
// round settings button) is as wide as it is tall, and outside the play area
// the bars show the scene's light blue, not black.
TEST(ScreenshotTest, RoundArtStaysRoundAtEveryScreenShape) {
  // The sun's yellow face as the page's light veil shows it; the button's blue.
  const SDL_Color kSunFace{255, 234, 155, 255}, kButton{0x6b, 0x9c, 0xff, 255}, kBars{0xcd, 0xee, 0xfa, 255};
  struct Shape {
    const char* what;
    int w, h;
    int gameY0, gameY1;  // rows of the play area (bars above and below it)
  } shapes[] = {
      {"4:3", 1024, 768, 0, 768},
      {"16:9", 1920, 1080, 0, 1080},
      {"21:9", 2520, 1080, 0, 1080},
      {"portrait, letterboxed", 1080, 1920, 555, 1365},
  };
  const std::string dir = std::filesystem::temp_directory_path() / ("round-art-" + std::to_string(::getpid()));
  const Cleanup cleanup{dir};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const std::string out = dir + "-" + std::to_string(shape.w) + "x" + std::to_string(shape.h) + ".png";
    ASSERT_EQ(RunDentist("--headless --frames 240 --lang en --screen " + std::to_string(shape.w) + "x" +
                         std::to_string(shape.h) + " --data-dir " + dir + " --screenshot " + out),
              0);
    Png png(out);
    ASSERT_TRUE(png.ok()) << IMG_GetError();
    ASSERT_EQ(png.width(), shape.w);
    ASSERT_EQ(png.height(), shape.h);
    const int top = shape.gameY0, half = (shape.gameY1 - shape.gameY0) / 2;
    // The sun in the upper half; the settings button in the top-right corner.
    const Box sun = Find(png, kSunFace, 0, top, shape.w * 2 / 3, top + half);
    const Box button = Find(png, kButton, shape.w * 3 / 4, top, shape.w, top + half / 2);
    for (const auto& [name, box] : {std::pair{"the sun", sun}, std::pair{"the settings button", button}}) {
      ASSERT_FALSE(box.empty()) << name;
      EXPECT_GT(box.h(), (shape.gameY1 - shape.gameY0) / 20) << name << " is drawn at its size";
      EXPECT_NEAR(double(box.w()) / double(box.h()), 1.0, 0.02) << name << " is " << box.w() << "x" << box.h();
    }
    if (shape.gameY0 > 0) {
      for (const int y : {2, shape.gameY0 - 3, shape.gameY1 + 2, shape.h - 3}) {
        const SDL_Color c = png.at(shape.w / 2, y);
        EXPECT_NEAR(c.r, kBars.r, 2) << "the bars at row " << y;
        EXPECT_NEAR(c.g, kBars.g, 2) << "the bars at row " << y;
        EXPECT_NEAR(c.b, kBars.b, 2) << "the bars at row " << y;
      }
    }
  }
}

// A phone held upright shows the landscape game letterboxed: a scripted
// finger on the animal hospital as it is drawn picks it, one just below it
// (where a stretched page would still show it) or in the bar above does not.
TEST(ScreenshotTest, TouchesOnAPortraitScreenLandWhereTheLetterboxedGameIsDrawn) {
  const std::string dir = std::filesystem::temp_directory_path() / ("portrait-touch-" + std::to_string(::getpid()));
  const Cleanup cleanup{dir};
  struct Case {
    const char* what;
    int y;  // on the 1080x1920 picture of the screen, from the top; x is its middle
    bool picked;
  } cases[] = {
      {"the hospital's door", 994, true},
      {"the street below the hospital", 1250, false},
      {"the bar above the game", 200, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir);
    const std::string at = "540:" + std::to_string(c.y);
    ASSERT_EQ(RunDentist("--headless --screen 1080x1920 --frames 400 --lang en --data-dir " + dir +
                             " --touches 300:press:" + at + ",306:release:" + at,
                         dir + ".log"),
              0);
    std::ifstream in(dir + ".log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str().find("Analytics event: select_animal") != std::string::npos, c.picked) << c.what;
  }
}

}  // namespace
