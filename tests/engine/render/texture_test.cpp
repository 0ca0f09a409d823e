// Textures: CPU edits, partial uploads, render targets and moving between renderers.
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

PixelBuffer Draw(Renderer& r, const std::shared_ptr<Texture>& t) {
  r.Clear({0, 0, 0, 1});
  DrawList list;
  list.AddRect(t, {0, 0}, glm::vec2(t->size()), glm::vec4(1), {0, 0}, {1, 1}, BlendMode::Replace);
  r.Execute(list);
  return r.ReadPixels();
}

TEST(PixelsTest, RectanglesAndBottomUpAddressing) {
  PixelRect a{0, 0, 10, 10}, b{5, 8, 10, 10};
  EXPECT_EQ(a.Union(b), (PixelRect{0, 0, 15, 18}));
  EXPECT_EQ(a.Intersect(b), (PixelRect{5, 8, 5, 2}));
  EXPECT_TRUE(a.Intersect({20, 20, 1, 1}).empty());
  EXPECT_EQ(PixelRect{}.Union(b), b);
  PixelBuffer px(3, 2);
  px.at(0, 0) = {1, 2, 3, 4};
  EXPECT_EQ(px.row(1)[0], (Rgba8{1, 2, 3, 4}));  // bottom row is stored last
  EXPECT_EQ(Rgba8::FromColor({1, 0.5f, 0, 2}), (Rgba8{255, 128, 0, 255}));
}

TEST(TextureTest, EditsShowOnlyAfterApply) {
  auto r = Renderer::CreateOffscreen(16, 16);
  auto t = Texture::Create(16, 16);
  ASSERT_TRUE(t);
  t->pixels().Fill({10, 20, 30, 255});
  t->MarkAllChanged();
  EXPECT_EQ(Draw(*r, t).at(3, 3), (Rgba8{10, 20, 30, 255}));
  t->SetPixel(3, 3, {200, 0, 0, 255});
  EXPECT_EQ(t->GetPixel(3, 3), (Rgba8{200, 0, 0, 255}));
  EXPECT_EQ(t->GetPixel(-1, 3), Rgba8{});  // out of range reads as clear
  t->SetPixel(99, 3, {1, 1, 1, 1});        // and writes are ignored
  EXPECT_EQ(t->pendingRect(), (PixelRect{3, 3, 1, 1}));
  t->Apply();
  EXPECT_EQ(Draw(*r, t).at(3, 3), (Rgba8{200, 0, 0, 255}));
  EXPECT_FALSE(t->SetPixels(PixelBuffer(4, 4)));
}

TEST(TextureTest, EraseDiscUploadsOnlyTheChangedRectangle) {
  auto r = Renderer::CreateOffscreen(128, 128);
  auto t = Texture::FromPixels(PixelBuffer(128, 128, {255, 255, 255, 255}));
  Draw(*r, t);  // makes the GPU side: one full upload
  EXPECT_EQ(t->uploadStats().uploads, 1);
  t->ResetUploadStats();
  // Erase a disc of radius 10 around (40, 90), the way an erase mask does.
  for (int y = 80; y < 100; ++y)
    for (int x = 30; x < 50; ++x)
      if ((x - 40) * (x - 40) + (y - 90) * (y - 90) <= 100) t->pixels().at(x, y).a = 0;
  t->MarkChanged({30, 80, 20, 20});
  // A change made but not marked must not reach the GPU: proof that only the
  // marked rectangle is sent.
  t->pixels().at(5, 5) = {0, 0, 0, 0};
  t->Apply();
  EXPECT_EQ(t->uploadStats().uploads, 1);
  EXPECT_EQ(t->uploadStats().pixels, 400);
  EXPECT_EQ(t->uploadStats().lastRect, (PixelRect{30, 80, 20, 20}));
  t->Apply();  // nothing pending: nothing sent
  EXPECT_EQ(t->uploadStats().uploads, 1);
  PixelBuffer px = Draw(*r, t);
  EXPECT_EQ(px.at(40, 90).a, 0);    // erased (Replace keeps alpha)
  EXPECT_EQ(px.at(48, 98).a, 255);  // in the rectangle, outside the disc
  EXPECT_EQ(px.at(5, 5).a, 255);    // the unmarked edit stayed on the CPU
}

