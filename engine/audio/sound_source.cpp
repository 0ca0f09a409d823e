/*
 * Ties playback to the component's state: enabling may start the clip, and disabling stops and
 * rewinds it.
 */
#include "engine/audio/sound_source.h"

#include "engine/core/scene_object.h"

namespace engine {

void SoundSource::OnEnabled() {
  if (playOnEnable()) Play();
}

void SoundSource::OnDisabled() { Stop(); }

std::string SoundSource::RecordedName() const { return object() ? object()->name() : std::string(); }

}  // namespace engine
