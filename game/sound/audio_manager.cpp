/*
 * Plays music, speech and effects through sound sources that are made on demand on one object.
 * Callers give a name, a path helper turns it into a resource path, and LoadClip fetches the clip
 * for the music source, the voice source or a free effect source. A delayed voice request lives in
 * public fields: StartVoiceAfter speaks and arms it, and OnFrame counts idle time, plays the
 * reminder and closes it. Hold cuts across all of this, pausing whatever plays while the app is
 * away and resuming just those sources.
 */
#include "game/sound/audio_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/resources/resources.h"
#include "game/base/current_patient.h"
#include "game/base/wait_helper.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/sound_loader.h"

namespace game {
namespace {

constexpr const char* kReminderChime = "menu tap shining for 3";
// Compared with the clip's own name and not its path, so a "click1" from any folder is kept.
constexpr const char* kKeptByStopAll = "click1";

std::string LanguageCode() {
  return kytheon::util::KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown);
}

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char may hold, hence the cast.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string PatientName() { return CurrentPatient::Name(); }

// Two clip objects count as the same when their non-empty paths agree, so a clip loaded a second
// time still matches the one on a source. Clips without a path match only as the same object, and
// null matches nothing.
bool SameClip(const engine::SoundClipPtr& a, const engine::SoundClipPtr& b) {
  if (!a || !b) return false;
  return a == b || (!a->path().empty() && a->path() == b->path());
}

}  // namespace

// --- Paths ---------------------------------------------------------------------

std::string AudioManager::BgmPath(const std::string& name) { return "Audio/BGM/" + name; }

std::string AudioManager::PatientLinePath(const std::string& name) {
  // Only this folder takes the language code in upper case; LinePath and TitleLinePath use it as
  // it comes.
  return "Audio/Lines/" + Upper(LanguageCode()) + "/" + PatientName() + "Patient/" + name;
}

// Nothing is put between the code and the path, so the caller brings the separator: "/intro" gives
// "Audio/Lines/ko/intro".
std::string AudioManager::LinePath(const std::string& path) { return "Audio/Lines/" + LanguageCode() + path; }

std::string AudioManager::TitleLinePath(const std::string& name) {
  return "Audio/Title/" + LanguageCode() + "_" + name;
}

std::string AudioManager::PatientEffectPath(const std::string& name) {
  return "Audio/Sound effect/" + PatientName() + "Patient/" + name;
}

std::string AudioManager::CommonEffectPath(const std::string& name) { return "Audio/Sound effect/Common/" + name; }

std::string AudioManager::ButtonSoundPath(SoundType type) { return "Sounds/SoundEffect/" + SoundTypeName(type); }

engine::SoundClipPtr AudioManager::LoadClip(const std::string& path) {
  // LoadClip is static and may run before any manager has woken, so it does not rely on OnWake for
  // the loader.
  EnsureSoundLoader();
  return engine::Resources::Load<engine::SoundClip>(path);
}

void AudioManager::OnWake() { EnsureSoundLoader(); }

// --- Sources -------------------------------------------------------------------

engine::SoundSource* AudioManager::BgmSource() {
  if (engine::SoundSource* s = bgmSource.get()) return s;
  engine::SoundSource* s = object()->Add<engine::SoundSource>();
  s->SetLoop(true);
  // Applied only when the source is made; a volume set later by PlayBGM or a fade stays on it from
  // one track to the next.
  s->SetVolume(bgmVolume);
  bgmSource = s;
  return s;
}

engine::SoundSource* AudioManager::VoiceSource() {
  if (engine::SoundSource* s = voiceSource.get()) return s;
  engine::SoundSource* s = object()->Add<engine::SoundSource>();
  s->SetLoop(false);
  s->SetVolume(voiceVolume);
  voiceSource = s;
  return s;
}

// Volume and gain are kept apart: the volume belongs to the one sound, the gain to all effects. A
// sound at volume 0.5 is silent while effectVolume is 0 and is back at 0.5 when it returns to 1.
// The loop flag and pitch of a reused source are left to the caller.
engine::SoundSource* AudioManager::TakeEffectSource(float volume) {
  for (const engine::Ref<engine::SoundSource>& ref : effectSources) {
    engine::SoundSource* s = ref.get();
    if (s && !s->isPlaying()) {
      s->SetVolume(volume);
      s->SetGain(effectVolume);
      return s;
    }
  }
  engine::SoundSource* s = object()->Add<engine::SoundSource>();
  s->SetLoop(false);
  s->SetVolume(volume);
  s->SetGain(effectVolume);
  effectSources.emplace_back(s);
  return s;
}

