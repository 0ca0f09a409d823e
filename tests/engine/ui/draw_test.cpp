// Canvases drawn by the off-screen renderer: images (plain, filled, SVG
// sprite), Korean and English text, clipping and camera-space placement,
// checked pixel by pixel.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

class UiDrawTest : public ::testing::Test {
 protected:
  // 640x360 with the 2560x1440 reference: a quarter pixel per canvas unit,
  // canvas (0, 0) at pixel (320, 180).
  void SetUp() override {
    renderer = Renderer::CreateOffscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
    rt.SetScreenSize(640, 360);
    root = SceneObject::Create("Canvas");
    canvas = root->Add<Canvas>();
    root->Add<CanvasScaler>();
  }
  SceneObject* Quad(const char* name, SceneObject* parent, glm::vec2 center, glm::vec2 size, glm::vec4 color) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : root);
    o->rect().SetSizeDelta(size);
    o->rect().SetAnchoredPosition(center);
    o->Add<Image>()->SetColor(color);
    return o;
  }
  Text* Label(const char* name, glm::vec2 center, const char* utf8) {
    SceneObject* o = SceneObject::Create(name, root);
    o->rect().SetSizeDelta({800, 200});
    o->rect().SetAnchoredPosition(center);
    Text* t = o->Add<Text>();
    t->text = utf8;
    t->fontSize = 120;  // 30 pixels here
    t->align = TextAlign::Center;
    t->verticalAlign = TextVerticalAlign::Middle;
    return t;
  }
  PixelBuffer Draw() {
    rt.Step(1.f / 60.f);
    renderer->DrawFrame();
    return renderer->ReadPixels();
  }
  // Pixels in [x0, x1) x [y0, y1) brighter than half in red.
  static int Lit(const PixelBuffer& px, int x0, int y0, int x1, int y1, int* minX = nullptr, int* maxX = nullptr) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (px.at(x, y).r > 128) {
          ++n;
          if (minX) *minX = std::min(*minX, x);
          if (maxX) *maxX = std::max(*maxX, x);
        }
    return n;
  }
  static void ExpectColor(const PixelBuffer& px, int x, int y, Rgba8 want, int tol = 8) {
    Rgba8 got = px.at(x, y);
    EXPECT_NEAR(got.r, want.r, tol) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tol) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tol) << "at " << x << "," << y;
  }

  Runtime rt;
  std::unique_ptr<Renderer> renderer;
  UiSystem ui{rt};
  SceneObject* root = nullptr;
  Canvas* canvas = nullptr;
};

