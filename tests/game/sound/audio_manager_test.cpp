// Effects, music and the folders clips are found in.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/scene_object.h"
#include "game/patients/elephant/elephant_sound_names.h"
#include "game/patients/hippo/hippo_sound_names.h"
#include "game/patients/momFinko/mom_finko_sound_names.h"
#include "game/sound/sound_names.h"
#include "sound_fixture.h"

namespace sound_test {
namespace {

using engine::SystemLanguage;
using game::SoundType;

// Peak level of what the mixer would send to the speakers now.
float HeardPeak() {
  std::vector<float> out(2 * 256);
  engine::SoundMixer::Shared().Mix(out);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  return peak;
}

// Gives the effect tests clips of known length in seconds. Three are put among the patient's
// effects and touch among the common ones, so a lookup in the wrong group finds nothing.
class EffectTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    PutEffect("squirt", 0.5);
    PutEffect("drilling", 0.4);
    PutEffect("apply gel", 0.5);
    PutCommon("touch", 0.3);
  }
  std::string ClipOn(size_t source) const {
    engine::SoundClipPtr c = audio->effectSources.at(source)->clip();
    return c ? c->name() : "(none)";
  }
};

TEST_F(EffectTest, EffectsSoundingTogetherTakeTheirOwnSourcesAndSilentOnesAreReused) {
  audio->PlayEffect("squirt", false, 1.f);
  audio->PlayEffect("apply gel", false, 0.6f);
  ASSERT_EQ(audio->effectSources.size(), 2u);
  EXPECT_TRUE(audio->effectSources[0]->isPlaying());
  EXPECT_TRUE(audio->effectSources[1]->isPlaying());
  EXPECT_FLOAT_EQ(audio->effectSources[1]->volume(), 0.6f);
  // One second outlasts both 0.5 s clips, so both sources are silent and touch takes the first of
  // them instead of adding a third.
  Run(1);
  audio->PlayCommoneEffect("touch", false);
  EXPECT_EQ(audio->effectSources.size(), 2u);
  EXPECT_EQ(ClipOn(0), "touch");
  EXPECT_FLOAT_EQ(audio->effectSources[0]->volume(), 1.f);
  EXPECT_EQ(Started(), (std::vector<std::string>{"squirt", "apply gel", "touch"}));
}

TEST_F(EffectTest, StopEffectStopsOnlyTheFirstSourceHoldingTheClip) {
  audio->PlayEffect("squirt", true, 1.f);
  audio->PlayEffect("squirt", true, 1.f);
  audio->PlayCommoneEffect("touch", true);
  // Two sources hold squirt. The first stop halts source 0 and takes its clip off, so the second
  // stop further down no longer matches it and reaches source 1.
  audio->StopEffect("squirt");
  EXPECT_FALSE(audio->effectSources[0]->isPlaying());
  EXPECT_EQ(ClipOn(0), "(none)") << "the clip is taken off";
  EXPECT_TRUE(audio->effectSources[1]->isPlaying());
  audio->StopCommonEffect("touch");
  EXPECT_FALSE(audio->effectSources[2]->isPlaying());
  audio->StopEffect("squirt");
  EXPECT_FALSE(audio->effectSources[1]->isPlaying());
}

TEST_F(EffectTest, ASingleEffectCalledEveryFrameNeverStacks) {
  for (int i = 0; i < 60; ++i) {
    // The first call starts the clip and the guard turns the other 59 away while it loops, so the
    // number of frames does not matter.
    audio->PlayEffectIfIdle("drilling", true);
    frames.Frame();
  }
  EXPECT_EQ(Starts("drilling"), 1);
  EXPECT_EQ(audio->effectSources.size(), 1u);

  audio->StopEffect("drilling");
  frames.Frame();  // the guard's routine sees the source fall silent
  audio->PlayEffectIfIdle("drilling", true);
  EXPECT_EQ(Starts("drilling"), 2) << "stopped: the next call starts it again";

  // Any plain PlayEffect empties the guard, so the next call plays one more.
  audio->PlayEffect("squirt", false, 1.f);
  EXPECT_FALSE(audio->singleEffectBusy());
  // The second drilling still loops here; with the guard emptied it is not noticed, and a third
  // one starts over it.
  audio->PlayEffectIfIdle("drilling", true);
  EXPECT_EQ(Starts("drilling"), 3);
}

