// Rendering costs on the software renderer (what headless runs and the
// screenshot checks use): a frame of many sprites, an erase-mask edit with its
// partial upload, and a paint stroke's brush stamps into a render target.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

std::shared_ptr<Texture> SoftDisc(int size) {
  PixelBuffer px(size, size);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      px.at(x, y) = {255, 255, 255, uint8_t(255 * std::clamp(1.f - d / r, 0.f, 1.f))};
    }
  return Texture::FromPixels(std::move(px));
}

// 2,000 sprites (64 px, 8 pictures) at 1920x1080, off-screen; the argument is
// the percentage of them turned at an angle (drawn as triangles, not copies).
void BM_Frame2000Sprites(benchmark::State& state) {
  const int rotatedPercent = int(state.range(0));
  auto r = Renderer::CreateOffscreen(1920, 1080);
  std::vector<std::shared_ptr<Texture>> pictures;
  for (int i = 0; i < 8; ++i) pictures.push_back(SoftDisc(64 + 8 * i));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ux(0, 1920), uy(0, 1080), ua(0, 6.28f);
  struct S {
    glm::vec2 p;
    float angle;
    int pic;
  };
  std::vector<S> sprites;
  for (int i = 0; i < 2000; ++i)
    sprites.push_back({{ux(rng), uy(rng)}, i % 100 < rotatedPercent ? ua(rng) : 0.f, i % 8});
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    for (const S& s : sprites) {
      glm::vec2 h(32, 32), c(std::cos(s.angle), std::sin(s.angle)), ax = glm::vec2(c.x, c.y) * h.x,
                                                                    ay = glm::vec2(-c.y, c.x) * h.y;
      list.AddQuad(pictures[s.pic], {s.p - ax - ay, s.p - ax + ay, s.p + ax + ay, s.p + ax - ay}, {0, 0}, {1, 1},
                   {1, 0.8f, 0.9f, 1});
    }
    r->Clear({0.2f, 0.3f, 0.4f, 1});
    r->Execute(list);
    r->ReadPixels();  // waits for the frame to be finished, as a screenshot would
  }
  state.counters["drawCalls"] = r->lastFrameStats().drawCalls;
}
BENCHMARK(BM_Frame2000Sprites)->ArgName("rotatedPercent")->Arg(0)->Arg(25)->Unit(benchmark::kMillisecond);

// The same frame without the read-back (what a window frame costs before Present).
void BM_Frame2000SpritesNoReadBack(benchmark::State& state) {
  auto r = Renderer::CreateOffscreen(1920, 1080);
  auto pic = SoftDisc(64);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ux(0, 1920), uy(0, 1080);
  std::vector<glm::vec2> pos;
  for (int i = 0; i < 2000; ++i) pos.push_back({ux(rng), uy(rng)});
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    for (glm::vec2 p : pos) list.AddRect(pic, p, {64, 64}, glm::vec4(1));
    r->Clear({0, 0, 0, 1});
    r->Execute(list);
    SDL_RenderFlush(r->sdl());
  }
}
BENCHMARK(BM_Frame2000SpritesNoReadBack)->Unit(benchmark::kMillisecond);

// One erase disc (radius 50) in a 512x512 mask and the upload of its rectangle.
void BM_EraseDiscPartialUpload(benchmark::State& state) {
  auto r = Renderer::CreateOffscreen(64, 64);
  auto mask = Texture::FromPixels(PixelBuffer(512, 512, {200, 150, 100, 255}));
  mask->Prepare(*r);
  const int radius = 50;
  int step = 0;
  int64_t erased = 0;
  for (auto _ : state) {
    float cx = 60 + (step * 37) % 390, cy = 60 + (step * 53) % 390;
    ++step;
    int x0 = int(cx) - radius, y0 = int(cy) - radius;
    PixelBuffer& px = mask->pixels();
    for (int j = y0; j < y0 + 2 * radius; ++j)
      for (int i = x0; i < x0 + 2 * radius; ++i) {
        float dx = i - cx, dy = j - cy;
        if (dx * dx + dy * dy <= radius * radius && px.InBounds(i, j) && px.at(i, j).a != 0) {
          px.at(i, j).a = 0;
          ++erased;
        }
      }
    mask->MarkChanged({x0, y0, 2 * radius, 2 * radius});
    mask->Apply();
    SDL_RenderFlush(r->sdl());
    if (step % 64 == 0) {  // refill now and then so discs keep finding pixels
      mask->pixels().Fill({200, 150, 100, 255});
      mask->MarkAllChanged();
      mask->Apply();
    }
  }
  benchmark::DoNotOptimize(erased);
  state.counters["uploadPx"] = benchmark::Counter(double(mask->uploadStats().pixels) / state.iterations());
}
BENCHMARK(BM_EraseDiscPartialUpload)->Unit(benchmark::kMicrosecond);