const Rgba8 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(UiDrawTest, ImagesTextsAndClipsLandOnTheirPixels) {
  Quad("red", nullptr, {-800, 300}, {400, 400}, {1, 0, 0, 1});  // pixels 70..170 x 205..305
  Image* fill = Quad("fill", nullptr, {-800, -300}, {400, 400}, {0, 1, 0, 1})->Get<Image>();
  fill->kind = ImageKind::Filled;
  fill->fillAmount = 0.5f;  // from the left: pixels 70..120 only
  SceneObject* tooth = Quad("tooth", nullptr, {0, 300}, {400, 400}, {1, 1, 1, 1});
  tooth->Get<Image>()->sprite = SpriteCache::Shared().LoadSprite(DENTIST_SOURCE_DIR "/assets/demo/tooth.svg");
  ASSERT_NE(tooth->Get<Image>()->sprite, nullptr);
  Label("korean", {800, 400}, "치과");     // pixels 420..620 x 255..305
  Label("english", {800, -400}, "Hello");  // pixels 420..620 x 55..105
  SceneObject* mask = SceneObject::Create("mask", root);
  mask->rect().SetSizeDelta({200, 200});
  mask->rect().SetAnchoredPosition({800, 0});
  mask->Add<ClipMask>();
  Quad("clipped", mask, {0, 0}, {600, 200}, {0, 0, 1, 1});  // pixels 445..595, shown 495..545
  Quad("hidden", nullptr, {0, -300}, {200, 200}, {1, 1, 1, 1})->SetActive(false);
  Image* radial = Quad("radial", nullptr, {-400, 0}, {300, 300}, {1, 0, 0, 1})->Get<Image>();  // 182..257 x 142..217
  radial->kind = ImageKind::Filled;
  radial->fillMethod = FillMethod::Radial360;
  radial->fillOrigin = 2;  // from the top, clockwise: a quarter is the top-right quadrant
  radial->fillAmount = 0.25f;
  // A picture mask: the red square shows only through the ring's opaque band.
  SceneObject* ringMask = SceneObject::Create("ring", root);
  ringMask->rect().SetSizeDelta({200, 200});
  ringMask->rect().SetAnchoredPosition({-400, -450});  // pixels 195..245 x 42..92
  ringMask->Add<Image>()->sprite = SpriteCache::Shared().LoadSprite(DENTIST_SOURCE_DIR "/assets/demo/ring.svg");
  auto* shaped = ringMask->Add<ClipMask>();
  shaped->shape = ClipShape::Picture;
  shaped->showMaskGraphic = false;
  Quad("through ring", ringMask, {0, 0}, {200, 200}, {1, 0, 0, 1});

  PixelBuffer px = Draw();
  ASSERT_EQ(px.width(), 640);
  ExpectColor(px, 120, 255, kRed);
  ExpectColor(px, 60, 255, kBlack);
  ExpectColor(px, 95, 105, kGreen);
  ExpectColor(px, 145, 105, kBlack);  // the unfilled half
  // The SVG tooth: white body near the top of the picture, clear corners.
  Rgba8 body = px.at(320, 275);
  EXPECT_GT(body.r, 220);
  EXPECT_GT(body.b, 220);
  ExpectColor(px, 272, 207, kBlack);
  Rgba8 ring = px.at(275, 255);  // the blue disc behind the tooth
  EXPECT_LT(ring.r, 180);
  EXPECT_GT(ring.b, 200);
  // Texts: lit glyph pixels where each label is, of about the measured width.
  int minX = 640, maxX = 0;
  EXPECT_GT(Lit(px, 420, 255, 620, 305, &minX, &maxX), 40) << "Korean";
  TextStyle style;
  style.pixelSize = 30;
  int want = MeasureText("치과", style).x;
  EXPECT_NEAR(maxX - minX + 1, want, 6);
  EXPECT_NEAR((minX + maxX) / 2.f, 520, 4) << "centred in its rectangle";
  EXPECT_GT(Lit(px, 420, 55, 620, 105), 40) << "English";
  EXPECT_EQ(Lit(px, 420, 110, 620, 250), 0) << "nothing between the labels (the blue bar has no red)";
  // Clip mask: the blue bar shows only inside the mask.
  ExpectColor(px, 520, 180, kBlue);
  ExpectColor(px, 500, 180, kBlue);
  ExpectColor(px, 560, 180, kBlack);
  ExpectColor(px, 470, 180, kBlack);
  ExpectColor(px, 320, 105, kBlack);  // inactive objects draw nothing
  ExpectColor(px, 240, 200, kRed);
  ExpectColor(px, 200, 200, kBlack);
  ExpectColor(px, 240, 160, kBlack);
  ExpectColor(px, 220, 67, kBlack);  // the ring's hole
  EXPECT_GT(px.at(242, 67).r, 200) << "the ring's band";
  EXPECT_LT(px.at(242, 67).g, 40);
  radial->fillClockwise = false;  // now the top-left quadrant
  px = Draw();
  ExpectColor(px, 240, 200, kBlack);
  ExpectColor(px, 200, 200, kRed);
}

