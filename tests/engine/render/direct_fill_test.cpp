// The off-screen screen's own filler against SDL's software renderer: the same
// lists drawn both ways must give the same pixels, bit for bit.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

constexpr int kW = 97, kH = 61;

// Texels of every kind: alpha 0, 255 and between, colours all over.
std::shared_ptr<Texture> Noise(int w, int h, uint32_t seed, bool opaque) {
  std::mt19937 rng(seed);
  PixelBuffer px(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned v = rng(), pick = v % 4;
      const uint8_t a = opaque ? 255 : pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(v >> 24);
      px.at(x, y) = {uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 4), a};
    }
  return Texture::FromPixels(std::move(px));
}

struct Pair {
  std::unique_ptr<Renderer> ours = Renderer::CreateOffscreen(kW, kH);
  std::unique_ptr<Renderer> sdl = Renderer::CreateOffscreen(kW, kH);
  Pair() { sdl->SetDirectFill(false); }
  // Draws `list` over the same busy background on both; the first differing
  // pixel, or "" when all agree.
  std::string Compare(const DrawList& list, const std::shared_ptr<Texture>& background) {
    for (Renderer* r : {ours.get(), sdl.get()}) {
      r->Clear({0, 0, 0, 0});
      DrawList under;
      under.AddRect(background, {0, 0}, {kW, kH}, glm::vec4(1), {0, 0}, {1, 1}, BlendMode::Replace);
      r->Execute(under);
      r->Execute(list);
    }
    const PixelBuffer a = ours->ReadPixels(), b = sdl->ReadPixels();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!(a.at(x, y) == b.at(x, y))) {
          std::ostringstream o;
          const Rgba8 p = a.at(x, y), q = b.at(x, y);
          o << "pixel " << x << "," << y << ": ours " << int(p.r) << "," << int(p.g) << "," << int(p.b) << ","
            << int(p.a) << " sdl " << int(q.r) << "," << int(q.g) << "," << int(q.b) << "," << int(q.a);
          return o.str();
        }
    return "";
  }
};

struct Case {
  const char* name;
  glm::vec2 min, size;
  glm::vec2 texSize;  // 0: flat colour
  glm::vec4 color;
  BlendMode blend;
  TextureFilter filter;
  bool opaque = false;
  glm::vec2 uvMin{0, 0}, uvMax{1, 1};
  glm::vec4 clip{0};  // x0, y0, x1, y1; all 0: none
};

class DirectFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair.ours && pair.sdl);
    background = Noise(kW, kH, 7, false);
  }
  Pair pair;
  std::shared_ptr<Texture> background;
};

