/*
 * Plays sound effects and looping music through a pool of sound sources that grows on demand. A
 * play request takes a free source from the container, which marks it busy at once, and then gives
 * it a clip, volume and loop setting. A routine that runs each frame frees the sources whose clip
 * is missing or has reached its end. Music takes its source from the same pool and keeps a
 * reference to it for later calls. Nothing can play without a container, so OnStart has to run
 * first unless one was supplied.
 */
#include "game/sound/audio_resource_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "game/base/resource_loader.h"
#include "game/sound/sound_loader.h"

namespace kytheon::util {
namespace {

// The loader has to be in place before Load asks for a SoundClip; repeated calls find it installed
// and return early.
engine::SoundClipPtr LoadThroughResourceLoader(const std::string& path) {
  game::EnsureSoundLoader();
  return game::ResourceLoader::Load<engine::SoundClip>(path);
}

void LogNoContainer() { engine::Log::Error("[Exception] Audio source container is null"); }

}  // namespace

// --- AudioSourceData ------------------------------------------------------------

void AudioSourceData::ResetAudioSourceData() {
  // Sources have no output group to clear: every source mixes into the one output.
  if (engine::SoundSource* s = m_audioSource.get()) s->SetClip(nullptr);
  // True means free to hand out, not playing.
  m_isActive = true;
}

void AudioSourceData::UpdateAudioSourceData() {
  engine::SoundSource* s = m_audioSource.get();
  engine::SoundClipPtr clip = s ? s->clip() : nullptr;
  // With a 2 s clip, a time of 0.5 keeps the source busy, while a time of 2.0 fails the strict
  // comparison and frees it. A source without a clip is freed too, so whoever takes one must set
  // its clip before the next pass.
  if (clip && s->time() < clip->length())
    m_isActive = false;
  else
    ResetAudioSourceData();
}

// --- AudioSourceContainer --------------------------------------------------------

void AudioSourceContainer::OnStart() {
  m_corUpdate = StartRoutine(Refresh());
  m_lstAudioSourcePool.clear();
}

engine::Routine AudioSourceContainer::Refresh() {
  for (;;) {
    for (const std::unique_ptr<AudioSourceData>& data : m_lstAudioSourcePool) data->UpdateAudioSourceData();
    co_await engine::NextFrame{};
  }
}

AudioSourceData* AudioSourceContainer::CreateAudioSourceData() {
  auto data = std::make_unique<AudioSourceData>(object()->Add<engine::SoundSource>());
  data->ResetAudioSourceData();
  // The pool holds pointers, so an entry handed out earlier keeps its address when the vector
  // grows.
  m_lstAudioSourcePool.push_back(std::move(data));
  return m_lstAudioSourcePool.back().get();
}

AudioSourceData* AudioSourceContainer::GetActiveAudioSource() {
  if (m_lstAudioSourcePool.empty()) CreateAudioSourceData();
  for (const std::unique_ptr<AudioSourceData>& data : m_lstAudioSourcePool) {
    if (data->IsActive()) {
      // Marked here rather than on the next pass, or two sounds requested in one frame would share
      // a source.
      data->SetDisabled();
      return data.get();
    }
  }
  // Appending waits until the loop is over, since push_back could invalidate its iterators. With
  // three sources all busy, this makes a fourth.
  AudioSourceData* made = CreateAudioSourceData();
  made->SetDisabled();
  return made;
}

// --- AudioResourceManager ----------------------------------------------------------

void AudioResourceManager::OnStart() {
  // Keeps a container supplied in the editor instead of making a second one.
  if (m_audioSourceContainer) return;
  engine::SceneObject* child = engine::SceneObject::Create("AudioSourceContainer", object());
  m_audioSourceContainer = child->Add<AudioSourceContainer>();
}

engine::SoundSource* AudioResourceManager::PlaySound(const std::string& clipPath, float volum) {
  return PlaySound(LoadThroughResourceLoader(clipPath), volum);
}

engine::SoundSource* AudioResourceManager::PlaySound(engine::SoundClipPtr playClip, float volume) {
  AudioSourceContainer* pool = m_audioSourceContainer.get();
  if (!pool) {
    LogNoContainer();
    return nullptr;
  }
  // Checked before a source is taken, so a null clip does not mark one busy.
  if (!playClip) return nullptr;
  engine::SoundSource* s = pool->GetActiveAudioSource()->GetAudioSource();
  if (!s) return nullptr;
  s->SetLoop(false);
  s->SetPlayOnEnable(false);
  s->SetClip(std::move(playClip));
  s->SetVolume(volume);
  s->Play();
  return s;
}

engine::SoundSource* AudioResourceManager::MusicSource() {
  if (engine::SoundSource* s = m_bgmAudioSource.get()) return s;
  AudioSourceContainer* pool = m_audioSourceContainer.get();
  if (!pool) {
    LogNoContainer();
    return nullptr;
  }
  m_bgmAudioSource = pool->GetActiveAudioSource()->GetAudioSource();
  return m_bgmAudioSource.get();
}

void AudioResourceManager::PlayBGM(const std::string& clipPath, float volume) {
  PlayBGM(LoadThroughResourceLoader(clipPath), volume);
}

void AudioResourceManager::PlayBGM(engine::SoundClipPtr playClip, float volume) {
  engine::SoundSource* s = MusicSource();
  if (!s) return;
  s->SetLoop(true);
  s->SetPlayOnEnable(false);
  s->SetClip(std::move(playClip));
  s->SetVolume(volume);
  s->Play();
}

void AudioResourceManager::ResumeBGM() {
  engine::SoundSource* s = m_bgmAudioSource.get();
  // Calling Play on music that is already running could restart it, so that case ends here.
  if (!s || s->isPlaying()) return;
  // A paused track goes on where it was; a stopped one starts again.
  if (s->isPaused())
    s->Resume();
  else
    s->Play();
}

void AudioResourceManager::PauseBGM() {
  if (engine::SoundSource* s = m_bgmAudioSource.get()) s->Pause();
}

void AudioResourceManager::StopBGM() {
  if (engine::SoundSource* s = m_bgmAudioSource.get()) {
    s->SetClip(nullptr);
    s->Stop();
  }
}

}  // namespace kytheon::util

ENGINE_COMPONENT(kytheon::util::AudioSourceContainer) {}

ENGINE_COMPONENT(kytheon::util::AudioResourceManager) {
  type.Field("m_audioSourceContainer", &kytheon::util::AudioResourceManager::m_audioSourceContainer);
}
