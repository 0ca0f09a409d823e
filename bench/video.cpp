// Decoding speed of the video player's decoder: one second of 720p pictures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
