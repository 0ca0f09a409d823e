#include "engine/audio/sound_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/sound_stream.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// Voices closer than this to their end count as finished: game time arrives in
// float steps, and a frame that lands on the length must already be silent.
constexpr double kEndSlack = 1e-3;  // frames

bool DummyDriverWanted() {
  const char* d = std::getenv("SDL_AUDIODRIVER");
  return d && std::strcmp(d, "dummy") == 0;
}

// Adds one voice into `out` and advances its cursor, reading frame i's
// channel ch through at(i, ch). Caller holds the lock.
template <class Sample>
void MixFrames(SoundVoice& v, float* out, size_t frames, size_t n, const Sample& at) {
  const double step = v.pitch;
  const float vol = v.volume * v.gain;
  double c = v.cursor;
  for (size_t i = 0; i < frames; ++i) {
    if (c >= double(n) - kEndSlack) {
      if (!v.loop) {
        v.playing = false;
        c = double(n);
        break;
      }
      c = std::fmod(c, double(n));
    }
    const size_t a = size_t(c);
    const size_t b = a + 1 < n ? a + 1 : (v.loop ? 0 : a);
    const float f = float(c - double(a));
    const float l = at(a, 0) + (at(b, 0) - at(a, 0)) * f;
    const float r = at(a, 1) + (at(b, 1) - at(a, 1)) * f;
    out[2 * i] += vol * l;
    out[2 * i + 1] += vol * r;
    c += step;
  }
  if (v.playing && v.loop && c >= double(n)) c = std::fmod(c, double(n));
  v.cursor = c;
}

void MixVoice(SoundVoice& v, float* out, size_t frames) {
  const SoundClip& clip = *v.clip;
  SoundStream* stream = clip.stream();
  if (!stream) {
    const float* s = clip.samples().data();
    MixFrames(v, out, frames, clip.frames(), [s](size_t i, int ch) { return s[2 * i + ch]; });
    return;
  }
  // A streamed clip: the frames this block reads are copied out of the
  // stream first (silence where it has not decoded them yet).
  thread_local std::vector<float> window;
  const size_t first = size_t(std::max(0.0, v.cursor));
  const size_t span = size_t(std::ceil(double(frames) * v.pitch)) + 2;
  window.resize(span * kMixChannels);
  stream->Read(first, span, window.data());
  const float* w = window.data();
  MixFrames(v, out, frames, clip.frames(), [w, first, span](size_t i, int ch) {
    return i >= first && i - first < span ? w[2 * (i - first) + ch] : 0.f;
  });
}

}  // namespace

SoundMixer& SoundMixer::Shared() {
  static SoundMixer* mixer = new SoundMixer();  // outlives every source
  return *mixer;
}

double SoundMixer::GameTime() {
  Runtime* r = Runtime::Current();
  return r ? r->time().time : 0.0;
}

PlaybackClock SoundMixer::clock() const { return clock_; }

void SoundMixer::SetClock(PlaybackClock clock) {
  // An open device owns the clock: under game time its thread would read the
  // frame's time while the main thread moves it.
  if (device_ && clock != PlaybackClock::Output) return;
  std::lock_guard lock(mutex_);
  if (clock == clock_) return;
  const double now = GameTime();
  // Leaving GameTime: fix every cursor at the present. Entering it: the
  // present becomes every voice's anchor.
  if (clock_ == PlaybackClock::GameTime)
    for (SoundVoice* v : voices_) Settle(*v, now);
  for (SoundVoice* v : voices_) v->anchor = now;
  clock_ = clock;
}

void SoundMixer::Register(SoundVoice* voice) {
  std::lock_guard lock(mutex_);
  voices_.push_back(voice);
}

void SoundMixer::Unregister(SoundVoice* voice) {
  std::lock_guard lock(mutex_);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

size_t SoundMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

double SoundMixer::PositionOf(const SoundVoice& v, double now) const {
  if (!v.clip) return 0;
  const double n = double(v.clip->frames());
  double c = v.cursor;
  if (clock_ == PlaybackClock::GameTime && v.playing && !v.paused)
    c += std::max(0.0, now - v.anchor) * kMixRate * v.pitch;
  if (v.loop) {
    if (n <= 0) return 0;
    return c >= n - kEndSlack ? std::fmod(c, n) : c;
  }
  return c >= n - kEndSlack ? n : c;
}

bool SoundMixer::Sounding(const SoundVoice& v, double now) const {
  if (!v.playing || v.paused || !v.clip) return false;
  if (v.loop) return v.clip->frames() > 0;
  return PositionOf(v, now) < double(v.clip->frames());
}

void SoundMixer::Settle(SoundVoice& v, double now) const {
  if (!v.clip) {
    v.playing = v.paused = false;
    v.cursor = 0;
    v.anchor = now;
    return;
  }
  const bool finished = v.playing && !v.paused && !Sounding(v, now);
  v.cursor = PositionOf(v, now);
  v.anchor = now;
  if (finished) v.playing = false;
}

void SoundMixer::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.f);
  const size_t frames = out.size() / kMixChannels;
  {
    std::lock_guard lock(mutex_);
    const bool advance = clock_ == PlaybackClock::Output;
    for (SoundVoice* v : voices_) {
      if (!v->playing || v->paused || !v->clip || v->clip->frames() == 0) continue;
      if (advance) {
        MixVoice(*v, out.data(), frames);
      } else {
        // Under game time the mix only renders what is heard now; the clock,
        // not the mix, moves the voice.
        SoundVoice copy = *v;
        copy.cursor = PositionOf(*v, GameTime());
        MixVoice(copy, out.data(), frames);
      }
    }
  }
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
}

void SoundMixer::DeviceCallback(void* self, unsigned char* stream, int bytes) {
  auto* mixer = static_cast<SoundMixer*>(self);
  const size_t samples = size_t(bytes) / sizeof(float);
  mixer->Mix(std::span<float>(reinterpret_cast<float*>(stream), samples));
  mixer->outputFrames_ += samples / kMixChannels;
}

bool SoundMixer::OpenDevice() {
  if (device_) return true;
  if (forceHeadless_ || Application::headless() || DummyDriverWanted()) return false;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio: ") + SDL_GetError() + "; sounds play silently");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  want.samples = 1024;
  want.callback = &SoundMixer::DeviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Log::Warning(std::string("No audio device: ") + SDL_GetError() + "; sounds play silently");
    return false;
  }
  SetClock(PlaybackClock::Output);
  device_ = id;
  outputFrames_ = 0;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void SoundMixer::CloseDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to return
  device_ = 0;
  SetClock(PlaybackClock::GameTime);
}

void SoundMixer::RecordStarts(bool on) { recording_ = on; }

void SoundMixer::NoteStart(SoundStart start) {
  if (recording_) starts_.push_back(std::move(start));
}

}  // namespace engine
