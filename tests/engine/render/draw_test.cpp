// Drawing through the off-screen renderer and checking the read-back pixels.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/world_sprite.h"

using namespace engine;

namespace {

const Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// A 2x2 picture: bottom row red, green; top row blue, white.
std::shared_ptr<Texture> Quadrants(int cell) {
  PixelBuffer px(2 * cell, 2 * cell);
  for (int y = 0; y < 2 * cell; ++y)
    for (int x = 0; x < 2 * cell; ++x) {
      bool right = x >= cell, top = y >= cell;
      px.at(x, y) = top ? (right ? Rgba8{255, 255, 255, 255} : kBlue) : (right ? kGreen : kRed);
    }
  return Texture::FromPixels(std::move(px));
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = Renderer::CreateOffscreen(200, 100);
    ASSERT_TRUE(renderer);
    renderer->Clear({0, 0, 0, 1});
  }
  std::unique_ptr<Renderer> renderer;
};

TEST_F(DrawTest, ColouredQuadsLandWherePlacedWithYUp) {
  DrawList list;
  list.AddColorRect({10, 10}, {30, 20}, {1, 0, 0, 1});   // bottom-left corner area
  list.AddColorRect({150, 70}, {40, 20}, {0, 0, 1, 1});  // top-right
  // Half-transparent green over the red one's right half.
  list.AddColorRect({25, 10}, {15, 20}, {0, 1, 0, 0.5f});
  renderer->Execute(list);
  PixelBuffer px = renderer->ReadPixels();
  ASSERT_EQ(px.width(), 200);
  EXPECT_EQ(px.at(15, 15), kRed);
  EXPECT_EQ(px.at(170, 80), kBlue);
  EXPECT_EQ(px.at(100, 50), kBlack);
  Rgba8 mixed = px.at(32, 20);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.g, 128, 2);
  // The storage is top row first: row 0 of the buffer is the top of the screen.
  EXPECT_EQ(px.row(100 - 1 - 80)[170], kBlue);
}

TEST_F(DrawTest, TexturedQuadShowsTexelsUprightAndTinted) {
  auto tex = Quadrants(8);
  tex->filter = TextureFilter::Nearest;
  DrawList list;
  list.AddRect(tex, {20, 20}, {64, 64}, {1, 1, 1, 1});
  // A tinted, rotated copy (corners given explicitly), half red tint.
  list.AddQuad(tex, {glm::vec2{164, 20}, {100, 20}, {100, 84}, {164, 84}}, {0, 0}, {1, 1}, {1, 0.5f, 0.5f, 1});
  renderer->Execute(list);
  PixelBuffer px = renderer->ReadPixels();
  EXPECT_EQ(px.at(30, 30), kRed);
  EXPECT_EQ(px.at(75, 30), kGreen);
  EXPECT_EQ(px.at(30, 75), kBlue);
  EXPECT_EQ(px.at(75, 75), (Rgba8{255, 255, 255, 255}));
  // The second quad is turned a quarter turn: the texture's bottom-left lands
  // at the quad's bottom-right, its top-left at the bottom-left.
  Rgba8 c = px.at(155, 30);
  EXPECT_EQ(c.r, 255);
  EXPECT_NEAR(c.g, 0, 1);
  Rgba8 blue = px.at(110, 30);  // the texture's top-left, tinted
  EXPECT_NEAR(blue.b, 128, 2);
  EXPECT_EQ(blue.r, 0);
  Rgba8 green = px.at(155, 75);  // its bottom-right, tinted
  EXPECT_NEAR(green.g, 128, 2);
  EXPECT_EQ(green.r, 0);
}

TEST_F(DrawTest, UprightQuadsMapEveryTexelExactly) {
  // Each texel names itself: red = column, green = row (from the bottom).
  PixelBuffer px(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) px.at(x, y) = {uint8_t(x), uint8_t(y), 0, 255};
  auto tex = Texture::FromPixels(std::move(px));
  tex->filter = TextureFilter::Nearest;
  struct Case {
    glm::vec2 min;
    float scale;
  };
  const Case cases[] = {{{0, 0}, 1}, {{37, 11}, 1}, {{100, 20}, 2}, {{150, 60}, 2}};
  DrawList list;  // all in one list: merged quads must stay exact too
  for (const Case& c : cases) list.AddRect(tex, c.min, glm::vec2(16 * c.scale), glm::vec4(1));
  ASSERT_EQ(list.commands().size(), 1u);
  renderer->Clear({0, 0, 1, 1});
  renderer->Execute(list);
  PixelBuffer out = renderer->ReadPixels();
  for (const Case& c : cases)
    for (int y = 0; y < int(16 * c.scale); ++y)
      for (int x = 0; x < int(16 * c.scale); ++x) {
        Rgba8 p = out.at(int(c.min.x) + x, int(c.min.y) + y);
        ASSERT_EQ(p, (Rgba8{uint8_t(x / c.scale), uint8_t(y / c.scale), 0, 255}))
            << "quad at " << c.min.x << "," << c.min.y << " pixel " << x << "," << y;
      }
}

