#include "engine/audio/sound_source.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/scene_object.h"

namespace engine {

SoundSource::SoundSource() { SoundMixer::Shared().Register(&voice_); }

SoundSource::~SoundSource() { SoundMixer::Shared().Unregister(&voice_); }

void SoundSource::SetClip(SoundClipPtr clip) {
  SoundMixer& m = SoundMixer::Shared();
  SoundClipPtr old;  // released outside the lock
  std::lock_guard lock(m.mutex());
  old = std::move(voice_.clip);
  voice_.clip = std::move(clip);
  voice_.playing = voice_.paused = false;
  voice_.cursor = 0;
  voice_.anchor = SoundMixer::GameTime();
}

SoundClipPtr SoundSource::clip() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.clip;
}

void SoundSource::SetVolume(float volume) {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  voice_.volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

float SoundSource::volume() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.volume;
}

void SoundSource::SetPitch(float pitch) {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  m.Settle(voice_, SoundMixer::GameTime());  // the old rate holds up to now
  voice_.pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, 0.f, kMaxPitch);
}

float SoundSource::pitch() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.pitch;
}

void SoundSource::SetLoop(bool loop) {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  m.Settle(voice_, SoundMixer::GameTime());
  voice_.loop = loop;
}

bool SoundSource::loop() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.loop;
}

void SoundSource::Play() {
  SoundMixer& m = SoundMixer::Shared();
  const double now = SoundMixer::GameTime();
  SoundStart start;
  {
    std::lock_guard lock(m.mutex());
    if (!voice_.clip) return;
    m.Settle(voice_, now);
    const double n = double(voice_.clip->frames());
    if (voice_.playing || voice_.paused || voice_.cursor >= n) voice_.cursor = 0;
    voice_.playing = true;
    voice_.paused = false;
    voice_.anchor = now;
    if (m.recording()) {
      start.clip = voice_.clip->name();
      start.path = voice_.clip->path();
      start.volume = voice_.volume;
      start.pitch = voice_.pitch;
      start.loop = voice_.loop;
    }
  }
  if (m.recording()) {
    start.object = object() ? object()->name() : std::string();
    start.time = now;
    m.NoteStart(std::move(start));
  }
}

void SoundSource::Pause() {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  m.Settle(voice_, SoundMixer::GameTime());
  if (voice_.playing) voice_.paused = true;
}

void SoundSource::Resume() {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  if (!voice_.playing || !voice_.paused) return;
  voice_.paused = false;
  voice_.anchor = SoundMixer::GameTime();
}

void SoundSource::Stop() {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  voice_.playing = voice_.paused = false;
  voice_.cursor = 0;
  voice_.anchor = SoundMixer::GameTime();
}

bool SoundSource::isPlaying() const {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  return m.Sounding(voice_, SoundMixer::GameTime());
}

bool SoundSource::isPaused() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.playing && voice_.paused;
}

double SoundSource::time() const {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  return m.PositionOf(voice_, SoundMixer::GameTime()) / kMixRate;
}

void SoundSource::SetTime(double seconds) {
  SoundMixer& m = SoundMixer::Shared();
  const double now = SoundMixer::GameTime();
  std::lock_guard lock(m.mutex());
  if (!voice_.clip) return;
  m.Settle(voice_, now);
  const double n = double(voice_.clip->frames());
  double c = std::isnan(seconds) ? 0.0 : std::max(0.0, seconds) * kMixRate;
  if (voice_.loop && n > 0 && c >= n) c = std::fmod(c, n);
  voice_.cursor = std::min(c, n);
  voice_.anchor = now;
}

void SoundSource::OnEnabled() {
  if (playOnEnable_) Play();
}

void SoundSource::OnDisabled() { Stop(); }

}  // namespace engine
