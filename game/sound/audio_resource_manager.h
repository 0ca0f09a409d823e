#pragma once
// The app kit's own small sound player, used only by the kit's popups: a pool
// of sound sources handed out one per sound and taken back once their clip has
// played through, and one pooled source kept for music.
//
//   AudioResourceManager::Instance()->PlaySound("_common/sounds/btn", 0.7f);
//
// Clips are loaded through the language-aware resource loader.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/base/component_singleton.h"

namespace kytheon::util {

// One pooled source.
class AudioSourceData {
 public:
  explicit AudioSourceData(engine::SoundSource* source) : m_audioSource(source) {}

  // Takes the clip off and marks the source free.
  void ResetAudioSourceData();
  // Marks the source busy.
  void SetDisabled() { m_isActive = false; }
  // True while the source is free to be handed out.
  bool IsActive() const { return m_isActive; }
  engine::SoundSource* GetAudioSource() const { return m_audioSource.get(); }
  // Busy while its clip has not played through; otherwise reset (free).
  void UpdateAudioSourceData();

  bool m_isActive = true;
  engine::Ref<engine::SoundSource> m_audioSource;
};

// The pool: its sources are components on its own scene object.
class AudioSourceContainer : public engine::Named<AudioSourceContainer> {
 public:
  // A free source, marked busy; one is made when none is free.
  AudioSourceData* GetActiveAudioSource();
  // A new free source appended to the pool.
  AudioSourceData* CreateAudioSourceData();
  const std::vector<std::unique_ptr<AudioSourceData>>& GetAllAudioSoucre() const { return m_lstAudioSourcePool; }

  void OnStart() override;

  engine::RoutineHandle m_corUpdate;
  std::vector<std::unique_ptr<AudioSourceData>> m_lstAudioSourcePool;

 private:
  engine::Routine Refresh();
};

class AudioResourceManager : public ComponentSingleton<AudioResourceManager> {
 public:
  // The pool; may be supplied in the editor, else made when the player starts.
  engine::Ref<AudioSourceContainer> m_audioSourceContainer;
  // The pooled source kept for music; empty until music is first played.
  engine::Ref<engine::SoundSource> m_bgmAudioSource;

  // Loads `clipPath` through the resource loader and plays it once.
  engine::SoundSource* PlaySound(const std::string& clipPath, float volum);
  // Plays a clip once on a free pooled source and returns it; nullptr without
  // a pool ("[Exception] Audio source container is null") or without a clip.
  engine::SoundSource* PlaySound(engine::SoundClipPtr playClip, float volume);
  // Loops music on the pooled music source.
  void PlayBGM(const std::string& clipPath, float volume);
  void PlayBGM(engine::SoundClipPtr playClip, float volume);
  void ResumeBGM();
  void PauseBGM();
  void StopBGM();

  void OnStart() override;

 private:
  engine::SoundSource* MusicSource();
};

}  // namespace kytheon::util
