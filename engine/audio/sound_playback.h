#pragma once
// SoundPlayback: one clip at a time played through the mixer, with volume,
// gain, pitch and loop, telling whether it is playing and where it is. The
// SoundSource component is one; a video player owns one for its sound track.
//
// Playing, pausing and stopping:
//   - Play() starts the clip. From a stopped playback it starts at the
//     position set with SetTime (0 unless set); on one that is playing or
//     paused, or that has played to its end, it starts again from the beginning.
//   - Pause() holds the position; isPlaying() is false while paused; Resume()
//     goes on from there. Stop() ends playback and rewinds to 0.
//   - A clip that plays to its end stops by itself and reports its position
//     as its length until it is played, stopped or given a position again.
//   - Pitch scales the playback rate: pitch 2 plays in half the time, an
//     octave up. Volume and gain are clamped to [0, 1], pitch to [0, kMaxPitch].
//   - What is heard is the clip times volume times gain. The volume is the
//     player's own; the gain belongs to whoever groups players (the sound
//     manager's effect volume), so the two never overwrite each other.
//   - Giving a playback a clip stops it.
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_mixer.h"

namespace engine {

class SoundPlayback {
 public:
  static constexpr float kMaxPitch = 8.f;

  SoundPlayback();
  virtual ~SoundPlayback();
  SoundPlayback(const SoundPlayback&) = delete;
  SoundPlayback& operator=(const SoundPlayback&) = delete;

  void SetClip(SoundClipPtr clip);
  SoundClipPtr clip() const;

  void SetVolume(float volume);
  float volume() const;
  void SetGain(float gain);
  float gain() const;
  void SetPitch(float pitch);
  float pitch() const;
  void SetLoop(bool loop);
  bool loop() const;

  void Play();
  void Pause();
  void Resume();
  void Stop();

  // True while the clip sounds: started, not paused, not stopped or finished.
  bool isPlaying() const;
  bool isPaused() const;
  // Playback position in seconds of the clip (at normal pitch).
  double time() const;
  // Moves the playback position, clamped to [0, length]; a looping playback
  // wraps a position at or past the end. Works playing, paused or stopped.
  void SetTime(double seconds);

 protected:
  // The name recorded with each start (SoundStart::object).
  virtual std::string RecordedName() const { return {}; }

 private:
  // A streamed clip starts decoding where playback now is. Caller holds the mixer's lock.
  void FollowStream();

  SoundVoice voice_;  // guarded by the mixer's lock
};

}  // namespace engine