TEST_F(DrawTest, SameTextureDrawsMergeIntoOneCall) {
  auto tex = Quadrants(2);
  DrawList list;
  for (int i = 0; i < 10; ++i) list.AddRect(tex, {float(i * 10), 0}, {8, 8}, glm::vec4(1));
  list.AddColorRect({0, 50}, {10, 10}, glm::vec4(1));
  list.AddRect(tex, {0, 70}, {8, 8}, glm::vec4(1));
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[0].indexCount, 60u);
  renderer->Execute(list);
  EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3);
  EXPECT_EQ(renderer->lastFrameStats().triangles, 24);
}

TEST_F(DrawTest, MatrixAndTintStacksApplyToLaterGeometry) {
  DrawList list;
  glm::mat4 m(1.f);
  m[0][0] = 2, m[1][1] = 2, m[3][0] = 100, m[3][1] = 10;  // scale 2, move (100, 10)
  {
    DrawList::MatrixScope scope(list, m);
    list.PushColorScale({1, 1, 1, 0.5f});
    list.AddColorRect({0, 0}, {10, 10}, {1, 1, 1, 1});
    list.PopColorScale();
  }
  list.AddColorRect({0, 0}, {5, 5}, {0, 1, 0, 1});
  renderer->Execute(list);
  PixelBuffer px = renderer->ReadPixels();
  EXPECT_NEAR(px.at(118, 28).r, 128, 2);  // inside the scaled square, half white over black
  EXPECT_EQ(px.at(122, 32), kBlack);      // just outside it
  EXPECT_EQ(px.at(2, 2), kGreen);         // the matrix was popped
}

TEST_F(DrawTest, ClipRectanglesNestByIntersection) {
  DrawList list;
  list.PushClipRect({0, 0}, {100, 100});
  list.PushClipRect({50, 20}, {100, 60});  // intersects to x 50..100, y 20..80
  list.AddColorRect({0, 0}, {200, 100}, {1, 0, 0, 1});
  list.PopClipRect();
  list.AddColorRect({0, 0}, {200, 10}, {0, 1, 0, 1});  // clipped to x < 100 only
  list.PopClipRect();
  renderer->Execute(list);
  PixelBuffer px = renderer->ReadPixels();
  EXPECT_EQ(px.at(60, 50), kRed);
  EXPECT_EQ(px.at(40, 50), kBlack);
  EXPECT_EQ(px.at(110, 50), kBlack);
  EXPECT_EQ(px.at(60, 85), kBlack);
  EXPECT_EQ(px.at(10, 5), kGreen);
  EXPECT_EQ(px.at(150, 5), kBlack);
}

TEST_F(DrawTest, AlphaMaskKeepsOnlyTheMaskShape) {
  // The mask: opaque left half, transparent right half, over x 20..100.
  PixelBuffer m(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) m.at(x, y) = {0, 0, 0, 255};
  auto mask = Texture::FromPixels(std::move(m));
  DrawList list;
  list.PushAlphaMask(mask, {glm::vec2{20, 10}, {20, 90}, {100, 90}, {100, 10}});
  list.AddColorRect({0, 0}, {200, 100}, {0, 0, 1, 0.5f});  // half-transparent blue everywhere
  list.PopAlphaMask();
  renderer->Clear({1, 1, 1, 1});
  renderer->Execute(list);
  PixelBuffer px = renderer->ReadPixels();
  Rgba8 in = px.at(40, 50);  // shown: blue half over white, not darkened by the pass
  EXPECT_NEAR(in.r, 127, 3);
  EXPECT_NEAR(in.b, 255, 3);                               // 8-bit premultiply round trip
  EXPECT_EQ(px.at(80, 50), (Rgba8{255, 255, 255, 255}));   // transparent part of the mask
  EXPECT_EQ(px.at(150, 50), (Rgba8{255, 255, 255, 255}));  // outside the mask quad
  EXPECT_EQ(renderer->lastFrameStats().maskPasses, 1);
}