void AudioManager::SetEffectVolume(float volume) {
  effectVolume = volume;
  ApplyEffectVolume();
}

void AudioManager::ApplyEffectVolume() {
  // Remembering the applied value lets OnFrame skip the loop until someone writes the public
  // field.
  appliedEffectVolume_ = effectVolume;
  for (const engine::Ref<engine::SoundSource>& ref : effectSources)
    if (engine::SoundSource* s = ref.get()) s->SetGain(effectVolume);
}

// --- Pause and focus ----------------------------------------------------------------

void AudioManager::OnAppPause(bool paused) {
  // Pause and focus both feed away_, and Hold runs only when it answers true. Hold then reads
  // held() to tell leaving from returning.
  if (away_.Paused(paused)) Hold();
}

void AudioManager::OnAppFocus(bool focused) {
  if (away_.Focused(focused)) Hold();
}

void AudioManager::Hold() {
  if (held()) {
    // Every source of the game: the pages' voice tracks as well as ours.
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    // Only sources playing at this moment are noted, which is why one the game had paused earlier
    // is not resumed on return.
    for (engine::SoundSource* s : rt->FindAll<engine::SoundSource>())
      if (s->isPlaying()) {
        s->Pause();
        heldSources_.emplace_back(s);
      }
    return;
  }
  for (const engine::Ref<engine::SoundSource>& ref : heldSources_)
    if (engine::SoundSource* s = ref.get()) s->Resume();
  heldSources_.clear();
}

void AudioManager::PlayOnEffectSource(engine::SoundClipPtr clip, bool loop, float volume) {
  engine::SoundSource* s = TakeEffectSource(volume);
  s->SetClip(std::move(clip));
  // The source may be a reused one, so the pitch and loop of its last sound must not carry over.
  s->SetPitch(1.f);
  s->SetLoop(loop);
  s->Play();
}

bool AudioManager::VoicePlaying() const {
  const engine::SoundSource* s = voiceSource.get();
  return s && s->isPlaying();
}

// --- Music -----------------------------------------------------------------------

engine::SoundClipPtr AudioManager::GetBgmClip(const std::string& name) { return LoadClip(BgmPath(name)); }

void AudioManager::PlayBGM(engine::SoundClipPtr bgm) {
  engine::SoundSource* s = BgmSource();
  s->SetClip(std::move(bgm));
  s->Play();
}

void AudioManager::PlayBGM(engine::SoundClipPtr bgm, float volum) {
  // The volume is set first so the track does not start at the old level; it also stays for later
  // tracks.
  BgmSource()->SetVolume(volum);
  PlayBGM(std::move(bgm));
}

void AudioManager::StopBGM() {
  // Reads the field instead of calling BgmSource(), so stopping never creates a source.
  if (engine::SoundSource* s = bgmSource.get()) s->Stop();
}

void AudioManager::PauseBGM() {
  engine::SoundSource* s = bgmSource.get();
  if (!s) return;
  s->Pause();
  // Paused by the game while the app is away: it stays paused on return.
  std::erase_if(heldSources_, [s](const engine::Ref<engine::SoundSource>& ref) { return ref.get() == s; });
}

void AudioManager::ResumeBGM() {
  if (engine::SoundSource* s = bgmSource.get()) s->Resume();
}

void AudioManager::FadeOutBgm() {
  if (!bgmSource) return;
  // The opposite fade must stop first, or the two would add and subtract the same step each frame
  // and neither would arrive.
  StopRoutine(fadeInRoutine_);
  fadeInRoutine_ = {};
  fadeOutRoutine_ = StartRoutine(FadeRoutine(bgmVolumeOnSpeak, true));
}

void AudioManager::FadeInBgm() {
  if (!bgmSource) return;
  StopRoutine(fadeOutRoutine_);
  fadeOutRoutine_ = {};
  fadeInRoutine_ = StartRoutine(FadeRoutine(bgmVolume, false));
}

engine::Routine AudioManager::FadeRoutine(float target, bool down) {
  // The ref is read again on every frame, so the fade ends by itself if the source goes away.
  engine::Ref<engine::SoundSource> source = bgmSource;
  while (engine::SoundSource* s = source.get()) {
    const float v = s->volume();
    // The check comes before the step, so the last step may pass the target a little: from 0.5
    // down to 0.12 takes 24 frames and ends near 0.116.
    if (down ? !(v > target) : !(v < target)) break;
    s->SetVolume(down ? v - kFadeStep : v + kFadeStep);
    co_await engine::NextFrame{};
  }
}

// --- Voices ------------------------------------------------------------------------