TEST_F(EffectTest, ANonLoopingSingleEffectMayPlayAgainOnceItHasEnded) {
  // Sixty frames make one second. The 0.4 s clip can start near 0, 0.4 and 0.8 s; a fourth start
  // would fall at about 1.2 s. The 0.04 s of slack below leaves the guard a frame or two to see
  // that the clip has ended.
  for (int i = 0; i < 60; ++i) {
    audio->PlayEffectIfIdle("drilling", false);
    frames.Frame();
  }
  ASSERT_EQ(Starts("drilling"), 3) << "0.4 s each within 1 s";
  EXPECT_NEAR(StartOf("drilling", 1) - StartOf("drilling", 0), 0.4, 0.04);
}

TEST_F(EffectTest, StopAllEffectSparesTheClickSound) {
  Put("Sounds/SoundEffect/click1", 0.5);
  audio->PlayEffect(audio->GetClip(SoundType::click1), false);
  audio->PlayEffect("squirt", true, 1.f);
  audio->PlayCommoneEffect("touch", true);
  // No frame passes before the checks, so click1 cannot have ended by itself, and the two loops
  // can only have been stopped by this call.
  audio->StopAllEffect();
  EXPECT_TRUE(audio->effectSources[0]->isPlaying());
  EXPECT_FALSE(audio->effectSources[1]->isPlaying());
  EXPECT_FALSE(audio->effectSources[2]->isPlaying());
}

TEST_F(EffectTest, DelayedEffectsPlayWhenTheirDelayHasPassed) {
  // The second argument is the delay and the last the volume. squirt is asked for first but waits
  // 0.5 s against 0.25 s for touch, so the recorder lists touch at index 0 and squirt at index 1.
  audio->PlayEffect("squirt", 0.5f, false, 0.7f);
  audio->PlayCommoneEffect("touch", 0.25f, true);
  Run(1);
  ASSERT_EQ(Started(), (std::vector<std::string>{"touch", "squirt"}));
  EXPECT_NEAR(StartOf("touch"), 0.25, 0.02);
  EXPECT_NEAR(StartOf("squirt"), 0.5, 0.02);
  EXPECT_FLOAT_EQ(rec.starts()[1].volume, 0.7f);
  EXPECT_TRUE(rec.starts()[0].loop);
}

TEST_F(EffectTest, ButtonSoundsAreLoadedOnceAndKept) {
  Put("Sounds/SoundEffect/click_xray", 0.2);
  engine::SoundClipPtr first = audio->GetClip(SoundType::click_xray);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "click_xray");
  // With the file deleted and the resource cache emptied, only the manager's own dict can still
  // give the clip.
  fs::remove(root / "Sounds/SoundEffect/click_xray.wav");
  engine::Resources::ClearCache();
  EXPECT_EQ(audio->GetClip(SoundType::click_xray), first) << "served from the manager's cache";
  EXPECT_EQ(audio->dict.size(), 1u);
  EXPECT_EQ(audio->GetClip(SoundType::cant_touch), nullptr);
}

