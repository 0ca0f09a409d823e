#pragma once
// AudioManager: everything the child hears — one music track, one spoken line
// at a time, and any number of overlapping effects — found by clip name in
// fixed folders of the built-in resources:
//
//   music            "Audio/BGM/" + name
//   patient line     "Audio/Lines/" + KO|EN + "/" + patient + "Patient/" + name
//   line by path     "Audio/Lines/" + ko|en + path
//   title line       "Audio/Title/" + ko|en + "_" + name
//   patient effect   "Audio/Sound effect/" + patient + "Patient/" + name
//   common effect    "Audio/Sound effect/Common/" + name
//   button sound     "Sounds/SoundEffect/" + SoundType member name
//
// The language code is the game's (KyLanguageManager, "ko" or "en"); the
// patient is the current one (CurrentPatient, set by the hospital data).
//
// Step instructions are spoken through a voice request with a reminder:
//
//   PlayVoice(ElephantSoundNames::Voice_elephant_remove_tartar, 1.f, 3.f);
//
// speaks the line after 1 s; when the child then leaves the screen alone for
// 3 s of silence, the line (or the given reminder line, with a chime) is
// spoken once more, and the request closes. All sources are components on the
// manager's own object, made on first need and kept for the run. A clip that
// is missing leaves its source silent; nothing is reported.
//
// While the app is paused or has lost the focus (a window minimised or left),
// every sound of the game holds where it is, the manager's and the pages'
// own alike, and the reminder does not count; each goes on when the app is
// back. Sounds the game itself had paused stay paused.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_source.h"
#include "engine/core/routine.h"
#include "game/base/app_away.h"
#include "game/base/singleton.h"
#include "game/sound/sound_type.h"

namespace game {

class AudioManager : public Singleton<AudioManager> {
 public:
  // Effect sources in creation order; reused when silent, never removed.
  std::vector<engine::Ref<engine::SoundSource>> effectSources;
  // Made on first use: looping at bgmVolume.
  engine::Ref<engine::SoundSource> bgmSource;
  // Made on first use: not looping, at voiceVolume.
  engine::Ref<engine::SoundSource> voiceSource;
  // The SoundType clips loaded so far.
  std::map<SoundType, engine::SoundClipPtr> dict;
  // 0 while a full-screen ad shows, 1 otherwise (set by the ads manager).
  // Every effect source is heard at its own volume times this (its gain),
  // from the frame after a change on, so effects fall silent behind an ad.
  float effectVolume = 1.f;
  // Volume of a new music source, and the target of the music fade-in.
  float bgmVolume = 0.5f;
  // Floor of the music fade-out (music under speech).
  static constexpr float bgmVolumeOnSpeak = 0.12f;
  static constexpr float voiceVolume = 1.f;
  // Per-frame volume change of the music fades.
  static constexpr float kFadeStep = 0.016f;

  // --- The reminder of the current voice request --------------------------
  // Idle time after the line before the reminder plays.
  float intervalTime = 0;
  // The line of the current request; empty when none.
  std::string clipName;
  // The reminder is over or cancelled: once the voice is silent the request is cleared.
  bool checkStopVoice = false;
  // The reminder line; empty when the reminder repeats clipName.
  std::string nextClipName;
  // Idle time counted so far towards intervalTime.
  float elapsedTime = 0;
  // The reminder is armed and counting.
  bool checkCount = false;

  // --- Music --------------------------------------------------------------
  engine::SoundClipPtr GetBgmClip(const std::string& clipName);
  // Puts the clip on the music source and plays it from the start at the
  // source's current volume.
  void PlayBGM(engine::SoundClipPtr bgm);
  // The same after setting the music volume.
  void PlayBGM(engine::SoundClipPtr bgm, float volum);
  void StopBGM();
  void PauseBGM();
  void ResumeBGM();
  // Lowers the music by kFadeStep per frame down to bgmVolumeOnSpeak,
  // stopping a running fade-in. Nothing without a music source.
  void FadeOutBgm();
  // Raises the music by kFadeStep per frame up to bgmVolume, stopping a
  // running fade-out. Nothing without a music source.
  void FadeInBgm();

