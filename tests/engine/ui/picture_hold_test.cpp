// A page loaded under the loading cover is held back from drawing until the
// warmer has made its pictures: no draw rasterises them, the page never shows
// without them, it still takes touches, and a page that waits too long, or
// whose cover goes, is drawn anyway, whole. Pages loaded in the open are not
// held.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/image.h"
#include "engine/ui/picture_warmer.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// A blue square filling its 100x100 picture.
constexpr const char* kHoldSquareSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
    "<rect width=\"100\" height=\"100\" fill=\"#0000ff\"/></svg>";

class PictureHoldTest : public ::testing::Test {
 protected:
  // 640x360 with the 2560x1440 reference: a quarter pixel per canvas unit.
  void SetUp() override {
    SpriteCache::Shared().Clear();
    rt.SetScreenSize(640, 360);
    renderer = Renderer::CreateOffscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
    canvasRoot = SceneObject::Create("Canvas");
    canvasRoot->Add<Canvas>();
    canvasRoot->Add<CanvasScaler>();
    SetRasterObserver([this](const Rasterised& r) { (inDraw ? drawnRasters : warmedRasters).push_back(r.name); });
  }
  void TearDown() override {
    PictureWarmer::SetCovered(false);
    SetRasterObserver(nullptr);
    SpriteCache::Shared().Clear();
  }

  // A page of `count` pictures side by side in a row along the bottom, each
  // 64 canvas units (16 pixels) wide, the first a big one across the middle.
  SceneObject* LoadPage(int count) {
    SceneObject* page = SceneObject::Create("page", canvasRoot);
    page->rect().SetSizeDelta({2560, 1440});
    for (int i = 0; i < count; ++i) {
      const std::string path = "hold/" + std::to_string(i) + ".svg";
      SpriteCache::Shared().AddSource(path, kHoldSquareSvg);
      SceneObject* o = SceneObject::Create(path, page);
      o->rect().SetSizeDelta(i == 0 ? glm::vec2(800, 800) : glm::vec2(64, 64));
      o->rect().SetAnchoredPosition(i == 0 ? glm::vec2(0, 0) : glm::vec2(-1248 + 64 * (i % 39), -688));
      Image* image = o->Add<Image>();
      image->sprite = SpriteCache::Shared().LoadSprite(path);
    }
    PictureWarmer::WarmLoaded(page);
    return page;
  }
  void Frame() {
    rt.Step(1.f / 60.f);
    inDraw = true;
    renderer->DrawFrame();
    inDraw = false;
  }
  bool PageShows() { return renderer->ReadPixels().at(320, 180).b > 200; }

  Runtime rt;
  UiSystem ui{rt};
  std::unique_ptr<Renderer> renderer;
  SceneObject* canvasRoot = nullptr;
  bool inDraw = false;
  std::vector<std::string> drawnRasters, warmedRasters;
};

TEST_F(PictureHoldTest, APageShowsOnlyOnceTheWarmerMadeItsPicturesAndNoDrawMakesThem) {
  ui.warmer().budgetMs = 0;  // one picture a frame
  Frame();                   // drawing is under way
  PictureWarmer::SetCovered(true);
  SceneObject* page = LoadPage(3);
  for (int frame = 1; frame <= 2; ++frame) {
    Frame();
    EXPECT_FALSE(PageShows()) << "frame " << frame << ": held while its pictures are made";
    EXPECT_EQ(ui.warmer().heldRoots(), 1u);
    // Held from drawing only: the page takes touches as it always does.
    ASSERT_FALSE(HitTestUi({320, 180}).empty());
    EXPECT_EQ(HitTestUi({320, 180}).front().object, page->child(0));
  }
  Frame();
  EXPECT_TRUE(PageShows());
  EXPECT_EQ(ui.warmer().heldRoots(), 0u);
  EXPECT_EQ(warmedRasters.size(), 3u);
  EXPECT_TRUE(drawnRasters.empty()) << drawnRasters.front();
}

TEST_F(PictureHoldTest, APageWaitingTooLongIsDrawnWholeByTheDraw) {
  ui.warmer().budgetMs = 0;
  Frame();
  PictureWarmer::SetCovered(true);
  LoadPage(PictureWarmer::kHoldFrames + 10);
  int shownAt = 0;
  for (int frame = 1; frame <= PictureWarmer::kHoldFrames + 2 && !shownAt; ++frame) {
    Frame();
    if (PageShows()) shownAt = frame;
  }
  EXPECT_EQ(shownAt, PictureWarmer::kHoldFrames + 1);
  EXPECT_FALSE(drawnRasters.empty()) << "the draw made the pictures the warmer had not reached";
  // Every small square of the bottom row is there: nothing is left out.
  const PixelBuffer px = renderer->ReadPixels();
  for (int i = 1; i < PictureWarmer::kHoldFrames + 10; ++i) {
    const int x = 320 + (-1248 + 64 * (i % 39)) / 4, y = 180 - 688 / 4;
    EXPECT_GT(px.at(x, y).b, 200) << "picture " << i;
  }
}

TEST_F(PictureHoldTest, APageIsHeldOnlyWhileTheCoverIsUp) {
  struct Case {
    const char* name;
    bool coveredAtLoad;
    int shownAt;  // the frame the page first shows
  };
  for (const Case& c : {Case{"loaded in the open", false, 1}, Case{"uncovered after a frame", true, 2}}) {
    SCOPED_TRACE(c.name);
    canvasRoot->SetActive(false);  // the last case's page
    TearDown();
    SetUp();
    ui.warmer().budgetMs = 0;
    Frame();
    PictureWarmer::SetCovered(c.coveredAtLoad);
    LoadPage(3);
    int shownAt = 0;
    for (int frame = 1; frame <= 3 && !shownAt; ++frame) {
      Frame();
      PictureWarmer::SetCovered(false);
      if (PageShows()) shownAt = frame;
    }
    EXPECT_EQ(shownAt, c.shownAt);
  }
}

TEST_F(PictureHoldTest, RunsThatDrawNothingHoldNothing) {
  PictureWarmer::SetCovered(true);
  LoadPage(3);
  rt.Step(1.f / 60.f);
  EXPECT_EQ(ui.warmer().heldRoots(), 0u);
  EXPECT_TRUE(warmedRasters.empty());
}

}  // namespace
