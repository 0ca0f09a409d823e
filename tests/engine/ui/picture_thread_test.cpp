// Big pictures of loaded content are rasterised on the warmer's own thread
// where there is more than one core: no frame makes them, a page under the
// cover shows once they are in, a draw that needs one sooner gets it whole,
// and the warmer going away leaves no texture without its pixels. On one
// core they are made in the frames.
#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/picture_warmer.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// A green square filling its 100x100 picture.
constexpr const char* kThreadSquareSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
    "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/></svg>";

int Cores() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

class PictureThreadTest : public ::testing::Test {
 protected:
  // 1280x720 with the 2560x1440 reference: half a pixel per canvas unit.
  void SetUp() override {
    SpriteCache::Shared().Clear();
    SpriteCache::Shared().AddSource("thread/big.svg", kThreadSquareSvg);
    rt.SetScreenSize(1280, 720);
    renderer = Renderer::CreateOffscreen(1280, 720);
    ASSERT_NE(renderer, nullptr);
    canvasRoot = SceneObject::Create("Canvas");
    canvasRoot->Add<Canvas>();
    canvasRoot->Add<CanvasScaler>();
    SetRasterObserver([this](const Rasterised& r) { onMainThread.push_back(r.name); });
  }
  void TearDown() override {
    PictureWarmer::SetCovered(false);
    SetRasterObserver(nullptr);
    SpriteCache::Shared().Clear();
  }
  // A page showing one 800x800 pixel picture in the middle (640,000 pixels).
  Image* LoadPage() {
    SceneObject* page = SceneObject::Create("page", canvasRoot);
    page->rect().SetSizeDelta({2560, 1440});
    SceneObject* o = SceneObject::Create("big", page);
    o->rect().SetSizeDelta({1600, 1600});
    Image* image = o->Add<Image>();
    image->sprite = SpriteCache::Shared().LoadSprite("thread/big.svg");
    PictureWarmer::WarmLoaded(page);
    return image;
  }
  void Frame() {
    rt.Step(1.f / 60.f);
    renderer->DrawFrame();
  }
  bool PageShows() { return renderer->ReadPixels().at(640, 360).g > 200; }

  Runtime rt;
  UiSystem ui{rt};
  std::unique_ptr<Renderer> renderer;
  SceneObject* canvasRoot = nullptr;
  std::vector<std::string> onMainThread;
};

TEST_F(PictureThreadTest, APageUnderTheCoverShowsOnceItsBigPictureIsInAndNoFrameMadeIt) {
  if (Cores() < 2) GTEST_SKIP() << "one core: pictures are made in the frames";
  Frame();
  PictureWarmer::SetCovered(true);
  LoadPage();
  int frames = 0;
  while (!PageShows() && frames < 600) {
    Frame();
    ++frames;
    if (ui.warmer().heldRoots() > 0) EXPECT_FALSE(PageShows()) << "held while its picture is on the thread";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(PageShows());
  EXPECT_EQ(ui.warmer().picturesOnThread(), 0u);
  EXPECT_TRUE(onMainThread.empty()) << onMainThread.front();
}

TEST_F(PictureThreadTest, ADrawNeedingAPictureStillOnTheThreadGetsItWhole) {
  if (Cores() < 2) GTEST_SKIP() << "one core: pictures are made in the frames";
  Frame();
  LoadPage();  // in the open: not held, drawn in the frame of its load
  Frame();
  EXPECT_TRUE(PageShows());
  EXPECT_TRUE(onMainThread.empty()) << onMainThread.front();
}

TEST_F(PictureThreadTest, AWarmerGoingAwayLeavesEveryPictureItSentWithItsPixels) {
  if (Cores() < 2) GTEST_SKIP() << "one core: pictures are made in the frames";
  std::shared_ptr<Texture> texture;
  Frame();
  {
    PictureWarmer warmer{rt};  // the current one while it lives
    Image* image = LoadPage();
    rt.Step(1.f / 60.f);  // sent to the thread, not drawn
    texture = image->sprite->TextureFor({800, 800});
    ASSERT_FALSE(texture->pixelsMade());
    EXPECT_EQ(warmer.picturesOnThread(), 1u);
  }
  EXPECT_EQ(texture->GetPixel(400, 400), (Rgba8{0, 255, 0, 255}));
}

TEST_F(PictureThreadTest, OnOneCoreOrWithoutTheThreadBigPicturesAreMadeInTheFrames) {
  struct Case {
    const char* name;
    bool oneCore, useThread;
  };
  for (const Case& c : {Case{"one core", true, true}, Case{"thread off", false, false}}) {
    SCOPED_TRACE(c.name);
    canvasRoot->SetActive(false);  // the last case's page
    TearDown();
    SetUp();
    onMainThread.clear();
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (c.oneCore) ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    ui.warmer().useThread = c.useThread;
    Frame();
    LoadPage();
    rt.Step(1.f / 60.f);
    EXPECT_EQ(ui.warmer().picturesOnThread(), 0u);
    EXPECT_EQ(onMainThread.size(), 1u) << "made in the frame's warming slice";
    sched_setaffinity(0, sizeof all, &all);
  }
}

}  // namespace
