#pragma once
// SDL's disk driver opened as the game's audio device for one test, writing
// into nothing: its own thread pulls the mix every buffer, at the pace of
// real time, as a sound card would. Tests otherwise run with the dummy driver,
// which the mixer never opens.
#include <SDL.h>

#include <cstdlib>

#include "engine/audio/sound_mixer.h"

namespace testaudio {

class DiskAudioDevice {
 public:
  DiskAudioDevice() {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    opened_ = engine::SoundMixer::Shared().OpenDevice();
  }
  ~DiskAudioDevice() {
    engine::SoundMixer::Shared().CloseDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  DiskAudioDevice(const DiskAudioDevice&) = delete;
  DiskAudioDevice& operator=(const DiskAudioDevice&) = delete;
  bool opened() const { return opened_; }

 private:
  bool opened_ = false;
};

}  // namespace testaudio