TEST_F(DirectFillTest, TableOfQuadsMatchesSdlExactly) {
  using B = BlendMode;
  using F = TextureFilter;
  const glm::vec4 white{1}, tint{0.8f, 0.4f, 0.15f, 1}, faded{1, 1, 1, 0.45f}, both{0.3f, 0.9f, 0.6f, 0.7f};
  // clang-format off
  const Case cases[] = {
      {"same size, whole pixels", {10, 7}, {32, 24}, {32, 24}, white, B::Alpha, F::Linear},
      {"same size, sub-pixel", {10.6f, 7.3f}, {32, 24}, {32, 24}, white, B::Alpha, F::Linear},
      {"same size, tinted", {3.2f, 5.9f}, {32, 24}, {32, 24}, tint, B::Alpha, F::Nearest},
      {"same size, faded", {3, 5}, {32, 24}, {32, 24}, faded, B::Alpha, F::Nearest},
      {"same size, opaque", {3, 5}, {32, 24}, {32, 24}, white, B::Alpha, F::Nearest, true},
      {"additive", {3, 5}, {40, 30}, {32, 24}, both, B::Additive, F::Nearest},
      {"additive, same size", {3, 5}, {32, 24}, {32, 24}, white, B::Additive, F::Linear},
      {"multiply", {13, 2}, {50, 30}, {32, 24}, tint, B::Multiply, F::Linear},
      {"multiply, same size", {13, 2}, {32, 24}, {32, 24}, white, B::Multiply, F::Nearest},
      {"replace", {13, 2}, {50, 31}, {32, 24}, both, B::Replace, F::Linear},
      {"replace, same size", {13, 2}, {32, 24}, {32, 24}, white, B::Replace, F::Nearest},
      {"nearest up", {5.5f, 4.25f}, {71.3f, 50.7f}, {16, 12}, white, B::Alpha, F::Nearest},
      {"nearest down", {5, 4}, {23, 17}, {64, 40}, white, B::Alpha, F::Nearest},
      {"nearest up, tinted", {5, 4}, {71, 50}, {16, 12}, both, B::Alpha, F::Nearest},
      {"linear up", {5.5f, 4.25f}, {71.3f, 50.7f}, {16, 12}, white, B::Alpha, F::Linear},
      {"linear down", {5, 4}, {23, 17}, {64, 40}, white, B::Alpha, F::Linear},
      {"linear slightly up", {2, 1}, {90, 58}, {80, 50}, white, B::Alpha, F::Linear},
      {"linear slightly down", {2, 1}, {78, 49}, {80, 50}, faded, B::Alpha, F::Linear},
      {"linear, tinted", {2, 1}, {60, 45}, {33, 21}, both, B::Alpha, F::Linear},
      {"linear, opaque", {2, 1}, {60, 45}, {33, 21}, white, B::Alpha, F::Linear, true},
      {"two texels wide", {2, 1}, {60, 45}, {2, 2}, white, B::Alpha, F::Linear},
      {"one texel wide", {2, 1}, {60, 45}, {1, 5}, white, B::Alpha, F::Linear},
      {"one texel, nearest", {2, 1}, {60, 45}, {1, 1}, tint, B::Alpha, F::Nearest},
      {"part of the texture", {9, 9}, {40, 30}, {32, 24}, white, B::Alpha, F::Linear, false, {0.25f, 0.25f}, {0.75f, 0.5f}},
      {"part, between texels", {9, 9}, {40, 30}, {32, 24}, white, B::Alpha, F::Linear, false, {0.25f, 0.1f}, {0.8f, 0.7f}},
      {"part, same size", {9, 9}, {16, 12}, {32, 24}, white, B::Alpha, F::Nearest, false, {0.25f, 0.5f}, {0.75f, 1}},
      {"uv past the edge", {9, 9}, {40, 30}, {32, 24}, white, B::Alpha, F::Nearest, false, {-0.2f, 0}, {1.3f, 1}},
      {"mirrored", {9, 9}, {40, 30}, {32, 24}, white, B::Alpha, F::Nearest, false, {1, 0}, {0, 1}},
      {"upside down", {9, 9}, {40, 30}, {32, 24}, white, B::Alpha, F::Linear, false, {0, 1}, {1, 0}},
      {"off the left, scaled", {-13.7f, 8}, {50, 30}, {32, 24}, white, B::Alpha, F::Linear},
      {"off the top, nearest", {20, 40.6f}, {50, 30}, {32, 24}, tint, B::Alpha, F::Nearest},
      {"off every side", {-20, -15}, {140, 95}, {48, 32}, white, B::Alpha, F::Linear},
      {"off, same size", {-7.5f, 50}, {32, 24}, {32, 24}, faded, B::Alpha, F::Nearest},
      {"clipped, same size", {10, 7}, {32, 24}, {32, 24}, white, B::Alpha, F::Linear, false, {0, 0}, {1, 1}, {15.3f, 9, 30, 25.6f}},
      {"clipped, scaled", {10, 7}, {50, 40}, {32, 24}, white, B::Alpha, F::Linear, false, {0, 0}, {1, 1}, {15, 9, 30, 25}},
      {"clipped, scaled off-screen", {-10, 7}, {50, 40}, {32, 24}, white, B::Alpha, F::Nearest, false, {0, 0}, {1, 1}, {5, 9, 30, 25}},
      {"scaled inside the clip", {10, 7}, {50, 40}, {32, 24}, tint, B::Alpha, F::Linear, false, {0, 0}, {1, 1}, {5, 5, 80, 50}},
      {"clipped away", {10, 7}, {50, 40}, {32, 24}, white, B::Alpha, F::Linear, false, {0, 0}, {1, 1}, {70, 50, 90, 60}},
      {"flat colour", {10.7f, 7.2f}, {30.6f, 20.5f}, {0, 0}, {0.2f, 0.6f, 0.9f, 0.55f}, B::Alpha, F::Linear},
      {"flat opaque", {-4, -3}, {30, 20}, {0, 0}, {0.2f, 0.6f, 0.9f, 1}, B::Alpha, F::Linear},
      {"flat, thin", {10, 7}, {0.6f, 20}, {0, 0}, {1, 0, 0, 0.5f}, B::Alpha, F::Linear},
      {"flat additive", {10, 7}, {30, 20}, {0, 0}, {0.2f, 0.6f, 0.9f, 0.55f}, B::Additive, F::Linear},
      {"flat, clipped", {10, 7}, {30, 20}, {0, 0}, {0.5f, 0.5f, 0.1f, 0.3f}, B::Alpha, F::Linear, false, {0, 0}, {1, 1}, {12, 12, 20, 40}},
  };
  // clang-format on

  // Also with the game's logical size set to the screen's own (as the game
  // host does): the drawing is unscaled and stays ours.
  for (bool logical : {false, true})
    for (const Case& c : cases) {
      if (logical) pair.ours->SetLogicalSize(kW, kH), pair.sdl->SetLogicalSize(kW, kH);
      std::shared_ptr<Texture> tex;
      if (c.texSize.x > 0) {
        tex = Noise(int(c.texSize.x), int(c.texSize.y), 11, c.opaque);
        tex->filter = c.filter;
      }
      DrawList list;
      if (c.clip != glm::vec4(0)) list.PushClipRect({c.clip.x, c.clip.y}, {c.clip.z - c.clip.x, c.clip.w - c.clip.y});
      list.AddRect(tex, c.min, c.size, c.color, c.uvMin, c.uvMax, c.blend);
      EXPECT_EQ(pair.Compare(list, background), "") << c.name << (logical ? " (logical size)" : "");
      EXPECT_GE(pair.ours->lastFrameStats().directQuads, 1) << "the background's copy is ours too";
    }
}

