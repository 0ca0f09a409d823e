// The treatment room drawn by the off-screen renderer: the toolbox slides in
// at the right edge with the patient's tools in its slots, over the room's
// background. The picture is kept in the build folder for a look.
#include <unistd.h>

#include <filesystem>

#include "engine/render/renderer.h"
#include "engine/ui/canvas_system.h"
#include "game/hospital/therapeutic_tool.h"
#include "game/hospital/treatment_room_page.h"
#include "tests/game/treatroom/treatroom_fixture.h"

namespace treatroom_test {
namespace {

class TreatmentRoomPictureTest : public TreatroomTest {
 protected:
  void SetUp() override {
    TreatroomTest::SetUp();
    renderer = engine::Renderer::CreateOffscreen(1280, 720);
    ASSERT_NE(renderer, nullptr);
    engine::RegisterRenderLayer(&layer);
  }
  void TearDown() override {
    engine::UnregisterRenderLayer(&layer);
    renderer.reset();
    TreatroomTest::TearDown();
  }
  engine::PixelBuffer Draw() {
    renderer->DrawFrame();
    rt.SetScreenSize(2560, 1440);  // the game's screen; the picture is half its size
    return renderer->ReadPixels();
  }
  // How much of a region of the picture differs from `other`.
  static double Changed(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        engine::Rgba8 p = a.at(x, y), q = b.at(x, y);
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
      }
    return double(changed) / ((x1 - x0) * (y1 - y0));
  }

  std::unique_ptr<engine::Renderer> renderer;
  engine::CanvasRenderer layer{engine::CanvasRenderMode::ScreenSpace, engine::CanvasRenderer::kScreenSpaceOrder};
};

TEST_F(TreatmentRoomPictureTest, TheToolboxSlidesInAtTheRightEdge) {
  MakePatientCurrent();
  OpenTreatmentRoom();
  // The room alone: the transition over it is another page's picture.
  if (engine::SceneObject* loading = engine::Runtime::Current()->FindObject("LoadingPage")) loading->SetActive(false);
  const engine::PixelBuffer away = Draw();  // the box waits off screen
  RunSeconds(1.8);
  const engine::PixelBuffer shown = Draw();
  const std::string dir = std::string(DENTIST_BINARY_DIR) + "/screenshots";
  std::filesystem::create_directories(dir);
  // Written aside, then moved in: runs of the suite side by side never see half a file.
  const std::string file = dir + "/treatment_room.png";
  const std::string partial = file + "." + std::to_string(::getpid());
  ASSERT_TRUE(renderer->SaveScreenshot(partial));
  std::filesystem::rename(partial, file);

  // The box (190x620 pixels here, docked at the right edge) came in; the
  // room's middle is as it was.
  EXPECT_GT(Changed(away, shown, 1100, 60, 1280, 660), 0.5);
  EXPECT_LT(Changed(away, shown, 400, 100, 900, 600), 0.01);
  // The home button shows in the top-left corner (orange). Picture rows count
  // from the bottom.
  int orange = 0;
  for (int y = 620; y < 700; ++y)
    for (int x = 20; x < 100; ++x) {
      engine::Rgba8 p = shown.at(x, y);
      orange += p.r > 200 && p.g > 100 && p.g < 190 && p.b < 110;
    }
  EXPECT_GT(orange, 80 * 80 / 3);
  // The current tool glows yellow in the first slot; the next one, grey, doesn't.
  auto yellow = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        engine::Rgba8 p = shown.at(x, y);
        n += p.r > 230 && p.g > 200 && p.b < 170;
      }
    return n;
  };
  EXPECT_GT(yellow(1150, 525, 1245, 620), 150);
  EXPECT_LT(yellow(1150, 385, 1245, 480), 20);
}

}  // namespace
}  // namespace treatroom_test