// A backdrop wider (or taller) than its rectangle keeps its aspect and shows
// its middle over the whole rectangle: three stripes, only the middle one seen.
TEST_F(UiDrawTest, ACoveringPictureFillsItsRectangleWithItsMiddle) {
  auto stripes = [](bool acrossX) {
    PixelBuffer px(acrossX ? 300 : 100, acrossX ? 100 : 300);
    for (int y = 0; y < px.height(); ++y)
      for (int x = 0; x < px.width(); ++x) {
        const int band = (acrossX ? x : y) / 100;
        px.at(x, y) = band == 0 ? kRed : band == 1 ? kGreen : kBlue;
      }
    return std::make_shared<Sprite>(Texture::FromPixels(std::move(px)));
  };
  struct Case {
    const char* what;
    bool acrossX;
    glm::vec2 size;      // canvas units, centred: a quarter pixel each
    glm::ivec4 corners;  // the rectangle's first and last pixels: x0, y0, x1, y1
  } cases[] = {
      {"wide picture in a square", true, {400, 400}, {270, 130, 369, 229}},
      {"tall picture in a wide strip", false, {800, 200}, {220, 155, 419, 204}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* o = Quad(c.what, nullptr, {0, 0}, c.size, {1, 1, 1, 1});
    Image* image = o->Get<Image>();
    image->sprite = stripes(c.acrossX);
    image->coverAspect = true;
    const PixelBuffer px = Draw();
    const glm::ivec4 k = c.corners;
    for (glm::ivec2 p : {glm::ivec2(k.x + 1, k.y + 1),
                         {k.z - 1, k.y + 1},
                         {k.x + 1, k.w - 1},
                         {k.z - 1, k.w - 1},
                         {(k.x + k.z) / 2, (k.y + k.w) / 2}})
      ExpectColor(px, p.x, p.y, kGreen, 40);
    ExpectColor(px, k.x - 2, (k.y + k.w) / 2, kBlack);
    ExpectColor(px, (k.x + k.z) / 2, k.y - 2, kBlack);

    image->preserveAspect = true;  // wins: the whole picture, shrunk inside
    const PixelBuffer fit = Draw();
    if (c.acrossX) {
      ExpectColor(fit, k.x + 2, (k.y + k.w) / 2, kRed, 40);
      ExpectColor(fit, (k.x + k.z) / 2, k.y + 2, kBlack);
    } else {  // the first and the last stripe at the strip's edges
      const Rgba8 low = fit.at((k.x + k.z) / 2, k.y + 1), high = fit.at((k.x + k.z) / 2, k.w - 1);
      EXPECT_LT(low.g, 100) << c.what;
      EXPECT_LT(high.g, 100) << c.what;
      EXPECT_NE(low.r > 128, high.r > 128) << c.what << ": red at one end, blue at the other";
    }
    o->Destroy();
  }
}

TEST_F(UiDrawTest, LaterSiblingsAndHigherSortingOrdersDrawOnTop) {
  SceneObject* a = Quad("a", nullptr, {0, 0}, {400, 400}, {1, 0, 0, 1});
  Quad("b", nullptr, {200, 0}, {400, 400}, {0, 1, 0, 1});
  PixelBuffer px = Draw();
  ExpectColor(px, 320, 180, kGreen);
  Canvas* own = a->Add<Canvas>();
  own->overrideSorting = true;
  own->sortingOrder = 1;
  px = Draw();
  ExpectColor(px, 320, 180, kRed);
  ExpectColor(px, 400, 180, kGreen);
}

TEST_F(UiDrawTest, CameraSpaceCanvasDrawsWhereTheCameraSeesIt) {
  SceneObject* cam = SceneObject::Create("Main Camera");
  cam->rect().SetLocalPosition({2, 1, -10});
  Camera* camera = cam->Add<Camera>();
  camera->background = {0, 0, 0, 1};
  canvas->renderMode = CanvasRenderMode::CameraSpace;
  root->Get<CanvasScaler>()->matchWidthOrHeight = 1;
  SceneObject* box = Quad("box", nullptr, {-500, 200}, {100, 100}, {0, 0, 1, 1});
  PixelBuffer px = Draw();
  glm::vec2 at = camera->WorldToScreen(box->rect().position());
  EXPECT_NEAR(at.x, 320 - 125, 0.01f);
  EXPECT_NEAR(at.y, 180 + 50, 0.01f);
  ExpectColor(px, int(at.x), int(at.y), kBlue);
  ExpectColor(px, int(at.x) + 20, int(at.y), kBlack);
}

}  // namespace
