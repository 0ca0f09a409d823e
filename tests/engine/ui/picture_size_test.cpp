// Pictures drawn larger than the screen are rasterised near their drawn size,
// not a whole 19 % bucket past it, and what is drawn stays as close to the
// picture as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

TEST(PictureSizeTest, BucketsPastTheScreenAreNarrowedToNearTheWantedSize) {
  struct Case {
    int pixels, screen;
    bool narrowed;  // false: the plain bucket
  };
  for (const Case& c :
       {Case{300, 1920, false}, Case{1500, 1920, false}, Case{1900, 1920, true}, Case{2520, 1920, true},
        Case{3000, 1920, true}, Case{2520, 0, false}, Case{5000, 1920, false}, Case{2437, 2560, true}}) {
    SCOPED_TRACE(std::to_string(c.pixels) + " on " + std::to_string(c.screen));
    const int coarse = SpriteCache::SizeBucket(c.pixels), got = SpriteCache::SizeBucket(c.pixels, c.screen);
    if (!c.narrowed) {
      EXPECT_EQ(got, coarse);
      continue;
    }
    EXPECT_GE(got, c.pixels);
    EXPECT_LE(got, std::ceil(c.pixels * 1.045));
    EXPECT_LE(got, coarse);
    // Every coarse bucket is one of the narrow steps: a size asked for
    // exactly stays that size.
    EXPECT_EQ(SpriteCache::SizeBucket(coarse, c.screen), coarse);
  }
}

TEST(PictureSizeTest, AZoomPastTheScreenMakesNoMoreRastersThanTheCoarseSteps) {
  std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(640, 360);
  ASSERT_NE(renderer, nullptr);
  SpriteCache cache;
  cache.AddSource(
      "zoom/disc.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="5"/></svg>)");
  std::vector<int> sizes;
  auto grow = [&](int from, int to, int step) {
    for (int px = from; step > 0 ? px <= to : px >= to; px += step) {
      const int w = cache.LoadTextureForSize("zoom/disc.svg", px)->width();
      EXPECT_GE(w, px);
      if (std::find(sizes.begin(), sizes.end(), w) == sizes.end()) sizes.push_back(w);
    }
  };
  grow(700, 700, 1);
  EXPECT_LE(sizes.front(), 731) << "a picture held at one size past the screen is made near it";
  grow(700, 1024, 3);  // zoomed in: past 700 the coarse steps 724, 861, 1024
  EXPECT_LE(sizes.size(), 4u) << ::testing::PrintToString(sizes);
  const size_t zoomed = sizes.size();
  grow(1024, 640, -5);  // and out again: every size is one made already
  EXPECT_EQ(sizes.size(), zoomed);
}

// A backdrop twice as wide as high with round and slanted shapes: drawn to
// cover a 640x360 screen it is 730 pixels wide, just past the 724 bucket.
constexpr const char* kBackdropSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="2920" height="1440" viewBox="0 0 2920 1440">
<rect width="2920" height="1440" fill="#8fd3f4"/>
<path d="M0 1440L1460 0L2920 1440Z" fill="#f4d38f"/>
<circle cx="1460" cy="720" r="500" fill="#d34f8f"/>
<circle cx="900" cy="400" r="120" fill="#2f6f3f"/>
<path d="M300 1200L2600 200" stroke="#ffffff" stroke-width="24"/>
</svg>)";

double MeanDifference(const PixelBuffer& a, const PixelBuffer& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba8 p = a.at(x, y), q = b.at(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
  return sum / (3.0 * a.width() * a.height());
}

TEST(PictureSizeTest, ABackdropOverflowingTheScreenIsRasterisedNearItsDrawnSizeAndDrawsAsCloseToThePicture) {
  SpriteCache::Shared().Clear();
  SpriteCache::Shared().AddSource("size/backdrop.svg", kBackdropSvg);
  std::vector<Rasterised> made;
  SetRasterObserver([&made](const Rasterised& r) { made.push_back(r); });
  {
    Runtime rt;
    UiSystem ui{rt};
    rt.SetScreenSize(640, 360);
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
    SceneObject* canvasRoot = SceneObject::Create("Canvas");
    canvasRoot->Add<Canvas>();
    canvasRoot->Add<CanvasScaler>();
    SceneObject* back = SceneObject::Create("Background", canvasRoot);
    back->rect().SetAnchorMin({0, 0});
    back->rect().SetAnchorMax({1, 1});
    back->rect().SetSizeDelta({0, 0});
    Image* image = back->Add<Image>();
    image->sprite = SpriteCache::Shared().LoadSprite("size/backdrop.svg");
    image->coverAspect = true;
    rt.Step(1.f / 60.f);
    renderer->DrawFrame();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_GE(made[0].width, 730);
    EXPECT_LE(made[0].width, 763) << "within 4.5 % of the drawn 730, not the 861 bucket";
    const PixelBuffer drawn = renderer->ReadPixels();

    // The picture as it should look: rasterised at exactly its drawn size,
    // the middle 640 columns shown.
    std::shared_ptr<Texture> exact = DecodePicture(kBackdropSvg, "exact", 730, 360);
    ASSERT_NE(exact, nullptr);
    PixelBuffer ideal(640, 360);
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 640; ++x) ideal.at(x, y) = exact->GetPixel(x + 45, y);
    // The same screen from the 861 bucket it was made at before.
    std::shared_ptr<Texture> coarse = SpriteCache::Shared().LoadTextureForSize("size/backdrop.svg", 861);
    ASSERT_EQ(coarse->width(), 861);
    std::shared_ptr<RenderTarget> before = RenderTarget::Create(640, 360);
    ASSERT_NE(before, nullptr);
    const float cut = (1.f - 640.f / 730.f) * 0.5f;
    before->DrawQuad(*coarse, {320, 180}, {640, 360}, glm::vec4(1), BlendMode::Alpha, {cut, 0}, {1 - cut, 1});
    const double now = MeanDifference(drawn, ideal), was = MeanDifference(before->ReadPixels(), ideal);
    EXPECT_LT(now, 0.6) << "was " << was;
    EXPECT_LE(now, was + 0.02);
  }
  SetRasterObserver(nullptr);
  SpriteCache::Shared().Clear();
}

}  // namespace