TEST_F(DrawTest, HoleOverlayClearsTheHoleAndDarkensTheRest) {
  struct Case {
    HoleShape shape;
    glm::vec2 center;
    float radius;
    glm::vec2 half;
    glm::vec2 inside, outside;
  };
  const Case cases[] = {
      {HoleShape::Circle, {100, 50}, 30, {}, {100 + 19, 50 + 19}, {100 + 23, 50 + 23}},
      {HoleShape::Rectangle, {60, 40}, 0, {30, 20}, {88, 58}, {92, 50}},
      // A hole partly off the area still darkens what remains.
      {HoleShape::Circle, {0, 0}, 40, {}, {20, 20}, {35, 35}},
  };
  for (const Case& c : cases) {
    renderer->Clear({1, 1, 1, 1});
    DrawList list;
    HoleOverlay o;
    o.shape = c.shape;
    o.center = c.center;
    o.radius = c.radius;
    o.halfExtents = c.half;
    o.color = {0, 0, 0, 0.5f};
    o.areaMin = {0, 0};
    o.areaSize = {200, 100};
    list.AddHoleOverlay(o);
    renderer->Execute(list);
    PixelBuffer px = renderer->ReadPixels();
    SCOPED_TRACE(int(c.shape));
    EXPECT_EQ(px.at(int(c.center.x), int(c.center.y)), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(px.at(int(c.inside.x), int(c.inside.y)), (Rgba8{255, 255, 255, 255}));
    EXPECT_NEAR(px.at(int(c.outside.x), int(c.outside.y)).r, 128, 2);
    EXPECT_NEAR(px.at(199, 99).r, 128, 2);  // the far corner
    // Every pixel is either clear or darkened once (no double cover at seams).
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) ASSERT_GE(px.at(x, y).r, 126) << x << "," << y;
  }
}

class TestLayer : public RenderLayer {
 public:
  TestLayer(int order, glm::vec4 color, glm::vec2 min) : order_(order), color_(color), min_(min) {}
  int renderOrder() const override { return order_; }
  void Draw(DrawList& list, const RenderView& view) override {
    seen = view;
    list.AddColorRect(min_, {40, 40}, color_);
  }
  RenderView seen;

 private:
  int order_;
  glm::vec4 color_;
  glm::vec2 min_;
};

TEST(RenderFrameTest, LayersDrawInOrderAroundTheWorld) {
  Runtime rt;
  auto renderer = Renderer::CreateOffscreen(160, 90);
  SceneObject* camObj = SceneObject::Create("Camera");
  Camera* cam = camObj->Add<Camera>();
  cam->orthographicSize = 4.5f;  // 9 units high: 10 pixels per unit at 160x90
  cam->background = {0, 0, 0, 1};
  camObj->rect().SetPosition({0, 0, -10});

  PixelBuffer white(10, 10, {255, 255, 255, 255});
  auto sprite = std::make_shared<Sprite>(Texture::FromPixels(white), 10.f);  // 1 unit square
  SceneObject* a = SceneObject::Create("a");
  auto* ga = a->Add<WorldSprite>();
  ga->sprite = sprite;
  ga->SetColor({1, 0, 0, 1});
  a->rect().SetPosition({0, 0, 0});
  a->rect().SetLocalScale({2, 2, 1});
  SceneObject* b = SceneObject::Create("b");
  auto* gb = b->Add<WorldSprite>();
  gb->sprite = sprite;
  gb->SetColor({0, 1, 0, 1});
  b->rect().SetPosition({0.5f, 0, 5});  // further away: beneath a
  rt.Step(1.f / 60);

  TestLayer below(-1, {0, 0, 1, 1}, {70, 35}), above(10, {1, 1, 0, 1}, {0, 0});
  RegisterRenderLayer(&above);
  RegisterRenderLayer(&below);
  renderer->DrawFrame();
  PixelBuffer px = renderer->ReadPixels();
  EXPECT_EQ(rt.screenWidth(), 160);
  EXPECT_EQ(px.at(80, 45), kRed);  // a covers b and the blue layer beneath
  EXPECT_EQ(px.at(72, 37), kRed);
  EXPECT_EQ(px.at(105, 70), kBlue);                     // blue layer where no sprite is
  EXPECT_EQ(px.at(10, 10), (Rgba8{255, 255, 0, 255}));  // the layer above the world
  EXPECT_EQ(px.at(150, 80), kBlack);
  EXPECT_EQ(above.seen.width, 160);
  EXPECT_EQ(above.seen.camera, cam);

  // Sorting order beats depth.
  gb->sortingOrder = 1;
  renderer->DrawFrame();
  EXPECT_EQ(renderer->ReadPixels().at(82, 45), kGreen);
  // Hidden graphics are skipped.
  b->SetActive(false);
  renderer->DrawFrame();
  EXPECT_EQ(renderer->ReadPixels().at(82, 45), kRed);
  UnregisterRenderLayer(&above);
  UnregisterRenderLayer(&below);
  EXPECT_TRUE(RegisteredRenderLayers().empty());
}

}  // namespace
