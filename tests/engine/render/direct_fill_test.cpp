// The off-screen screen's own filler against SDL's software renderer: the same
// lists (upright quads, rotated ones, meshes) drawn both ways must give the
// same pixels, bit for bit.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// Both sides are odd, so the middle of the screen falls inside a pixel and not between two.
constexpr int kW = 97, kH = 61;

// Texels of every kind: alpha 0, 255 and between, colours all over.
std::shared_ptr<Texture> Noise(int w, int h, uint32_t seed, bool opaque) {
  // mt19937 gives the same sequence for a seed on every platform, so a failing case can be
  // repeated.
  std::mt19937 rng(seed);
  PixelBuffer px(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // One random number supplies the whole texel; its low two bits choose the kind of alpha. For
      // 0x8A4C2E36 they are 2, so alpha is the top byte 0x8A, with red 0x2E, green 0x4C and blue
      // 0xE3. A clear texel keeps its random colour, which shows up a blend that wrongly lets it
      // through.
      const unsigned v = rng(), pick = v % 4;
      const uint8_t a = opaque ? 255 : pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(v >> 24);
      px.at(x, y) = {uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 4), a};
    }
  return Texture::FromPixels(std::move(px));
}

// Two off-screen renderers of equal size, alike but for direct filling, which is switched off on
// one so that SDL draws everything there.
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
      // Replace copies the background's alpha as well, so blending starts from varied alpha
      // values. This quad is counted in the frame's statistics, which the tests allow for.
      under.AddRect(background, {0, 0}, {kW, kH}, glm::vec4(1), {0, 0}, {1, 1}, BlendMode::Replace);
      r->Execute(under);
      r->Execute(list);
    }
    // Both screens are read back only after both have drawn, and then compared channel by channel
    // with no tolerance.
    const PixelBuffer a = ours->ReadPixels(), b = sdl->ReadPixels();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!(a.at(x, y) == b.at(x, y))) {
          std::ostringstream o;
          const Rgba8 p = a.at(x, y), q = b.at(x, y);
          // The casts make the channels print as numbers; a uint8_t would go out as a character.
          o << "pixel " << x << "," << y << ": ours " << int(p.r) << "," << int(p.g) << "," << int(p.b) << ","
            << int(p.a) << " sdl " << int(q.r) << "," << int(q.g) << "," << int(q.b) << "," << int(q.a);
          return o.str();
        }
    return "";
  }
};

// One upright quad to draw both ways. The clip is given by its corners and turned into origin and
// size when it is pushed.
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
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both renderers
    // without checking them.
    ASSERT_TRUE(pair.ours && pair.sdl);
    background = Noise(kW, kH, 7, false);
  }
  Pair pair;
  std::shared_ptr<Texture> background;
};

TEST_F(DirectFillTest, TableOfQuadsMatchesSdlExactly) {
  using B = BlendMode;
  using F = TextureFilter;
  // tint changes colour only, faded alpha only, and both does the two together, so each kind of
  // modulation is also tried alone.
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
      {"part, between texels, tinted", {9, 9}, {40, 30}, {32, 24}, both, B::Alpha, F::Nearest, false, {0.31f, 0.13f}, {0.77f, 0.52f}},
      {"part, between texels, same size", {9, 9}, {16, 12}, {32, 24}, white, B::Alpha, F::Linear, false, {0.27f, 0.52f}, {0.77f, 0.99f}},
      {"part, between texels, off-screen", {-9, 9}, {60, 30}, {32, 24}, white, B::Alpha, F::Linear, false, {0.27f, 0.52f}, {0.77f, 0.99f}},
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
      // The logical size stays set once given, so the pass without it has to run first.
      if (logical) pair.ours->SetLogicalSize(kW, kH), pair.sdl->SetLogicalSize(kW, kH);
      std::shared_ptr<Texture> tex;
      // With a zero texSize the texture stays null, and a null texture draws the plain colour.
      if (c.texSize.x > 0) {
        tex = Noise(int(c.texSize.x), int(c.texSize.y), 11, c.opaque);
        tex->filter = c.filter;
      }
      DrawList list;
      // Corners become origin and size: 15, 9, 30, 25 turns into a clip at (15, 9), 15 wide and 16
      // high. An all-zero clip pushes none.
      if (c.clip != glm::vec4(0)) list.PushClipRect({c.clip.x, c.clip.y}, {c.clip.z - c.clip.x, c.clip.w - c.clip.y});
      list.AddRect(tex, c.min, c.size, c.color, c.uvMin, c.uvMax, c.blend);
      EXPECT_EQ(pair.Compare(list, background), "") << c.name << (logical ? " (logical size)" : "");
      // At least one, not two: some cases, such as the mirrored quad, are left to SDL, while the
      // background counts in each.
      EXPECT_GE(pair.ours->lastFrameStats().directQuads, 1) << "the background's copy is ours too";
    }
}

