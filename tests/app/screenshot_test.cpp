// Runs the real program headless and looks at the picture it writes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Png {
  SDL_Surface* s = nullptr;
  explicit Png(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Png() { SDL_FreeSurface(s); }
  // Pixel at x, y counted from the top-left, as the file stores it.
  SDL_Color at(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

int RunDentist(const std::string& args) {
  std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR + "/app/dentist " +
                    args + " > /dev/null 2>&1";
  return std::system(cmd.c_str());
}

TEST(ScreenshotTest, UiDemoShowsItsPageAfterThirtyFrames) {
  std::string out = (std::filesystem::temp_directory_path() / ("ui-demo-" + std::to_string(::getpid()) + ".png"));
  ASSERT_EQ(
      RunDentist("--headless --demo ui --frames 30 --screen 1280x720 --data-dir /tmp/dentist-test-data --screenshot " +
                 out),
      0);
  Png png(out);
  ASSERT_NE(png.s, nullptr) << IMG_GetError();
  EXPECT_EQ(png.s->w, 1280);
  EXPECT_EQ(png.s->h, 720);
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
  std::filesystem::remove(out);
}

TEST(ScreenshotTest, MalformedFlagsExitWithTwo) {
  for (const char* bad : {"--frames x", "--screen 10", "--lang de", "--nope"})
    EXPECT_EQ(WEXITSTATUS(RunDentist(bad)), 2) << bad;
}

}  // namespace
