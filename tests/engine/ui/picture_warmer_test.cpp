// Pictures of loaded content warmed while it loads: a run that draws has them
// rasterised at their drawn size before the frame that shows them, a few per
// frame; a run that draws nothing rasterises none.
#include "engine/ui/picture_warmer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// A green disc on a clear 100x100 square.
constexpr const char* kWarmDiscSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
    "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#00ff00\"/></svg>";

class PictureWarmerTest : public ::testing::Test {
 protected:
  // 640x360 with the 2560x1440 reference: a quarter pixel per canvas unit.
  void SetUp() override {
    SpriteCache::Shared().Clear();
    for (const char* name : {"a", "b", "c"})
      SpriteCache::Shared().AddSource(std::string("warm/") + name + ".svg", kWarmDiscSvg);
    rt.SetScreenSize(640, 360);
    canvasRoot = SceneObject::Create("Canvas");
    canvasRoot->Add<Canvas>();
    canvasRoot->Add<CanvasScaler>();
  }
  void TearDown() override { SpriteCache::Shared().Clear(); }

  // A page as a load makes it: two pictures showing, one on a step that waits
  // inactive, each 800x800 units (200 pixels).
  SceneObject* LoadPage() {
    SceneObject* page = SceneObject::Create("page", canvasRoot);
    page->rect().SetSizeDelta({2560, 1440});
    Picture(page, "warm/a.svg", {-800, 0});
    Picture(page, "warm/b.svg", {800, 0});
    SceneObject* step = SceneObject::Create("step", page);
    step->SetActive(false);
    Picture(step, "warm/c.svg", {0, 0});
    PictureWarmer::WarmLoaded(page);
    return page;
  }
  Image* Picture(SceneObject* parent, const char* path, glm::vec2 at) {
    SceneObject* o = SceneObject::Create(path, parent);
    o->rect().SetSizeDelta({800, 800});
    o->rect().SetAnchoredPosition(at);
    Image* image = o->Add<Image>();
    image->sprite = SpriteCache::Shared().LoadSprite(path);
    EXPECT_NE(image->sprite, nullptr);
    return image;
  }
  // Frames as the game runs them; drawn when `draw`.
  void Frames(int n, bool draw) {
    for (int i = 0; i < n; ++i) {
      rt.Step(1.f / 60.f);
      if (draw) renderer->DrawFrame();
    }
  }
  // Whether the picture at `path` is rasterised at the 200 pixels it is drawn at.
  static bool Made(const char* path) { return SpriteCache::Shared().LoadTextureForSize(path, 200)->pixelsMade(); }

  Runtime rt;
  UiSystem ui{rt};
  std::unique_ptr<Renderer> renderer;
  SceneObject* canvasRoot = nullptr;
};

TEST_F(PictureWarmerTest, ADrawnLoadRasterisesItsPicturesAtTheirDrawnSizeBeforeTheyShow) {
  renderer = Renderer::CreateOffscreen(640, 360);
  ASSERT_NE(renderer, nullptr);
  Frames(2, true);  // the loading page is up
  SceneObject* page = LoadPage();
  page->SetActive(false);  // shown once loaded, as pages are
  Frames(3, true);
  for (const char* path : {"warm/a.svg", "warm/b.svg", "warm/c.svg"}) EXPECT_TRUE(Made(path)) << path;
  // Showing the page and its step then makes no picture of its own.
  const size_t cached = SpriteCache::Shared().cachedTextureCount();
  page->SetActive(true);
  page->child(2)->SetActive(true);
  Frames(1, true);
  EXPECT_EQ(SpriteCache::Shared().cachedTextureCount(), cached) << "the draw used the warmed sizes";
  const Rgba8 centre = renderer->ReadPixels().at(320, 180);  // the step's disc
  EXPECT_GT(centre.g, 200);
  EXPECT_LT(centre.r, 40);
}

TEST_F(PictureWarmerTest, PicturesAreMadeAFewPerFrameWithinTheBudget) {
  renderer = Renderer::CreateOffscreen(640, 360);
  ui.warmer().budgetMs = 0;  // one picture a frame
  Frames(1, true);
  LoadPage()->SetActive(false);
  Frames(1, true);
  EXPECT_EQ(int(Made("warm/a.svg")) + int(Made("warm/b.svg")) + int(Made("warm/c.svg")), 1);
  Frames(2, true);
  for (const char* path : {"warm/a.svg", "warm/b.svg", "warm/c.svg"}) EXPECT_TRUE(Made(path)) << path;
}

TEST_F(PictureWarmerTest, RunsThatDrawNothingRasteriseNothing) {
  struct Case {
    const char* name;
    bool renderer;  // an off-screen renderer kept for a screenshot at the end
  };
  for (const Case& c : {Case{"headless", false}, Case{"screenshot later", true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.renderer) renderer = Renderer::CreateOffscreen(640, 360);
    LoadPage();
    Frames(PictureWarmer::kWaitFrames + 2, false);
    EXPECT_EQ(ui.warmer().waitingRoots(), 0u) << "the load stops waiting for drawing";
    for (const char* path : {"warm/a.svg", "warm/b.svg", "warm/c.svg"}) EXPECT_FALSE(Made(path)) << path;
    renderer.reset();
  }
}

}  // namespace
