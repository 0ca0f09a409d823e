#pragma once
// SoundSource: the component that plays one clip at a time, with volume,
// pitch and loop, and tells whether it is playing and where it is (the
// rules are SoundPlayback's).
//
//   auto* s = object->Add<engine::SoundSource>();
//   s->SetClip(engine::SoundClip::LoadFile(path));
//   s->Play();
//
// Disabling the component (or deactivating its object) stops it;
// destroying it silences it.
#include <string>

#include "engine/audio/sound_playback.h"
#include "engine/core/component.h"

namespace engine {

class SoundSource : public Named<SoundSource>, public SoundPlayback {
 public:
  // Plays the clip when the component is enabled (also when it first wakes).
  void SetPlayOnEnable(bool on) { playOnEnable_ = on; }
  bool playOnEnable() const { return playOnEnable_; }

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  std::string RecordedName() const override;

 private:
  bool playOnEnable_ = false;
};

}  // namespace engine
