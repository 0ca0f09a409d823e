/*
 * Every call here edits or reads one voice under the mixer's lock, because the audio thread may be
 * advancing the same fields. The voice holds a cursor and the game time at which it was taken, so
 * a change that depends on where playback is first settles the cursor up to now and only then
 * alters the state. Starting and seeking also point a streamed clip's decoder at the new position.
 */
#include "engine/audio/sound_playback.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/sound_stream.h"

namespace engine {
namespace {

float Unit(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

}  // namespace

SoundPlayback::SoundPlayback() { SoundMixer::Shared().Register(&voice_); }

SoundPlayback::~SoundPlayback() { SoundMixer::Shared().Unregister(&voice_); }

void SoundPlayback::SetClip(SoundClipPtr clip) {
  SoundMixer& m = SoundMixer::Shared();
  // Declared before the lock guard, so it is destroyed after it: a clip whose last reference goes
  // here is not freed while the audio thread waits.
  SoundClipPtr old;  // released outside the lock
  std::lock_guard lock(m.mutex());
  old = std::move(voice_.clip);
  voice_.clip = std::move(clip);
  voice_.playing = voice_.paused = false;
  voice_.cursor = 0;
  voice_.anchor = SoundMixer::GameTime();
}

SoundClipPtr SoundPlayback::clip() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.clip;
}

void SoundPlayback::SetVolume(float volume) {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  voice_.volume = Unit(volume);
}

float SoundPlayback::volume() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.volume;
}

void SoundPlayback::SetGain(float gain) {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  voice_.gain = Unit(gain);
}

float SoundPlayback::gain() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.gain;
}

void SoundPlayback::SetPitch(float pitch) {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  m.Settle(voice_, SoundMixer::GameTime());  // the old rate holds up to now
  voice_.pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, 0.f, kMaxPitch);
}

float SoundPlayback::pitch() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.pitch;
}

void SoundPlayback::SetLoop(bool loop) {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  // Settling with the old flag marks a clip that has already run out as finished, so turning
  // looping on afterwards does not wrap it back into play.
  m.Settle(voice_, SoundMixer::GameTime());
  voice_.loop = loop;
}

bool SoundPlayback::loop() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.loop;
}

void SoundPlayback::Play() {
  SoundMixer& m = SoundMixer::Shared();
  const double now = SoundMixer::GameTime();
  SoundStart start;
  {
    std::lock_guard lock(m.mutex());
    if (!voice_.clip) return;
    m.Settle(voice_, now);
    const double n = double(voice_.clip->frames());
    // A stopped voice keeps the position it was given: with 1000 frames and the cursor at 400 it
    // starts at 400. One that is playing, paused or at 1000 starts at 0.
    if (voice_.playing || voice_.paused || voice_.cursor >= n) voice_.cursor = 0;
    voice_.playing = true;
    voice_.paused = false;
    voice_.anchor = now;
    FollowStream();
    if (m.recording()) {
      start.clip = voice_.clip->name();
      start.path = voice_.clip->path();
      start.volume = voice_.volume;
      start.pitch = voice_.pitch;
      start.loop = voice_.loop;
      start.length = voice_.clip->length();
    }
  }
  // Recorded after the lock is released, because RecordedName() is virtual and may run game code.
  if (m.recording()) {
    start.object = RecordedName();
    start.time = now;
    start.outputTime = m.outputTime();
    m.NoteStart(std::move(start));
  }
}

void SoundPlayback::Pause() {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  m.Settle(voice_, SoundMixer::GameTime());
  // The playing flag stays set during a pause; a clip that settling found finished is not paused.
  if (voice_.playing) voice_.paused = true;
}

void SoundPlayback::Resume() {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  if (!voice_.playing || !voice_.paused) return;
  voice_.paused = false;
  // A fresh anchor leaves the pause out: paused at game time 5 and resumed at 9, the position does
  // not jump by 4 seconds.
  voice_.anchor = SoundMixer::GameTime();
}

void SoundPlayback::Stop() {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  voice_.playing = voice_.paused = false;
  voice_.cursor = 0;
  voice_.anchor = SoundMixer::GameTime();
}

bool SoundPlayback::isPlaying() const {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  return m.Sounding(voice_, SoundMixer::GameTime());
}

bool SoundPlayback::isPaused() const {
  std::lock_guard lock(SoundMixer::Shared().mutex());
  return voice_.playing && voice_.paused;
}

double SoundPlayback::time() const {
  SoundMixer& m = SoundMixer::Shared();
  std::lock_guard lock(m.mutex());
  return m.PositionOf(voice_, SoundMixer::GameTime()) / kMixRate;
}

void SoundPlayback::SetTime(double seconds) {
  SoundMixer& m = SoundMixer::Shared();
  const double now = SoundMixer::GameTime();
  std::lock_guard lock(m.mutex());
  if (!voice_.clip) return;
  m.Settle(voice_, now);
  const double n = double(voice_.clip->frames());
  double c = std::isnan(seconds) ? 0.0 : std::max(0.0, seconds) * kMixRate;
  // With 1000 frames, position 2300 becomes 300 when looping and is held at 1000 otherwise.
  if (voice_.loop && n > 0 && c >= n) c = std::fmod(c, n);
  voice_.cursor = std::min(c, n);
  voice_.anchor = now;
  FollowStream();
}

void SoundPlayback::FollowStream() {
  // The stream locks its own mutex inside the mixer's lock; its worker never takes the mixer's
  // lock, so the two cannot block each other.
  if (SoundStream* stream = voice_.clip ? voice_.clip->stream() : nullptr) stream->Want(size_t(voice_.cursor));
}

}  // namespace engine
