#pragma once
// SoundSource: the component that plays one clip at a time, with volume,
// pitch and loop, and tells whether it is playing and where it is.
//
//   auto* s = object->Add<engine::SoundSource>();
//   s->SetClip(engine::SoundClip::LoadFile(path));
//   s->Play();
//
// Playing, pausing and stopping:
//   - Play() starts the clip. From a stopped source it starts at the position
//     set with SetTime (0 unless set); on a source that is playing or paused,
//     or that has played to its end, it starts again from the beginning.
//   - Pause() holds the position; isPlaying() is false while paused; Resume()
//     goes on from there. Stop() ends playback and rewinds to 0.
//   - A clip that plays to its end stops by itself and reports its position
//     as its length until it is played, stopped or given a position again.
//   - Pitch scales the playback rate: pitch 2 plays in half the time, an
//     octave up. Volume is clamped to [0, 1], pitch to [0, kMaxPitch].
//   - Giving a source a clip stops it. Disabling the component (or
//     deactivating its object) stops it too; destroying it silences it.
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/component.h"

namespace engine {

class SoundSource : public Named<SoundSource> {
 public:
  static constexpr float kMaxPitch = 8.f;

  SoundSource();
  ~SoundSource() override;

  void SetClip(SoundClipPtr clip);
  SoundClipPtr clip() const;

  void SetVolume(float volume);
  float volume() const;
  void SetPitch(float pitch);
  float pitch() const;
  void SetLoop(bool loop);
  bool loop() const;
  // Plays the clip when the component is enabled (also when it first wakes).
  void SetPlayOnEnable(bool on) { playOnEnable_ = on; }
  bool playOnEnable() const { return playOnEnable_; }

  void Play();
  void Pause();
  void Resume();
  void Stop();

  // True while the clip sounds: started, not paused, not stopped or finished.
  bool isPlaying() const;
  bool isPaused() const;
  // Playback position in seconds of the clip (at normal pitch).
  double time() const;
  // Moves the playback position, clamped to [0, length]; a looping source
  // wraps a position at or past the end. Works playing, paused or stopped.
  void SetTime(double seconds);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  SoundVoice voice_;  // guarded by the mixer's lock
  bool playOnEnable_ = false;
};

}  // namespace engine