  // --- Voices (one source: a new line cuts off the one playing) -----------
  void PlayVoice(engine::SoundClipPtr clip);
  // Loads the current patient's line `clipName` and plays it.
  void PlayVoice(const std::string& clipName);
  // Voice request: after `currentTime` s speaks `clipName`; the reminder repeats it.
  void PlayVoice(const std::string& clipName, float currentTime, float intervalTime);
  // Voice request: after `currentTime` s speaks `clipName`; the reminder
  // speaks `NextClipName` with the "menu tap shining for 3" chime.
  void PlayVoice(const std::string& clipName, const std::string& NextClipName, float currentTime, float intervalTime);
  // Loads "Audio/Lines/" + ko|en + path and plays it.
  void PlayVoiceFromPath(const std::string& path);
  // Plays the title line `clipName` with the loop flag and ends after the
  // clip's length (at once when the clip is missing).
  engine::Routine GetVoiceClipAwait(std::string clipName, bool loop);
  // Ends the voice request. With isDelay false the voice stops at once and
  // the request's fields are cleared; with isDelay true a line still playing
  // may finish. No reminder follows either way.
  void StopVoice(bool isDelay);

  // --- Effects --------------------------------------------------------------
  // The current patient's effect, on a free effect source; also empties the
  // single-effect guard.
  void PlayEffect(const std::string& clipName, bool loop, float volume);
  // The same after `currentTime` s (not cancellable).
  void PlayEffect(const std::string& clipName, float currentTime, bool loop, float volume);
  // A clip of the caller's own at volume 1.
  void PlayEffect(engine::SoundClipPtr clip, bool loop);
  // Plays the patient effect unless the previous one started this way still
  // sounds: called on every frame of a contact, it never stacks.
  void PlayEffectIfIdle(const std::string& clipName, bool loop);
  void PlayCommoneEffect(const std::string& clipName, bool loop);
  void PlayCommoneEffect(const std::string& clipName, float currentTime, bool loop);
  // Stops the first effect source (in creation order) holding the patient
  // effect `clipName` and takes the clip off it.
  void StopEffect(const std::string& clipName);
  // The same for the common effect `clipName`.
  void StopCommonEffect(const std::string& clipName);
  // Stops every playing effect except a "click1".
  void StopAllEffect();
  // The clip of a SoundType, loaded once.
  engine::SoundClipPtr GetClip(SoundType type);

  // --- Paths (for the folders above) ----------------------------------------
  static std::string BgmPath(const std::string& name);
  static std::string PatientLinePath(const std::string& name);
  static std::string LinePath(const std::string& path);
  static std::string TitleLinePath(const std::string& name);
  static std::string PatientEffectPath(const std::string& name);
  static std::string CommonEffectPath(const std::string& name);
  static std::string ButtonSoundPath(SoundType type);
  // A clip by resource path; nullptr when there is none.
  static engine::SoundClipPtr LoadClip(const std::string& path);

  // True while a PlayEffectIfIdle routine holds the guard.
  bool singleEffectBusy() const { return singleEffectRoutine_.running(); }
  // True while the app is paused or out of focus.
  bool held() const { return away_.away(); }
  // Sets `effectVolume` and makes it every effect source's gain at once, so a
  // sound already playing falls silent the moment a full-screen ad covers the
  // game (a plain write of the field is applied on the next frame).
  void SetEffectVolume(float volume);

  void OnWake() override;
  void OnFrame(float dt) override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;

 private:
  engine::SoundSource* BgmSource();
  engine::SoundSource* VoiceSource();
  // A silent effect source at `volume`, made when every one is busy.
  engine::SoundSource* TakeEffectSource(float volume);
  void PlayOnEffectSource(engine::SoundClipPtr clip, bool loop, float volume);
  void StopFirstHolding(const engine::SoundClipPtr& clip);
  bool VoicePlaying() const;
  // The voice request's start step.
  engine::Routine StartVoiceAfter(float delay);
  engine::Routine EffectAfter(float delay, std::string clipName, bool loop, float volume, bool common);
  engine::Routine SingleEffect(std::string clipName, bool loop);
  engine::Routine FadeRoutine(float target, bool down);
  // Gives every effect source the effect volume as its gain.
  void ApplyEffectVolume();
  // Pauses every playing sound when the app has gone away, resumes them when it is back.
  void Hold();

  engine::RoutineHandle fadeInRoutine_;
  engine::RoutineHandle fadeOutRoutine_;
  engine::RoutineHandle singleEffectRoutine_;  // the single-effect guard
  float appliedEffectVolume_ = 1.f;
  AppAway away_;
  std::vector<engine::Ref<engine::SoundSource>> heldSources_;  // paused by Hold
};

// The sound manager, for the one-line calls of the game's components (null
// once the game is quitting, as Instance()).
inline AudioManager* Audio() { return AudioManager::Instance(); }

}  // namespace game