TEST_F(EffectTest, MissingClipsStaySilentAndMatchNothing) {
  audio->PlayEffect("squirt", true, 1.f);
  audio->PlayEffect("no such effect", false, 1.f);
  audio->PlayVoice("no such line");
  // A stop by a name with no clip must leave the looping squirt alone. The common lookup also
  // fails for squirt, since that name exists only among the patient's effects.
  audio->StopEffect("no such effect");
  audio->StopCommonEffect("squirt");  // no common copy of it
  EXPECT_TRUE(audio->effectSources[0]->isPlaying());
  EXPECT_EQ(Started(), std::vector<std::string>{"squirt"});
  for (const engine::LogLine& l : engine::Log::Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

TEST_F(EffectTest, TheEffectVolumeSilencesEffectsBehindAnAdAndBringsThemBack) {
  Put("Audio/BGM/main bgm", 2);
  audio->PlayBGM(audio->GetBgmClip("main bgm"));
  audio->PlayEffect("squirt", true, 0.8f);
  frames.Frame();
  const float both = HeardPeak();
  ASSERT_GT(both, 0.f);

  audio->effectVolume = 0;  // as the ads manager sets it while an ad shows
  frames.Frame();
  const float musicOnly = HeardPeak();
  EXPECT_LT(musicOnly, both) << "the playing effect falls silent";
  EXPECT_GT(musicOnly, 0.f) << "the music is not an effect";
  // No frame runs between this start and the next check, so the silence must already hold as the
  // effect starts. The clip lasts 0.5 s and still sounds when the effect volume returns, which is
  // why the last peak is above the first.
  audio->PlayEffect("apply gel", false, 1.f);
  EXPECT_FLOAT_EQ(HeardPeak(), musicOnly) << "an effect started behind the ad is silent too";
  EXPECT_FLOAT_EQ(audio->effectSources[0]->volume(), 0.8f) << "each source keeps its own volume";
  EXPECT_TRUE(audio->effectSources[0]->isPlaying()) << "silenced, not stopped";

  audio->effectVolume = 1;
  frames.Frame();
  EXPECT_GT(HeardPeak(), both) << "both effects are heard again, over the music";
}

// --- Away from the app ------------------------------------------------------------

TEST_F(EffectTest, AwayFromTheAppEverySoundHoldsAndGoesOnWhereItWas) {
  Put("Audio/BGM/main bgm", 4);
  PutLine("elephant_remove tartar", 3);
  audio->PlayBGM(audio->GetBgmClip("main bgm"));
  audio->PlayVoice(audio->LoadClip(audio->PatientLinePath("elephant_remove tartar")));
  audio->PlayEffect("squirt", true, 1.f);
  audio->PlayEffect("apply gel", false, 1.f);
  // This source lives outside the audio manager, so it shows that leaving the app also holds
  // sounds the manager did not start.
  auto* pageVoice = engine::SceneObject::Create("page")->Add<engine::SoundSource>();  // a page's own track
  pageVoice->SetClip(audio->LoadClip(audio->PatientEffectPath("squirt")));
  pageVoice->SetLoop(true);
  pageVoice->Play();
  Run(0.25);
  audio->effectSources[1]->Pause();  // paused by the game before the app went away
  // The four sources that sound when the app leaves; effect source 1 is left out because it is
  // paused already and must stay so.
  std::vector<engine::SoundSource*> sources = {audio->bgmSource.get(), audio->voiceSource.get(),
                                               audio->effectSources[0].get(), pageVoice};
  std::vector<double> at;
  // The positions are read once and serve all three ways of leaving, since no frame runs between a
  // return and the next departure.
  for (engine::SoundSource* s : sources) at.push_back(s->time());

  struct Away {
    const char* what;
    std::function<void()> leave, back;
  };
  const Away ways[] = {
      {"focus lost", [&] { rt.NotifyFocus(false); }, [&] { rt.NotifyFocus(true); }},
      {"minimised", [&] { rt.NotifyPause(true); }, [&] { rt.NotifyPause(false); }},
      {"minimised, then the focus lost and found before the window is back",
       [&] {
         // Focus comes back while the app is still minimised. That must not end the hold, which
         // lasts until the pause is over as well.
         rt.NotifyPause(true);
         rt.NotifyFocus(false);
         rt.NotifyFocus(true);
       },
       [&] { rt.NotifyPause(false); }},
  };
  for (const Away& w : ways) {
    w.leave();
    EXPECT_TRUE(audio->held()) << w.what;
    Run(1);
    EXPECT_EQ(HeardPeak(), 0.f) << w.what << ": nothing is heard";
    for (size_t i = 0; i < sources.size(); ++i) {
      EXPECT_FALSE(sources[i]->isPlaying()) << w.what << ", source " << i;
      EXPECT_NEAR(sources[i]->time(), at[i], 1e-6) << w.what << ", source " << i;
    }
    w.back();
    EXPECT_FALSE(audio->held()) << w.what;
    for (size_t i = 0; i < sources.size(); ++i) EXPECT_TRUE(sources[i]->isPlaying()) << w.what << ", source " << i;
    EXPECT_TRUE(audio->effectSources[1]->isPaused()) << w.what << ": what the game paused stays paused";
    EXPECT_GT(HeardPeak(), 0.f) << w.what;
  }
}

// --- Music ------------------------------------------------------------------------

class MusicTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Put("Audio/BGM/main bgm", 2);
    Put("Audio/BGM/treatment bgm", 2);
  }
  // Usable only after the first PlayBGM, which makes the source; before that bgmSource is empty.
  engine::SoundSource& music() { return *audio->bgmSource; }
};