void AudioManager::PlayVoice(engine::SoundClipPtr clip) {
  engine::SoundSource* s = VoiceSource();
  s->SetClip(std::move(clip));
  s->Play();
}

void AudioManager::PlayVoice(const std::string& name) { PlayVoice(LoadClip(PatientLinePath(name))); }

void AudioManager::PlayVoice(const std::string& name, float currentTime, float interval) {
  clipName = name;
  intervalTime = interval;
  // A reminder line left from an earlier request would otherwise be spoken in place of this one.
  nextClipName.clear();
  StartRoutine(StartVoiceAfter(currentTime));
}

void AudioManager::PlayVoice(const std::string& name, const std::string& NextClipName, float currentTime,
                             float interval) {
  clipName = name;
  intervalTime = interval;
  nextClipName = NextClipName;
  StartRoutine(StartVoiceAfter(currentTime));
}

// Each request starts its own routine, but all of them read the same fields. With "a" and then "b"
// requested in quick succession, the first routine to wake already speaks "b", and the second
// finds "b" on the source and leaves it playing.
engine::Routine AudioManager::StartVoiceAfter(float delay) {
  co_await WaitHelper::GetWait(delay);
  // The request's fields as they are now: a later request or StopVoice(false)
  // in the meantime decides what is spoken (nothing, for an emptied clipName).
  engine::SoundClipPtr clip = clipName.empty() ? nullptr : LoadClip(PatientLinePath(clipName));
  engine::SoundSource* voice = VoiceSource();
  engine::SoundClipPtr current = voice->clip();
  // The same line already on the source is left alone, playing or not.
  if (!current || current->name() != clipName) {
    voice->SetClip(std::move(clip));
    voice->Play();
  }
  // Arming only sets the count to zero; OnFrame adds nothing to it until the line has fallen
  // silent.
  elapsedTime = 0;
  checkCount = true;
}

void AudioManager::PlayVoiceFromPath(const std::string& path) { PlayVoice(LoadClip(LinePath(path))); }

// The name is taken by value because the routine can outlive the caller's string. The wait follows
// the clip's length and not the source, so with loop set it ends after one pass while the sound
// goes on.
engine::Routine AudioManager::GetVoiceClipAwait(std::string name, bool loop) {
  engine::SoundClipPtr clip = LoadClip(TitleLinePath(name));
  engine::SoundSource* voice = VoiceSource();
  // A missing clip is set as well, so the previous line does not stay on the source.
  voice->SetClip(clip);
  voice->SetLoop(loop);
  voice->Play();
  if (!clip) co_return;
  co_await WaitHelper::GetWait(float(clip->length()));
}

void AudioManager::StopVoice(bool isDelay) {
  if (!isDelay) {
    if (engine::SoundSource* s = voiceSource.get()) s->Stop();
    clipName.clear();
    nextClipName.clear();
    intervalTime = 0;
    elapsedTime = 0;
    checkCount = false;
  }
  // Set in both cases: the next OnFrame that is not held takes the closing branch, and with
  // isDelay true it waits there for the line to end.
  checkStopVoice = true;
}

void AudioManager::OnFrame(float dt) {
  // Placed before the held check so that a change of effect volume reaches the sources even while
  // the app is away.
  if (effectVolume != appliedEffectVolume_) ApplyEffectVolume();
  // Away from the app the voice is held, not silent: nothing closes or counts.
  if (held()) return;
  // Closing: wait until the voice falls silent, then clear the request.
  if (checkStopVoice) {
    checkCount = false;
    if (!VoicePlaying()) {
      if (engine::SoundSource* s = voiceSource.get()) s->Stop();
      checkStopVoice = false;
      intervalTime = 0;
      elapsedTime = 0;
      clipName.clear();
    }
    return;
  }
  if (!checkCount) return;
  // Armed: count the time the child leaves the screen alone after the line.
  engine::Runtime* rt = engine::Runtime::Current();
  if (rt && rt->pointer().anyAction()) {
    // Any touch starts the wait over: with a 3 s interval, a touch after 2.9 s means another full
    // 3 s. This also applies while the line is still being spoken.
    elapsedTime = 0;
    return;
  }
  if (VoicePlaying()) return;
  elapsedTime += dt;
  // The interval must be exceeded, not just reached: at 0.5 s a frame and an interval of 3, the
  // sixth silent frame gives 3.0 and returns, and the seventh goes on to the reminder.
  if (elapsedTime <= intervalTime) return;
  if (!nextClipName.empty()) {
    // PlayVoice takes a reference, so the text is copied before the field is emptied.
    const std::string reminder = nextClipName;
    nextClipName.clear();
    PlayVoice(reminder);
    PlayCommoneEffect(kReminderChime, false);
  } else if (!clipName.empty()) {
    PlayVoice(clipName);
  }
  elapsedTime = 0;
  // Makes the reminder a single one: later frames wait for it to end in the closing branch and
  // then clear the request.
  checkStopVoice = true;
}