TEST_F(DirectFillTest, RandomListsMatchSdlExactly) {
  // Many quads per list (merged into one command when they share a texture),
  // among rotated ones and meshes that stay on SDL's path.
  std::mt19937 rng(2024);
  // Positions run from beyond the left and bottom edges almost to the right one, so quads are
  // often cut by the screen or miss it.
  std::uniform_real_distribution<float> pos(-20, 90), size(0.5f, 60), unit(0, 1);
  const BlendMode blends[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::Multiply, BlendMode::Replace};
  for (int round = 0; round < 200; ++round) {
    auto tex = Noise(1 + int(rng() % 40), 1 + int(rng() % 40), rng(), rng() % 3 == 0);
    tex->filter = rng() % 2 ? TextureFilter::Linear : TextureFilter::Nearest;
    // Two rounds in three take Alpha outright and the rest pick among all four, so Alpha comes up
    // about 3/4 of the time and each other mode about 1/12.
    const BlendMode blend = rng() % 3 ? BlendMode::Alpha : blends[rng() % 4];
    DrawList list;
    // The clip is never popped, so it holds for all six quads of the list.
    if (rng() % 4 == 0) list.PushClipRect({pos(rng), pos(rng)}, {size(rng), size(rng)});
    for (int q = 0; q < 6; ++q) {
      glm::vec2 min{pos(rng), pos(rng)};
      // About half the quads start on whole pixels and the rest between them, as the two cases
      // sample and round differently.
      if (rng() % 2) min = glm::floor(min);
      // One quad in three keeps the texture's own size, so unscaled copies turn up often among the
      // scaled ones.
      const glm::vec2 sz = rng() % 3 ? glm::vec2(size(rng), size(rng)) : glm::vec2(tex->size());
      const glm::vec4 color = rng() % 2 ? glm::vec4(1) : glm::vec4(unit(rng), unit(rng), unit(rng), unit(rng));
      glm::vec2 uv0{0, 0}, uv1{1, 1};
      // A part of the picture, mostly on whole texels (as atlas sprites are).
      if (rng() % 3 == 0) {
        const glm::vec2 t(tex->size());
        // Rounding outwards to whole texels: with 32 texels, 0.7 gives floor(11.2) = 11, so uv0 is
        // 11/32, and 0.4 below gives ceil(22.4) = 23, so uv1 is 23/32. The first stays under one
        // half and the second at or above it, so the part is never empty at this point.
        uv0 = glm::floor(glm::vec2(unit(rng), unit(rng)) * t * 0.5f) / t;
        uv1 = glm::ceil((0.5f + glm::vec2(unit(rng), unit(rng)) * 0.5f) * t) / t;
        // These nudges, 0.3 of a texel here and up to 0.8 below, move the part off whole texels.
        // On a picture one texel wide they can even swap its two ends.
        if (rng() % 4 == 0) uv0.x += 0.3f / t.x;
        if (rng() % 4 == 0) uv1 -= unit(rng) * 0.8f / t;
      }
      if (rng() % 5 == 0) {
        // Two opposite corners move by d in opposite directions, which skews the upright box. A 20
        // x 10 quad has d = (3, -6), so its lower left corner goes from (-10, -5) to (-7, -11)
        // around the centre and the upper right mirrors it.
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
    // Stops at the first list that differs; with the fixed seed the round number is enough to find
    // it again.
    ASSERT_EQ(pair.Compare(list, background), "") << "round " << round;
  }
}

// One triangle to draw both ways, with the filler expected to take it. A negative otherColor means
// that all three corners share color.
struct TriangleCase {
  const char* name;
  glm::vec2 p[3];
  glm::vec2 uv[3];
  glm::vec2 texSize;  // 0: flat colour
  glm::vec4 color;
  BlendMode blend = BlendMode::Alpha;
  glm::vec4 clip{0};         // x0, y0, x1, y1; all 0: none
  bool ours = true;          // our filler draws it (else SDL does)
  glm::vec4 otherColor{-1};  // >= 0: the colour of the last corner
};

TEST_F(DirectFillTest, TableOfTrianglesMatchesSdlExactly) {
  using B = BlendMode;
  const glm::vec4 white{1}, tint{0.8f, 0.4f, 0.15f, 1}, faded{1, 1, 1, 0.45f}, both{0.3f, 0.9f, 0.6f, 0.7f};
  const glm::vec2 t{32, 24}, flat{0, 0};
  // Three corners that follow neither axis, so both texture coordinates change along each row and
  // each column of the screen.
  const glm::vec2 uvs[3] = {{0, 0}, {1, 0.2f}, {0.3f, 1}};
  // clang-format off
  const TriangleCase cases[] = {
      {"whole pixels", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"sub-pixel corners", {{10.7f, 7.2f}, {60.4f, 12.9f}, {25.5f, 50.5f}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"other winding", {{10.7f, 7.2f}, {25.5f, 50.5f}, {60.4f, 12.9f}}, {uvs[0], uvs[2], uvs[1]}, t, white},
      {"flat top edge", {{5, 10}, {70, 10}, {30, 55}}, {{0, 0}, {1, 0}, {0.5f, 1}}, t, white},
      {"flat bottom edge", {{5, 50}, {70, 50}, {30, 3}}, {{0, 0}, {1, 0}, {0.5f, 1}}, t, white},
      {"upright right angle", {{5, 5}, {45, 5}, {5, 45}}, {{0, 0}, {1, 0}, {0, 1}}, t, white},
      {"uv to the far edges", {{3, 3}, {90, 3}, {3, 58}}, {{0, 0}, {1, 0}, {0, 1}}, {16, 16}, white},
      {"uv on one texel column", {{3, 3}, {60, 20}, {13, 58}}, {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.4f}}, t, white},
      {"uv all on the far edge", {{3, 3}, {60, 20}, {13, 58}}, {{1, 0}, {1, 1}, {1, 0.4f}}, t, white, B::Alpha, glm::vec4(0), false},
      {"uv past the picture", {{3, 3}, {60, 20}, {13, 58}}, {{-0.2f, 0}, {1, 1}, {0.5f, 0.4f}}, t, white, B::Alpha, glm::vec4(0), false},
      {"magnified", {{0, 0}, {96, 4}, {40, 60}}, {{0.2f, 0.2f}, {0.4f, 0.25f}, {0.3f, 0.4f}}, t, white},
      {"minified", {{20, 20}, {31, 22}, {24, 30}}, {{0, 0}, {1, 0.1f}, {0.4f, 1}}, {64, 64}, white},
      {"tinted", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, tint},
      {"faded", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, faded},
      {"tinted and faded", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, both},
      {"additive", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, both, B::Additive},
      {"multiply", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, tint, B::Multiply},
      {"replace", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, both, B::Replace},
      {"thin sliver", {{5, 5}, {90, 5.6f}, {90, 7}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"needle", {{40, 1}, {41, 59}, {40.5f, 59}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"corners in one pixel", {{40.1f, 20.1f}, {40.9f, 20.3f}, {40.5f, 20.8f}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"degenerate: a line", {{5, 5}, {50, 30}, {95, 55}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"degenerate: one point", {{20, 20}, {20, 20}, {20, 20}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"off the left and top", {{-30.5f, -10}, {60, 20}, {10, 58}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"off every side", {{-50, -40}, {200, 10}, {30, 150}}, {uvs[0], uvs[1], uvs[2]}, t, tint},
      {"wholly off-screen", {{-50, -40}, {-10, -30}, {-30, -5}}, {uvs[0], uvs[1], uvs[2]}, t, white},
      {"corner far away", {{10, 10}, {60, 20}, {9000, 40}}, {uvs[0], uvs[1], uvs[2]}, t, white, B::Alpha, glm::vec4(0), false},
      {"clipped", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, white, B::Alpha, {20.4f, 9, 50, 30.6f}},
      {"clipped, tinted", {{-10, 7}, {80, 12}, {25, 70}}, {uvs[0], uvs[1], uvs[2]}, t, both, B::Alpha, {5, 20, 30, 60}},
      {"clipped away", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, white, B::Alpha, {70, 50, 90, 60}},
      {"flat", {{10.7f, 7.2f}, {60.4f, 12.9f}, {25.5f, 50.5f}}, {}, flat, {0.2f, 0.6f, 0.9f, 0.55f}},
      {"flat opaque", {{10, 7}, {60, 12}, {25, 50}}, {}, flat, {0.2f, 0.6f, 0.9f, 1}},
      {"flat clear", {{10, 7}, {60, 12}, {25, 50}}, {}, flat, {0.2f, 0.6f, 0.9f, 0}},
      {"flat additive", {{10, 7}, {60, 12}, {25, 50}}, {}, flat, {0.2f, 0.6f, 0.9f, 0.55f}, B::Additive},
      {"flat multiply", {{10, 7}, {60, 12}, {25, 50}}, {}, flat, {0.2f, 0.6f, 0.9f, 0.55f}, B::Multiply},
      {"flat replace", {{10, 7}, {60, 12}, {25, 50}}, {}, flat, {0.2f, 0.6f, 0.9f, 0.55f}, B::Replace},
      {"flat, clipped", {{-10, 7}, {80, 12}, {25, 70}}, {}, flat, {0.5f, 0.5f, 0.1f, 0.3f}, B::Alpha, {5, 20, 30, 60}},
      {"corner colours differ", {{10, 7}, {60, 12}, {25, 50}}, {uvs[0], uvs[1], uvs[2]}, t, white, B::Alpha, glm::vec4(0), false, {1, 0, 0, 0.5f}},
  };
  // clang-format on
  for (const TriangleCase& c : cases) {
    std::shared_ptr<Texture> tex;
    if (c.texSize.x > 0) tex = Noise(int(c.texSize.x), int(c.texSize.y), 13, false);
    Vertex v[3];
    for (int i = 0; i < 3; ++i) v[i] = {c.p[i], c.color, c.uv[i]};
    // Only the last corner changes, which is enough to need a colour blended across the triangle,
    // a case expected to go to SDL.
    if (c.otherColor.x >= 0) v[2].color = c.otherColor;
    const uint32_t idx[3] = {0, 1, 2};
    DrawList list;
    if (c.clip != glm::vec4(0)) list.PushClipRect({c.clip.x, c.clip.y}, {c.clip.z - c.clip.x, c.clip.w - c.clip.y});
    list.AddTriangles(tex, v, 3, idx, 3, c.blend);
    EXPECT_EQ(pair.Compare(list, background), "") << c.name;
    // The pixels alone can't tell who drew, as SDL on both sides would agree too. The count is of
    // triangles taken, not of pixels lit, so degenerate, clipped away and off-screen ones still
    // count as 1.
    EXPECT_EQ(pair.ours->lastFrameStats().directTriangles, c.ours ? 1 : 0) << c.name;
    EXPECT_EQ(pair.sdl->lastFrameStats().directTriangles, 0) << c.name;
  }
}

// A grid of `n` x `n` cells over `min`..`min + size`, inner corners moved at
// random (a deformed mesh, as a character's parts are).
void AddGridMesh(DrawList& list, std::mt19937& rng, const std::shared_ptr<Texture>& tex, glm::vec2 min, glm::vec2 size,
                 int n, glm::vec4 color, BlendMode blend) {
  // In parts of a cell: two neighbouring corners can close in on each other by at most 0.4, so
  // they never meet.
  std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);  // never folds a cell
  std::vector<Vertex> v;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) {
      glm::vec2 f{float(x) / float(n), float(y) / float(n)};
      glm::vec2 p = min + f * size;
      // Only inner corners move, which keeps the outline an exact rectangle; the test for gaps
      // depends on that. The texture coordinate f stays on the even grid, so the picture is
      // stretched with the mesh.
      if (x > 0 && x < n && y > 0 && y < n) p += glm::vec2(jitter(rng), jitter(rng)) * size / float(n);
      v.push_back({p, color, f});
    }
  std::vector<uint32_t> idx;
  // A grid of n cells has n + 1 corners in a row.
  const uint32_t row = uint32_t(n + 1);
  for (uint32_t y = 0; y < uint32_t(n); ++y)
    for (uint32_t x = 0; x < uint32_t(n); ++x) {
      // The cell's corners are a and b on its lower side, c and d above them. With n = 2, cell (1,
      // 0) has a = 1, b = 2, c = 4 and d = 5.
      const uint32_t a = y * row + x, b = a + 1, c = a + row, d = c + 1;
      // The diagonal changes direction from cell to cell like a chessboard, so shared edges of
      // both slopes occur. Cell (1, 0) above gives the triangles 1, 2, 5 and 1, 5, 4.
      if ((x + y) % 2)
        idx.insert(idx.end(), {a, b, d, a, d, c});
      else
        idx.insert(idx.end(), {a, b, c, b, d, c});
    }
  list.AddTriangles(tex, v.data(), v.size(), idx.data(), idx.size(), blend);
}

TEST_F(DirectFillTest, SharedEdgesOfAMeshAreDrawnOnce) {
  // A faint additive colour over black: every pixel of the mesh's inside is
  // lit exactly once, neither missed between two triangles nor lit twice on
  // their shared edge.
  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    pair.ours->Clear({0, 0, 0, 1});
    DrawList list;
    // The start shifts by fractions of a pixel from round to round: round 7 begins at (3.6, 4.45).
    // Even the largest shift ends at 92.7 by 57.15, inside the screen, so the screen's edge never
    // cuts the mesh.
    const glm::vec2 min{3.f + float(round % 5) * 0.3f, 4.f + float(round % 3) * 0.45f}, size{88.5f, 52.25f};
    // Red 10 of 255 is added for each hit, so a pixel drawn twice would read 20. The grid goes
    // from 2 to 7 cells a side.
    AddGridMesh(list, rng, nullptr, min, size, 2 + round % 6, {10 / 255.f, 0, 0, 1}, BlendMode::Additive);
    pair.ours->Execute(list);
    EXPECT_GT(pair.ours->lastFrameStats().directTriangles, 0);
    const PixelBuffer px = pair.ours->ReadPixels();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int red = px.at(x, y).r;
        ASSERT_TRUE(red == 0 || red == 10) << "pixel " << x << "," << y << " lit " << red / 10 << " times";
        // Well inside the outline the whole picture is covered.
        const glm::vec2 c{float(x) + 0.5f, float(y) + 0.5f};
        // The band within one pixel of the outline is left out, because there a pixel's centre may
        // rightly fall outside the mesh.
        if (c.x > min.x + 1 && c.x < min.x + size.x - 1 && c.y > min.y + 1 && c.y < min.y + size.y - 1)
          ASSERT_EQ(red, 10) << "gap at " << x << "," << y;
      }
  }
}

TEST_F(DirectFillTest, RandomMeshesMatchSdlExactly) {
  // Deformed grids and loose triangles of every kind, in lists with quads.
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> pos(-30, 110), unit(0, 1);
  const BlendMode blends[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::Multiply, BlendMode::Replace};
  // Sums the triangles our filler took over all rounds, to be checked at the end.
  int ours = 0;
  for (int round = 0; round < 150; ++round) {
    auto tex = Noise(1 + int(rng() % 48), 1 + int(rng() % 48), rng(), rng() % 4 == 0);
    tex->filter = rng() % 2 ? TextureFilter::Linear : TextureFilter::Nearest;
    const BlendMode blend = rng() % 3 ? BlendMode::Alpha : blends[rng() % 4];
    const glm::vec4 color = rng() % 2 ? glm::vec4(1) : glm::vec4(unit(rng), unit(rng), unit(rng), unit(rng));
    DrawList list;
    if (rng() % 4 == 0) list.PushClipRect({pos(rng), pos(rng)}, {unit(rng) * 80, unit(rng) * 60});
    // About one round in five draws the mesh without a picture, in plain colour.
    const std::shared_ptr<Texture> picture = rng() % 5 ? tex : nullptr;
    if (rng() % 2) {
      const glm::vec2 min{pos(rng) * 0.5f, pos(rng) * 0.4f};
      // Between 1 and 7 cells a side; with 1 there are no inner corners, so the mesh is an
      // undistorted rectangle.
      AddGridMesh(list, rng, picture, min, {10 + unit(rng) * 80, 10 + unit(rng) * 60}, 1 + int(rng() % 7), color,
                  blend);
    } else {
      std::vector<Vertex> v;
      std::vector<uint32_t> idx;
      for (int i = 0; i < 12; ++i) {
        glm::vec2 p{pos(rng), pos(rng) * 0.7f};
        if (rng() % 3 == 0) p = glm::floor(p);
        v.push_back({p, color, {unit(rng), unit(rng)}});
      }
      // 24 random picks among 12 corners make 8 triangles that overlap, wind either way and
      // sometimes use a corner twice, which leaves them without area.
      for (int i = 0; i < 24; ++i) idx.push_back(uint32_t(rng() % v.size()));
      list.AddTriangles(picture, v.data(), v.size(), idx.data(), idx.size(), blend);
    }
    // A quad after the mesh checks that the two kinds of drawing keep their order within a list.
    // Its size can be close to nothing.
    list.AddRect(tex, {pos(rng), pos(rng)}, {unit(rng) * 40, unit(rng) * 40}, glm::vec4(1));
    ASSERT_EQ(pair.Compare(list, background), "") << "round " << round;
    ours += pair.ours->lastFrameStats().directTriangles;
  }
  // Guards against a pass in which SDL drew both sides: 150 rounds need more than 1000 triangles,
  // about 7 each.
  EXPECT_GT(ours, 1000) << "the triangles were ours";
}

TEST_F(DirectFillTest, UprightQuadsAndTrianglesAreOursTheRestStaysSdls) {
  auto tex = Noise(16, 16, 3, false);
  // A way of drawing and how much of it our filler should take. Where both counts are 0, SDL draws
  // it or nothing is left to draw.
  struct Kind {
    const char* name;
    std::function<void(DrawList&)> add;
    int ours;           // quads our filler draws
    int triangles = 0;  // single triangles it draws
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
         // Swapped u coordinates mirror the picture, and such a quad is counted neither as a quad
         // of ours nor as triangles.
         l.AddRect(tex, {5, 5}, {16, 16}, glm::vec4(1), {1, 0}, {0, 1});
       },
       0},
      {"rotated",
       [&](DrawList& l) {
         // A square turned off the axes can't be filled as an upright quad, so it counts as two
         // triangles instead.
         l.AddQuad(tex, {glm::vec2{30, 5}, {5, 10}, {10, 35}, {35, 30}}, {0, 0}, {1, 1}, glm::vec4(1));
       },
       0, 2},
      {"between texels",
       [&](DrawList& l) {
         // 0.01 of 16 texels starts the part 0.16 into the first texel, and the filler must still
         // take it as one quad.
         l.AddRect(tex, {5, 5}, {16, 16}, glm::vec4(1), {0.01f, 0}, {1, 1});
       },
       1},
      {"between texels, cut to nothing",
       [&](DrawList& l) {
         // On 16 texels this part runs from 8.16 to 8.48, inside a single texel, and no quad is
         // counted for it.
         l.AddRect(tex, {5, 5}, {16, 16}, glm::vec4(1), {0.51f, 0}, {0.53f, 1});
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
    EXPECT_EQ(pair.ours->lastFrameStats().directTriangles, k.triangles) << k.name;
    // Direct filling may change who draws but not how many draw calls are reported.
    EXPECT_EQ(pair.ours->lastFrameStats().drawCalls, pair.sdl->lastFrameStats().drawCalls) << k.name;
  }
}

TEST_F(DirectFillTest, OnlyTheOffscreenScreenIsDrawnDirectly) {
  // Into a render target SDL draws as before; the pixels agree either way.
  auto tex = Noise(16, 16, 5, false);
  auto target = RenderTarget::Create(40, 30);
  ASSERT_TRUE(target);
  // The target is filled once, before either renderer draws, so both show the same contents and a
  // difference can only come from drawing the target or the quad beside it.
  target->Clear({0.2f, 0.3f, 0.4f, 1});
  target->DrawQuad(*tex, {20, 15}, {24, 20}, glm::vec4(1));
  DrawList list;
  list.AddRect(target, {3, 3}, {40, 30}, glm::vec4(1));
  list.AddRect(tex, {50, 10}, {16, 16}, glm::vec4(1));
  EXPECT_EQ(pair.Compare(list, background), "");
}

}  // namespace