// 34 brush stamps (one curve segment of a paint stroke) into a 1024x1024 target.
// The argument: 0 samples the brush linearly, 1 takes the nearest texel.
void BM_BrushStamps34(benchmark::State& state) {
  auto r = Renderer::CreateOffscreen(64, 64);
  auto target = RenderTarget::Create(1024, 1024);
  target->Clear({1, 1, 1, 0});
  auto brush = SoftDisc(64);
  brush->filter = state.range(0) ? TextureFilter::Nearest : TextureFilter::Linear;
  int seg = 0;
  for (auto _ : state) {
    glm::vec2 a(100 + (seg * 97) % 800, 100 + (seg * 61) % 800);
    ++seg;
    for (int w = 0; w < 34; ++w) {
      float t = w / 50.f;
      target->DrawQuad(*brush, a + glm::vec2(300 * t, 120 * t), glm::vec2(64 * 0.5f), {0.9f, 0.3f, 0.5f, 1});
    }
    SDL_RenderFlush(Renderer::Device()->sdl());
  }
}
BENCHMARK(BM_BrushStamps34)->ArgName("nearest")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same 34 stamps sent as one list (one target switch, one geometry call).
void BM_BrushStamps34Batched(benchmark::State& state) {
  auto r = Renderer::CreateOffscreen(64, 64);
  auto target = RenderTarget::Create(1024, 1024);
  target->Clear({1, 1, 1, 0});
  auto brush = SoftDisc(64);
  DrawList list;
  int seg = 0;
  for (auto _ : state) {
    glm::vec2 a(100 + (seg * 97) % 800, 100 + (seg * 61) % 800);
    ++seg;
    list.Clear();
    for (int w = 0; w < 34; ++w) {
      float t = w / 50.f;
      list.AddRect(brush, a + glm::vec2(300 * t, 120 * t) - 16.f, glm::vec2(32), {0.9f, 0.3f, 0.5f, 1});
    }
    target->Draw(list);
    SDL_RenderFlush(Renderer::Device()->sdl());
  }
}
BENCHMARK(BM_BrushStamps34Batched)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Reading a 1920x1080 frame back (every screenshot pays this).
void BM_ReadBack1080p(benchmark::State& state) {
  auto r = Renderer::CreateOffscreen(1920, 1080);
  r->Clear({0.1f, 0.2f, 0.3f, 1});
  for (auto _ : state) benchmark::DoNotOptimize(r->ReadPixels());
}
BENCHMARK(BM_ReadBack1080p)->Unit(benchmark::kMillisecond);

// 2,000 upright sprites scaled from their picture size and tinted, no read-back.
// The argument: 0 samples linearly, 1 takes the nearest texel.
void BM_Frame2000ScaledTintedNoReadBack(benchmark::State& state) {
  auto r = Renderer::CreateOffscreen(1920, 1080);
  auto pic = SoftDisc(96);
  pic->filter = state.range(0) ? TextureFilter::Nearest : TextureFilter::Linear;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ux(0, 1920), uy(0, 1080);
  std::vector<glm::vec2> pos;
  for (int i = 0; i < 2000; ++i) pos.push_back({ux(rng), uy(rng)});
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    for (glm::vec2 p : pos) list.AddRect(pic, p, {64, 64}, {1, 0.8f, 0.9f, 1});
    r->Clear({0, 0, 0, 1});
    r->Execute(list);
    SDL_RenderFlush(r->sdl());
  }
}
BENCHMARK(BM_Frame2000ScaledTintedNoReadBack)->ArgName("nearest")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
