// Loading sound clips: 100 generated WAV files (speech-length, mono 22050 Hz,
// as the asset build makes them) decoded and converted to the mix format.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/core/files.h"

namespace {

namespace fs = std::filesystem;

// Builds a 44-byte header and then two bytes per sample. The shifts write the low byte first
// whatever the machine's own byte order.
std::string MonoWav(int rate, const std::vector<int16_t>& samples) {
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
  };
  const uint32_t data = uint32_t(samples.size() * 2);
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. With 11025 samples, data is 22050 and this field 22086.
  u32(s, 36 + data);
  s += "WAVEfmt ";
  u32(s, 16);
  u16(s, 1);
  u16(s, 1);
  u32(s, uint32_t(rate));
  u32(s, uint32_t(rate * 2));
  u16(s, 2);
  u16(s, 16);
  s += "data";
  u32(s, data);
  for (int16_t v : samples) u16(s, uint16_t(v));
  return s;
}

// 100 clips of 0.5 to 2.5 s, like voice lines and effects.
std::vector<std::string> MakeClips(const fs::path& dir) {
  std::vector<std::string> paths;
  for (int i = 0; i < 100; ++i) {
    const double seconds = 0.5 + 0.02 * i;
    std::vector<int16_t> samples(size_t(seconds * 22050));
    // The peak of 8000 fits int16_t, and i % 7 gives seven different pitches.
    for (size_t k = 0; k < samples.size(); ++k) samples[k] = int16_t(8000 * std::sin(0.05 * double(k) * (1 + i % 7)));
    const fs::path p = dir / ("clip " + std::to_string(i) + ".wav");
    engine::WriteFileAtomic(p.string(), MonoWav(22050, samples));
    paths.push_back(p.string());
  }
  return paths;
}

void BM_Load100SoundClips(benchmark::State& state) {
  // The process id keeps runs at the same time out of each other's folder. The clips are written
  // before the timed loop, so making them is not measured.
  const fs::path dir = fs::temp_directory_path() / ("dentist_bench_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::vector<std::string> paths = MakeClips(dir);
  double seconds = 0;
  for (auto _ : state) {
    // Starts again on each pass, so audio_s is the length of one set, about 149 s, however many
    // passes run. A clip that fails to load adds 0 and shows as a lower figure.
    seconds = 0;
    for (const std::string& p : paths) {
      engine::SoundClipPtr clip = engine::SoundClip::LoadFile(p);
      seconds += clip ? clip->length() : 0;
      benchmark::DoNotOptimize(clip);
    }
  }
  state.counters["clips"] = 100;
  state.counters["audio_s"] = seconds;
  state.SetItemsProcessed(int64_t(state.iterations()) * 100);
  fs::remove_all(dir);
}
BENCHMARK(BM_Load100SoundClips)->Unit(benchmark::kMillisecond);

}  // namespace