TEST(RenderTargetTest, StampsClearsAndReadsBack) {
  auto r = Renderer::CreateOffscreen(32, 32);
  auto rt = RenderTarget::Create(100, 60);
  ASSERT_TRUE(rt);
  rt->Clear({1, 1, 1, 0});
  EXPECT_EQ(rt->ReadPixels().at(50, 30), (Rgba8{255, 255, 255, 0}));
  // A soft round brush, stamped in a row.
  PixelBuffer b(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      float d = glm::length(glm::vec2(x + 0.5f - 8, y + 0.5f - 8));
      b.at(x, y) = {255, 255, 255, uint8_t(d < 8 ? 255 : 0)};
    }
  auto brush = Texture::FromPixels(std::move(b));
  for (int i = 0; i < 5; ++i) rt->DrawQuad(*brush, {20.f + 10 * i, 40}, {16, 16}, {1, 0, 0, 1});
  EXPECT_EQ(rt->quadsDrawn(), 5);
  PixelBuffer px = rt->ReadPixels();
  EXPECT_EQ(px.at(20, 40), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(px.at(60, 40), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(px.at(20, 20).a, 0);  // below the row
  EXPECT_EQ(px.at(90, 40).a, 0);  // past its end

  // Copy out to a readable texture, erase there, copy back in.
  auto copy = Texture::Create(100, 60);
  ASSERT_TRUE(rt->CopyTo(*copy));
  EXPECT_EQ(copy->GetPixel(60, 40), (Rgba8{255, 0, 0, 255}));
  copy->SetPixel(60, 40, {1, 1, 1, 0});
  copy->Apply();
  rt->Clear({1, 1, 1, 0});
  rt->CopyFrom(*copy);
  px = rt->ReadPixels();
  EXPECT_EQ(px.at(60, 40).a, 0);
  EXPECT_EQ(px.at(40, 40), (Rgba8{255, 0, 0, 255}));
  EXPECT_FALSE(rt->CopyTo(*Texture::Create(10, 10)));

  // The target shows on screen like any texture.
  PixelBuffer screen = Draw(*r, rt);
  EXPECT_EQ(screen.at(20, 31).r, 255);
}

TEST(RenderTargetTest, KeepsItsPictureAcrossRenderers) {
  std::shared_ptr<RenderTarget> rt;
  {
    auto first = Renderer::CreateOffscreen(8, 8);
    rt = RenderTarget::Create(20, 20);
    rt->Clear({0, 1, 0, 1});
    EXPECT_EQ(Renderer::Device(), first.get());
  }
  // The renderer is gone; the target read its picture back first.
  EXPECT_EQ(rt->ReadPixels().at(10, 10), (Rgba8{0, 255, 0, 255}));
  auto second = Renderer::CreateOffscreen(30, 30);
  PixelBuffer px = Draw(*second, rt);
  EXPECT_EQ(px.at(10, 10), (Rgba8{0, 255, 0, 255}));
  rt->DrawQuad(*Texture::FromPixels(PixelBuffer(2, 2, {255, 0, 0, 255})), {5, 5}, {4, 4}, glm::vec4(1));
  EXPECT_EQ(rt->ReadPixels().at(5, 5), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(rt->ReadPixels().at(15, 15), (Rgba8{0, 255, 0, 255}));
}

TEST(RenderTargetTest, WorksWithoutAnyRendererThroughTheDevice) {
  ASSERT_EQ(Renderer::Current(), nullptr);
  auto rt = RenderTarget::Create(10, 10);
  ASSERT_TRUE(rt);
  ASSERT_NE(Renderer::Device(), nullptr);
  rt->Clear({0, 0, 1, 1});
  EXPECT_EQ(rt->ReadPixels().at(0, 9), (Rgba8{0, 0, 255, 255}));
}

TEST(TextureTest, BadSizesAreRefused) {
  Log::Clear();
  EXPECT_EQ(Texture::Create(0, 5), nullptr);
  EXPECT_EQ(RenderTarget::Create(-1, 5), nullptr);
  EXPECT_EQ(Renderer::CreateOffscreen(0, 0), nullptr);
  EXPECT_TRUE(Log::Contains("bad size"));
}

}  // namespace