TEST_F(MusicTest, MusicLoopsAndKeepsTheVolumeTheTreatmentRoomSet) {
  // Called without a volume, PlayBGM starts a new music source at 0.5 and later leaves the volume
  // as it is, so main bgm comes back at the 0.25 given for treatment bgm.
  audio->PlayBGM(audio->GetBgmClip("main bgm"));
  ASSERT_TRUE(audio->bgmSource);
  EXPECT_FLOAT_EQ(music().volume(), 0.5f);
  EXPECT_TRUE(music().loop());
  Run(3);
  EXPECT_TRUE(music().isPlaying()) << "looping";
  audio->PlayBGM(audio->GetBgmClip("treatment bgm"), 0.25f);
  EXPECT_FLOAT_EQ(music().volume(), 0.25f);
  audio->PlayBGM(audio->GetBgmClip("main bgm"));  // back on the main page
  EXPECT_FLOAT_EQ(music().volume(), 0.25f);
  EXPECT_EQ(Started(), (std::vector<std::string>{"main bgm", "treatment bgm", "main bgm"}));
  EXPECT_EQ(music().time(), 0.0) << "from the start";
}

TEST_F(MusicTest, PauseAndResumeGoOnWhereTheMusicWas) {
  audio->PauseBGM();
  audio->ResumeBGM();
  audio->StopBGM();
  EXPECT_FALSE(audio->bgmSource) << "nothing to pause, resume or stop before music plays";
  audio->PlayBGM(audio->GetBgmClip("main bgm"));
  Run(0.5);
  audio->PauseBGM();
  // The second spent paused must not count: the music resumes at 0.5 s, not 1.5 s.
  Run(1);
  EXPECT_FALSE(music().isPlaying());
  audio->ResumeBGM();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_NEAR(music().time(), 0.5, 0.02);
  audio->StopBGM();
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(MusicTest, FadesDuckTheMusicUnderSpeechAndBringItBack) {
  audio->FadeOutBgm();
  EXPECT_FALSE(audio->bgmSource) << "no music source, no fade";

  audio->PlayBGM(audio->GetBgmClip("main bgm"));
  audio->FadeOutBgm();
  EXPECT_NEAR(music().volume(), 0.5f - 0.016f, 1e-5) << "one step at once";
  frames.Frame();
  EXPECT_NEAR(music().volume(), 0.5f - 2 * 0.016f, 1e-5) << "one step per frame";
  // From 0.5 down to 0.12 at 0.016 a step takes 24 steps, 23.75 rounded up, and ends at 0.116.
  // That is under the floor by less than one step, as the two checks ask, and 24 frames fit well
  // within the second.
  Run(1);
  const float ducked = music().volume();
  EXPECT_LE(ducked, 0.12f);
  EXPECT_GT(ducked, 0.12f - 0.016f) << "stops at the floor";

  audio->FadeInBgm();
  // The way up may pass 0.5 by less than one step, because the fade stops at the first value that
  // reaches it.
  Run(1);
  EXPECT_GE(music().volume(), 0.5f);
  EXPECT_LT(music().volume(), 0.5f + 0.016f);

  // A fade-in stops a fade-out under way.
  audio->FadeOutBgm();
  // About six frames leave the fade-out midway, near 0.4. If it went on beside the fade-in, the
  // two steps would cancel out and the volume would not get back to 0.5.
  Run(0.1);
  audio->FadeInBgm();
  Run(1);
  EXPECT_GE(music().volume(), 0.5f);
}

// --- Folders --------------------------------------------------------------------

TEST_F(SoundTest, ClipsComeFromTheFoldersOfTheLanguageAndThePatient) {
  struct Case {
    const char* what;
    SystemLanguage language;
    const char* patient;
    std::string file;  // without ".wav"
    std::function<void(game::AudioManager&)> play;
  };
  // Each row gives a language, a patient, the one file that should play and the call. Patient
  // lines use KO and EN in capitals while the line by path uses lower-case ko, which matters where
  // file names are case-sensitive.
  const Case cases[] = {
      {"korean patient line", SystemLanguage::Korean, "hippo", "Audio/Lines/KO/hippoPatient/hippo_let's remove",
       [](auto& a) { a.PlayVoice(game::HippoSoundNames::Voice_hippo_remove); }},
      {"english patient line", SystemLanguage::English, "hippo", "Audio/Lines/EN/hippoPatient/hippo_let's remove",
       [](auto& a) { a.PlayVoice(game::HippoSoundNames::Voice_hippo_remove); }},
      {"other languages speak english", SystemLanguage::Japanese, "momFinko",
       "Audio/Lines/EN/momFinkoPatient/mommyfinko_water out",
       [](auto& a) { a.PlayVoice(game::MomFinkoSoundNames::Voice_mommyfinko_water_out); }},
      {"shared line in the patient's own folder", SystemLanguage::English, "elephant",
       "Audio/Lines/EN/elephantPatient/mommyfinko_water out",
       [](auto& a) { a.PlayVoice(game::ElephantSoundNames::Voice_elephant_water_out); }},
      {"line by path", SystemLanguage::Korean, "hippo", "Audio/Lines/ko/main screen/mainscreen_treat them",
       [](auto& a) { a.PlayVoiceFromPath("/main screen/mainscreen_treat them"); }},
      {"patient effect", SystemLanguage::Korean, "sisterFinko", "Audio/Sound effect/sisterFinkoPatient/drilling",
       [](auto& a) { a.PlayEffect(game::CommonSoundNames::SFX_drilling, false, 1.f); }},
      {"common effect", SystemLanguage::Korean, "sisterFinko", "Audio/Sound effect/Common/drilling",
       [](auto& a) { a.PlayCommoneEffect(game::CommonSoundNames::SFX_drilling, false); }},
      {"music", SystemLanguage::Korean, "lion", "Audio/BGM/treatment bgm",
       [](auto& a) { a.PlayBGM(a.GetBgmClip("treatment bgm")); }},
      {"button sound", SystemLanguage::Korean, "lion", "Sounds/SoundEffect/cheer2",
       [](auto& a) { a.PlayEffect(a.GetClip(SoundType::cheer2), false); }},
  };
  // All files are put in place before the first case runs, so the rows are decoys for one another:
  // drilling lies in both the patient's and the common folder, and the hippo line in both
  // languages.
  for (const Case& c : cases) Put(c.file, 0.1);
  // Decoys: the copies the other language and the other folders hold.
  Put("Audio/Lines/EN/main screen/mainscreen_treat them", 0.1);
  Put("Audio/Lines/KO/elephantPatient/mommyfinko_water out", 0.1);

  for (const Case& c : cases) {
    SetLanguage(c.language);
    SetPatient(c.patient);
    rec.Clear();
    c.play(*audio);
    ASSERT_EQ(rec.starts().size(), 1u) << c.what;
    EXPECT_EQ(fs::path(rec.starts()[0].path), root / (c.file + ".wav")) << c.what;
  }
}

TEST_F(SoundTest, TheTitleLineRoutineEndsAfterTheClip) {
  Put("Audio/Title/ko_mainscreen_tandolo dentist", 1.2);
  SetLanguage(SystemLanguage::Korean);
  // The language goes in front of the name, as ko_, and the clip starts before any frame has run.
  // It lasts 1.2 s, so the routine still runs at 1.1 s and has ended by 1.3 s.
  engine::RoutineHandle h = audio->StartRoutine(audio->GetVoiceClipAwait("mainscreen_tandolo dentist", false));
  EXPECT_EQ(Started(), std::vector<std::string>{"ko_mainscreen_tandolo dentist"});
  Run(1.1);
  EXPECT_TRUE(h.running());
  Run(0.2);
  EXPECT_FALSE(h.running());

  h = audio->StartRoutine(audio->GetVoiceClipAwait("missing", false));
  frames.Frame();
  EXPECT_FALSE(h.running()) << "no clip: nothing to wait for";
}

}  // namespace
}  // namespace sound_test
