// Video pictures drawn at a size other than the video's own: the player
// converts them straight to the drawn size, the texture the renderer draws is
// already that size, and the screen shows the same picture FFmpeg's own
// scaler makes of that frame. Played headless (pictures decoded on demand
// before a frame is drawn) and as a window would (decoded by the worker).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrameDt = 1.f / 60.f;

// A 160x90 test pattern (gradients, fine checkers, colour bars) and the
// references cut from it by the ffmpeg program, in a folder removed at exit.
struct PatternClip {
  fs::path folder = fs::temp_directory_path() / ("drawn-size-" + std::to_string(::getpid()));
  fs::path clip = folder / "pattern.mp4";

  PatternClip() {
    fs::create_directories(folder);
    const std::string cmd =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc2=s=160x90:r=30:d=1 -c:v libx264 -g 15 "
        "-pix_fmt yuv420p " +
        clip.string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  ~PatternClip() { fs::remove_all(folder); }

  // The first picture scaled to w x h by ffmpeg, RGBA, rows top first.
  std::string Reference(int w, int h) const {
    const fs::path out = folder / ("ref-" + std::to_string(w) + "x" + std::to_string(h) + ".rgba");
    const std::string cmd = "ffmpeg -loglevel error -y -i " + clip.string() +
                            " -frames:v 1 -vf scale=" + std::to_string(w) + ":" + std::to_string(h) +
                            ":flags=bilinear -pix_fmt rgba -f rawvideo " + out.string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

const PatternClip& Pattern() {
  static PatternClip clip;
  return clip;
}

struct DrawnSizeCase {
  const char* name;
  bool headless;
};

class VideoDrawnSizeTest : public ::testing::TestWithParam<DrawnSizeCase> {
 protected:
  // 640x360 with the 2560x1440 reference: a quarter pixel per canvas unit.
  void SetUp() override {
    Application::SetHeadless(GetParam().headless);
    renderer = Renderer::CreateOffscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
    rt.SetScreenSize(640, 360);
    SceneObject* root = SceneObject::Create("Canvas");
    root->Add<Canvas>();
    root->Add<CanvasScaler>();
    frame = SceneObject::Create("frame", root);
    SceneObject* screen = SceneObject::Create("screen", frame);
    image = screen->Add<RawImage>();
    player = screen->Add<VideoPlayer>();
    surface = screen->Add<VideoSurface>();
    player->SetUrl(Pattern().clip.string());
    player->Prepare();  // stays on its first picture
  }
  void TearDown() override { Application::SetHeadless(false); }

  // One frame of the game: logic, then the picture brought up to date and drawn.
  PixelBuffer DrawOnce() {
    rt.Step(kFrameDt);
    VideoSurface::RefreshAll();
    renderer->DrawFrame();
    return renderer->ReadPixels();
  }
  // Draws until the surface shows a picture of w x h (the worker decodes on
  // its own thread in a window).
  PixelBuffer DrawUntilTextureIs(int w, int h) {
    PixelBuffer px;
    for (int i = 0; i < 400; ++i) {
      px = DrawOnce();
      const auto& t = surface->texture();
      if (t && t->width() == w && t->height() == h && image->texture == t) return DrawOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "no picture of " << w << "x" << h;
    return px;
  }

  Runtime rt;
  std::unique_ptr<Renderer> renderer;
  UiSystem ui{rt};
  SceneObject* frame = nullptr;
  RawImage* image = nullptr;
  VideoPlayer* player = nullptr;
  VideoSurface* surface = nullptr;
};

TEST_P(VideoDrawnSizeTest, PicturesAreConvertedToTheirDrawnSizeAndFollowIt) {
  struct Size {
    glm::vec2 frameUnits;  // the surface's parent, in canvas units
    int w, h;              // the video fitted inside it, in pixels
  };
  // The whole screen (four times the video), then a quarter of it (twice),
  // then wider than the screen's shape (fitted by height).
  for (const Size& s : {Size{{2560, 1440}, 640, 360}, Size{{1280, 720}, 320, 180}, Size{{2400, 900}, 400, 225}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    frame->rect().SetSizeDelta(s.frameUnits);
    const PixelBuffer px = DrawUntilTextureIs(s.w, s.h);
    const auto& texture = surface->texture();
    ASSERT_EQ(texture->width(), s.w);
    EXPECT_EQ(texture->uploadStats().lastRect, (PixelRect{0, 0, s.w, s.h})) << "whole pictures go up as they are";
    EXPECT_NEAR(image->drawnPixels().x, s.w, 1.0);
    EXPECT_NEAR(image->drawnPixels().y, s.h, 1.0);
    // The screen against ffmpeg's own scaling of the same frame.
    const std::string ref = Pattern().Reference(s.w, s.h);
    ASSERT_EQ(ref.size(), size_t(s.w) * s.h * 4);
    const int x0 = (640 - s.w) / 2, top = (360 - s.h) / 2;
    double sum = 0;
    int far = 0;
    for (int row = 0; row < s.h; ++row)
      for (int x = 0; x < s.w; ++x) {
        const Rgba8 got = px.row(top + row)[x0 + x];
        const auto* want = reinterpret_cast<const uint8_t*>(ref.data()) + (size_t(row) * s.w + x) * 4;
        const int d = std::max({std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
        sum += d;
        far += d > 32;
      }
    EXPECT_LT(sum / (s.w * s.h), 3.0) << "mean difference per pixel";
    EXPECT_LT(far, s.w * s.h / 200) << "pixels far off";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, VideoDrawnSizeTest,
                         ::testing::Values(DrawnSizeCase{"headless", true}, DrawnSizeCase{"window", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
