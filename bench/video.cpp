// Decoding speed of the video player's decoder: one second of 720p pictures;
// and a picture of the game's own 640x360 videos shown full-screen at
// 1920x1080 on one core, as it was (RGBA at the video's size, stretched by
// the draw) and as it is (converted straight to the drawn size in the
// drawing order, drawn 1:1), decoding, conversion, upload and draw included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/video/video_decoder.h"

namespace {

const std::string& Clip720() {
  static std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() / "bench-720p.mp4").string();
    std::string cmd =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc=s=1280x720:r=30:d=3 -c:v libx264 -g 30 "
        "-pix_fmt yuv420p " +
        p;
    if (std::system(cmd.c_str()) != 0) std::abort();
    return p;
  }();
  return path;
}

// Thirty pictures of the clip converted to `output`.
void DecodeOneSecond(benchmark::State& state, const engine::VideoOutput& output, const char* label) {
  engine::VideoDecoder decoder;
  std::string error;
  if (!decoder.Open(Clip720(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  decoder.SetOutput(output);
  engine::VideoFrame frame;
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) decoder.FrameAt(i / 30.0, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetLabel(label);
}

void BM_DecodeOneSecond720p(benchmark::State& state) { DecodeOneSecond(state, {}, "30 pictures, RGBA"); }
BENCHMARK(BM_DecodeOneSecond720p)->Unit(benchmark::kMillisecond);

// The same second converted straight to a full-screen 1920x1080 in the
// drawing targets' pixel order, as a drawn video surface asks for.
void BM_DecodeOneSecond720pTo1080p(benchmark::State& state) {
  DecodeOneSecond(state, {1920, 1080, engine::VideoPixels::Drawing}, "30 pictures, 1920x1080 drawing order");
}
BENCHMARK(BM_DecodeOneSecond720pTo1080p)->Unit(benchmark::kMillisecond);

void ShowFullScreen(benchmark::State& state, bool atDrawnSize) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::VideoDecoder decoder;
  std::string error;
  if (!decoder.Open(DENTIST_GENERATED_DIR "/Videos/brotherFinko_rinse.mp4", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateOffscreen(1920, 1080);
  if (!renderer) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  if (atDrawnSize) decoder.SetOutput({1920, 1080, engine::VideoPixels::Drawing});
  const engine::VideoOutput size = engine::VideoDecoder::Resolve(decoder.output(), decoder.info());
  std::shared_ptr<engine::FrameTexture> frameTexture = engine::FrameTexture::Create(size.width, size.height, false);
  std::shared_ptr<engine::Texture> rgbaTexture = engine::Texture::Create(size.width, size.height, false);
  engine::VideoFrame frame;
  double t = 0;
  for (auto _ : state) {
    decoder.FrameAt(t, frame);
    t = std::fmod(t + 1.0 / 30, std::max(0.1, decoder.info().duration - 0.1));
    std::shared_ptr<engine::Texture> shown;
    if (atDrawnSize) {
      frameTexture->SetFrame(reinterpret_cast<const uint32_t*>(frame.pixels.data()));
      shown = frameTexture;
    } else {
      engine::PixelBuffer px(frame.width, frame.height);
      std::memcpy(px.data(), frame.pixels.data(), frame.pixels.size());
      rgbaTexture->SetPixels(px);
      rgbaTexture->Apply();
      shown = rgbaTexture;
    }
    engine::DrawList list;
    list.AddRect(shown, {0, 0}, {1920, 1080}, glm::vec4(1));
    renderer->Clear({0, 0, 0, 1});
    renderer->Execute(list);
  }
  state.SetLabel(atDrawnSize ? "640x360 converted to 1920x1080, drawn 1:1" : "640x360 RGBA, stretched by the draw");
}
void BM_VideoFullScreenStretched(benchmark::State& state) { ShowFullScreen(state, false); }
void BM_VideoFullScreenAtDrawnSize(benchmark::State& state) { ShowFullScreen(state, true); }
BENCHMARK(BM_VideoFullScreenStretched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoFullScreenAtDrawnSize)->Unit(benchmark::kMillisecond);

}  // namespace