TEST_F(DirectFillTest, RandomListsMatchSdlExactly) {
  // Many quads per list (merged into one command when they share a texture),
  // among rotated ones and meshes that stay on SDL's path.
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> pos(-20, 90), size(0.5f, 60), unit(0, 1);
  const BlendMode blends[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::Multiply, BlendMode::Replace};
  for (int round = 0; round < 200; ++round) {
    auto tex = Noise(1 + int(rng() % 40), 1 + int(rng() % 40), rng(), rng() % 3 == 0);
    tex->filter = rng() % 2 ? TextureFilter::Linear : TextureFilter::Nearest;
    const BlendMode blend = rng() % 3 ? BlendMode::Alpha : blends[rng() % 4];
    DrawList list;
    if (rng() % 4 == 0) list.PushClipRect({pos(rng), pos(rng)}, {size(rng), size(rng)});
    for (int q = 0; q < 6; ++q) {
      glm::vec2 min{pos(rng), pos(rng)};
      if (rng() % 2) min = glm::floor(min);
      const glm::vec2 sz = rng() % 3 ? glm::vec2(size(rng), size(rng)) : glm::vec2(tex->size());
      const glm::vec4 color = rng() % 2 ? glm::vec4(1) : glm::vec4(unit(rng), unit(rng), unit(rng), unit(rng));
      glm::vec2 uv0{0, 0}, uv1{1, 1};
      // A part of the picture, mostly on whole texels (as atlas sprites are).
      if (rng() % 3 == 0) {
        const glm::vec2 t(tex->size());
        uv0 = glm::floor(glm::vec2(unit(rng), unit(rng)) * t * 0.5f) / t;
        uv1 = glm::ceil((0.5f + glm::vec2(unit(rng), unit(rng)) * 0.5f) * t) / t;
        if (rng() % 4 == 0) uv0.x += 0.3f / t.x;
      }
      if (rng() % 5 == 0) {
        const glm::vec2 c = min + sz * 0.5f, d{sz.y * 0.3f, -sz.x * 0.3f};
        list.AddQuad(tex,
                     {c - sz * 0.5f + d, c + glm::vec2(-sz.x, sz.y) * 0.5f, c + sz * 0.5f - d,
                      c + glm::vec2(sz.x, -sz.y) * 0.5f},
                     uv0, uv1, color, blend);
      } else if (rng() % 4 == 0) {
        list.AddColorRect(min, sz, glm::vec4(glm::vec3(color), 0.5f));
      } else {
        list.AddRect(tex, min, sz, color, uv0, uv1, blend);
      }
    }
    ASSERT_EQ(pair.Compare(list, background), "") << "round " << round;
  }
}