// --- Effects ---------------------------------------------------------------------------

void AudioManager::PlayEffect(const std::string& name, bool loop, float volume) {
  PlayOnEffectSource(LoadClip(PatientEffectPath(name)), loop, volume);
  // With the guard empty, the next PlayEffectIfIdle starts its sound even if an earlier one is
  // still playing.
  singleEffectRoutine_ = {};
}

void AudioManager::PlayEffect(const std::string& name, float currentTime, bool loop, float volume) {
  StartRoutine(EffectAfter(currentTime, name, loop, volume, false));
}

void AudioManager::PlayEffect(engine::SoundClipPtr clip, bool loop) { PlayOnEffectSource(std::move(clip), loop, 1.f); }

void AudioManager::PlayEffectIfIdle(const std::string& name, bool loop) {
  // In a contact lasting many frames the first call starts the sound and the following ones return
  // here until it ends. A looping effect keeps the guard until something stops it.
  if (singleEffectRoutine_.running()) return;
  singleEffectRoutine_ = StartRoutine(SingleEffect(name, loop));
}

engine::Routine AudioManager::SingleEffect(std::string name, bool loop) {
  engine::SoundSource* s = TakeEffectSource(1.f);
  s->SetClip(LoadClip(PatientEffectPath(name)));
  s->SetPitch(1.f);
  s->SetLoop(loop);
  s->Play();
  engine::Ref<engine::SoundSource> source = s;
  // Waits on the source and not on the clip's length, so stopping the effect early also frees the
  // guard. A source that is gone counts as finished.
  co_await engine::Until([source] {
    engine::SoundSource* src = source.get();
    return !src || !src->isPlaying();
  });
  // Ending empties the guard: it holds a routine only while that one runs,
  // so this routine never clears a newer single effect's guard.
}

void AudioManager::PlayCommoneEffect(const std::string& name, bool loop) {
  PlayOnEffectSource(LoadClip(CommonEffectPath(name)), loop, 1.f);
}

void AudioManager::PlayCommoneEffect(const std::string& name, float currentTime, bool loop) {
  StartRoutine(EffectAfter(currentTime, name, loop, 1.f, true));
}

// The path is built after the delay, so a patient effect belongs to whoever is the patient then.
// The volume is used only for patient effects; common ones play at 1.
engine::Routine AudioManager::EffectAfter(float delay, std::string name, bool loop, float volume, bool common) {
  co_await WaitHelper::GetWait(delay);
  if (common)
    PlayCommoneEffect(name, loop);
  else
    PlayEffect(name, loop, volume);
}

void AudioManager::StopFirstHolding(const engine::SoundClipPtr& clip) {
  if (!clip) return;
  for (const engine::Ref<engine::SoundSource>& ref : effectSources) {
    engine::SoundSource* s = ref.get();
    if (s && SameClip(s->clip(), clip)) {
      s->Stop();
      // Taking the clip off lets a second call with the same name go on to the next source that
      // holds it.
      s->SetClip(nullptr);
      return;
    }
  }
}

// The clip is loaded only for comparison, and its path includes the current patient, so the effect
// is found only while the patient it was started for is still current.
void AudioManager::StopEffect(const std::string& name) { StopFirstHolding(LoadClip(PatientEffectPath(name))); }

void AudioManager::StopCommonEffect(const std::string& name) { StopFirstHolding(LoadClip(CommonEffectPath(name))); }

void AudioManager::StopAllEffect() {
  for (const engine::Ref<engine::SoundSource>& ref : effectSources) {
    engine::SoundSource* s = ref.get();
    // Sources that are not playing are passed over and keep their clips.
    if (!s || !s->isPlaying()) continue;
    engine::SoundClipPtr clip = s->clip();
    if (clip && clip->name() == kKeptByStopAll) continue;
    s->Stop();
  }
}

engine::SoundClipPtr AudioManager::GetClip(SoundType type) {
  if (auto it = dict.find(type); it != dict.end()) return it->second;
  engine::SoundClipPtr clip = LoadClip(ButtonSoundPath(type));
  // Only a clip that was found is stored, so a missing one is looked up again on the next call.
  if (clip) dict[type] = clip;
  return clip;
}

}  // namespace game
