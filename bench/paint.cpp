// The treatment kit's pixel work, one finger frame each: a stroke step of an
// erase mask (the moved-to disc, the curve's start, nine inner points and the
// end again: 12 discs of radius 50 on a 1024 x 1024 mask, each uploading its
// changed rectangle) and a curve step of a paint surface (34 brush stamps
// drawn on the device into a 1024 x 1024 render target).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/treatment/paper.h"
#include "game/treatment/scratch.h"

using namespace engine;

namespace {

constexpr int kSize = 1024;

// A runtime and a screen-space canvas at one pixel per canvas unit.
struct Scene {
  Scene() {
    game::ResetSingletonsForTests();
    renderer = Renderer::CreateOffscreen(1280, 1280);
    rt.SetScreenSize(1280, 1280);
    canvasObject = SceneObject::Create("Canvas");
    canvasObject->Add<Canvas>();
    auto* scaler = canvasObject->Add<CanvasScaler>();
    scaler->mode = CanvasScalerMode::ConstantPixelSize;
    canvasObject->Get<Canvas>()->Refresh();
  }
  ~Scene() {
    game::Msg::Cleanup();
    game::ResetSingletonsForTests();
  }
  SceneObject* Box(const char* name, glm::vec2 size) {
    SceneObject* o = SceneObject::Create(name, canvasObject);
    o->rect().SetSizeDelta(size);
    return o;
  }
  std::unique_ptr<Renderer> renderer;
  Runtime rt;
  UiSystem ui{rt};
  SceneObject* canvasObject = nullptr;
};

void BM_ScratchStrokeStep(benchmark::State& state) {
  Scene scene;
  SceneObject* maskObj = scene.Box("Mask", {kSize, kSize});
  auto* raw = maskObj->Add<RawImage>();
  PixelBuffer dirt(kSize, kSize, {150, 110, 40, 255});
  raw->texture = Texture::FromPixels(dirt);
  auto* tip = SceneObject::Create("Tip", scene.canvasObject)->Add<game::Scratch>();
  tip->uiTex = Ref<RawImage>(raw);
  tip->brushSize = 50;
  tip->rate = 101;  // never done: every step erases
  tip->isPlayDragAni = false;
  scene.rt.Step(1.f / 60.f);
  scene.renderer->DrawFrame();  // the mask has a GPU side, so discs upload

  // A serpentine over fresh dirt, 130 pixels a step (ten curve segments);
  // the dirt is laid again, untimed, once the mask is used up.
  const glm::vec2 centre(640, 640);
  PointerEvent e;
  int step = 0, discs = 0;
  auto pointAt = [&](int i) {
    int row = (i / 7) % 9, col = i % 7;
    if (row % 2) col = 6 - col;
    return centre + glm::vec2(-420 + col * 130, -440 + row * 110);
  };
  e.position = pointAt(0);
  tip->PointerDown(e);
  for (auto _ : state) {
    ++step;
    if (step % 63 == 0) {
      state.PauseTiming();
      tip->MyTex->SetPixels(dirt);
      tip->MyTex->Apply();
      state.ResumeTiming();
    }
    e.position = pointAt(step);
    int uploads = tip->MyTex->uploadStats().uploads;
    tip->Drag(e);
    discs += tip->MyTex->uploadStats().uploads - uploads;
  }
  state.counters["uploads/step"] = benchmark::Counter(double(discs) / double(step));
}
BENCHMARK(BM_ScratchStrokeStep)->Unit(benchmark::kMicrosecond);

void BM_PaperCurveStep(benchmark::State& state) {
  Scene scene;
  SceneObject* surface = scene.Box("Tooth", {kSize, kSize});
  surface->Add<RawImage>();
  auto* paper = surface->Add<game::Paper>();
  paper->status = game::PaintStatus::PAINTING;
  // A 64-pixel soft brush, scaled so that the fast strokes below still stamp
  // about 60 pixels wide.
  PixelBuffer brush(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x - 31.5f, y - 31.5f) / 32.f;
      brush.at(x, y) = {255, 255, 255, uint8_t(255 * std::max(0.f, 1.f - d))};
    }
  paper->brushTypeTexture = Texture::FromPixels(std::move(brush));
  paper->brushStartScale = float(state.range(0)) / 8.f;
  scene.rt.Step(1.f / 60.f);
  scene.rt.Step(1.f / 60.f);
  if (!paper->ready()) {
    state.SkipWithError("the surface did not set up");
    return;
  }
  // Round a circle of radius 400 in steps of 250 pixels: every step after
  // the third adds the curve's 34 stamps, none closer than the gap.
  int i = 0;
  auto next = [&] {
    float a = float(i++) * 0.63f;
    return glm::vec3(400 * std::cos(a), 400 * std::sin(a), 0);
  };
  for (int k = 0; k < 3; ++k) paper->StrokeStep(next());
  int64_t before = paper->stampCount();
  int64_t steps = 0;
  for (auto _ : state) {
    paper->StrokeStep(next());
    ++steps;
  }
  state.counters["stamps/step"] = benchmark::Counter(double(paper->stampCount() - before) / double(steps));
}
// The argument is the stamp width in pixels.
BENCHMARK(BM_PaperCurveStep)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