TEST_F(DirectFillTest, UprightQuadsAreOursTheRestStaysSdls) {
  auto tex = Noise(16, 16, 3, false);
  struct Kind {
    const char* name;
    std::function<void(DrawList&)> add;
    int ours;  // quads our filler draws
  };
  const Kind kinds[] = {
      {"unscaled",
       [&](DrawList& l) {
         l.AddRect(tex, {5, 5}, {16, 16}, glm::vec4(1));
       },
       1},
      {"scaled",
       [&](DrawList& l) {
         l.AddRect(tex, {5.5f, 5}, {40, 23}, glm::vec4(1));
       },
       1},
      {"flat",
       [&](DrawList& l) {
         l.AddColorRect({5, 5}, {40, 23}, {1, 0, 0, 0.5f});
       },
       1},
      {"mirrored",
       [&](DrawList& l) {
         l.AddRect(tex, {5, 5}, {16, 16}, glm::vec4(1), {1, 0}, {0, 1});
       },
       0},
      {"rotated",
       [&](DrawList& l) {
         l.AddQuad(tex, {glm::vec2{30, 5}, {5, 10}, {10, 35}, {35, 30}}, {0, 0}, {1, 1}, glm::vec4(1));
       },
       0},
      {"between texels",
       [&](DrawList& l) {
         l.AddRect(tex, {5, 5}, {16, 16}, glm::vec4(1), {0.01f, 0}, {1, 1});
       },
       0},
  };
  for (const Kind& k : kinds) {
    DrawList list;
    k.add(list);
    EXPECT_EQ(pair.Compare(list, background), "") << k.name;
    // (the background's copy is one more of ours)
    EXPECT_EQ(pair.ours->lastFrameStats().directQuads, 1 + k.ours) << k.name;
    EXPECT_EQ(pair.sdl->lastFrameStats().directQuads, 0) << k.name;
    EXPECT_EQ(pair.ours->lastFrameStats().drawCalls, pair.sdl->lastFrameStats().drawCalls) << k.name;
  }
}

TEST_F(DirectFillTest, OnlyTheOffscreenScreenIsDrawnDirectly) {
  // Into a render target SDL draws as before; the pixels agree either way.
  auto tex = Noise(16, 16, 5, false);
  auto target = RenderTarget::Create(40, 30);
  ASSERT_TRUE(target);
  target->Clear({0.2f, 0.3f, 0.4f, 1});
  target->DrawQuad(*tex, {20, 15}, {24, 20}, glm::vec4(1));
  DrawList list;
  list.AddRect(target, {3, 3}, {40, 30}, glm::vec4(1));
  list.AddRect(tex, {50, 10}, {16, 16}, glm::vec4(1));
  EXPECT_EQ(pair.Compare(list, background), "");
}

}  // namespace
