#pragma once
// The sound mixer: every sound source of the process registers one voice here.
// Two clocks drive playback:
//   - Output: an open audio device pulls samples through Mix() on the audio
//     thread, and playback advances by what was mixed.
//   - GameTime (headless: no device, SDL_AUDIODRIVER=dummy, or asked for):
//     playback advances with the current runtime's scaled game time, so a
//     source stops after its clip's length exactly as it would on a device,
//     and a looping one wraps.
// Threads: the audio thread only runs Mix(), which reads and advances the
// voices under the lock; everything else (opening and closing the device, the
// clock, the start record) belongs to the main thread. The lock guards the
// voices only; it is taken for short reads and writes and never held while
// game code runs.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace engine {

// Playback state of one source. Owned by its SoundSource; read by the mixer.
// Every field is guarded by the mixer's lock.
struct SoundVoice {
  SoundClipPtr clip;
  double cursor = 0;  // position in frames at `anchor` (GameTime) or now (Output)
  double anchor = 0;  // game time at which `cursor` was taken
  float volume = 1;
  float gain = 1;  // a second factor, kept by whoever groups voices
  float pitch = 1;
  bool loop = false;
  bool playing = false;  // started and neither stopped nor finished
  bool paused = false;
};

enum class PlaybackClock { GameTime, Output };

// One clip that started playing: what a child would hear, and when.
struct SoundStart {
  std::string clip;       // the clip's name
  std::string path;       // where it was loaded from
  std::string object;     // name of the scene object carrying the source
  double time = 0;        // game time of the start
  double outputTime = 0;  // seconds of device output mixed before the start (0 without a device)
  double length = 0;      // the clip's length in seconds
  float volume = 1;
  float pitch = 1;
  bool loop = false;
};

class SoundMixer {
 public:
  // The process's mixer (never destroyed, so sources may unregister late).
  static SoundMixer& Shared();

  // Opens the default audio device and mixes into it, unless headless is
  // wanted (Application::headless(), SDL_AUDIODRIVER=dummy, SetHeadless(true))
  // or no device can be opened. True when a device is playing.
  bool OpenDevice();
  // Closes the device; playback goes on by game time.
  void CloseDevice();
  bool deviceOpen() const { return device_ != 0; }
  // Forces headless playback; OpenDevice then opens nothing.
  void SetHeadless(bool headless) { forceHeadless_ = headless; }

  PlaybackClock clock() const;
  // Switches the clock, keeping every voice where it is. Tests use Output
  // without a device to pull samples through Mix() themselves. While a device
  // is open the clock stays Output (its thread advances the voices).
  void SetClock(PlaybackClock clock);

  // Mixes every playing voice into `out` (interleaved stereo, overwritten),
  // clipped to [-1, 1], and advances the voices by the frames mixed when the
  // clock is Output. The audio device calls this on its own thread.
  void Mix(std::span<float> out);

  // Game time the GameTime clock reads: the current runtime's scaled time.
  static double GameTime();
  // Seconds of sound mixed for the device since it opened: where in the
  // device's output stream the next mixed sample goes.
  double outputTime() const { return double(outputFrames_.load()) / kMixRate; }

  // --- Voices (for SoundSource) --------------------------------------------
  std::mutex& mutex() { return mutex_; }
  void Register(SoundVoice* voice);
  void Unregister(SoundVoice* voice);
  // Brings a voice's cursor up to `now` under the GameTime clock; marks a
  // finished voice as stopped at its end and wraps a looping one. Caller holds the lock.
  void Settle(SoundVoice& voice, double now) const;
  // Position in frames as the voice would report it now. Caller holds the lock.
  double PositionOf(const SoundVoice& voice, double now) const;
  // True while the voice sounds now. Caller holds the lock.
  bool Sounding(const SoundVoice& voice, double now) const;
  size_t voiceCount() const;

  // --- Test hook: what started playing ---------------------------------------
  // While recording, each start of a source is kept (main thread only).
  void RecordStarts(bool on);
  bool recording() const { return recording_; }
  void NoteStart(SoundStart start);
  const std::vector<SoundStart>& starts() const { return starts_; }
  void ClearStarts() { starts_.clear(); }

 private:
  SoundMixer() = default;
  static void DeviceCallback(void* self, unsigned char* stream, int bytes);

  mutable std::mutex mutex_;
  std::vector<SoundVoice*> voices_;
  PlaybackClock clock_ = PlaybackClock::GameTime;
  unsigned device_ = 0;
  std::atomic<uint64_t> outputFrames_{0};
  bool forceHeadless_ = false;
  bool recording_ = false;
  std::vector<SoundStart> starts_;
};

// Records the starts for the lifetime of a test: clears the record and turns
// recording on; turns it off again at the end of the scope.
class SoundStartRecorder {
 public:
  SoundStartRecorder() {
    SoundMixer::Shared().ClearStarts();
    SoundMixer::Shared().RecordStarts(true);
  }
  ~SoundStartRecorder() {
    SoundMixer::Shared().RecordStarts(false);
    SoundMixer::Shared().ClearStarts();
  }
  SoundStartRecorder(const SoundStartRecorder&) = delete;
  SoundStartRecorder& operator=(const SoundStartRecorder&) = delete;
  const std::vector<SoundStart>& starts() const { return SoundMixer::Shared().starts(); }
  // Names of the clips started so far, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const SoundStart& s : starts()) n.push_back(s.clip);
    return n;
  }
  void Clear() { SoundMixer::Shared().ClearStarts(); }
};

}  // namespace engine
