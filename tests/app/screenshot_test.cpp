// Runs the real program headless and looks at the picture it writes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"

namespace {

using test_support::RunDentist;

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

}  // namespace
