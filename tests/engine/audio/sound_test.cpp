/*
 * Tests loading sound clips, playing them through sources and mixing them into stereo floats. Most
 * playback tests share a fixture that builds a fresh runtime and puts the shared mixer on the game
 * clock, where positions advance as frames are stepped. The mixing tests switch to the output
 * clock, where positions advance by the frames that Mix produces. The last test opens a device
 * that writes to a file and reads back what was played. Since the mixer outlives each test, clock
 * and device changes have to be undone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_mixer.h"
#include "engine/audio/sound_source.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 16-bit PCM WAV file, samples interleaved by channel.
std::string WavBytes(int rate, int channels, const std::vector<int16_t>& samples) {
  // Writes the low byte first by shifting, so the file comes out little-endian, as WAV requires,
  // on any host.
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
  };
  const uint32_t data = uint32_t(samples.size() * 2);
  std::string s = "RIFF";
  // The RIFF size leaves out its own eight leading bytes: 36 bytes of remaining headers plus the
  // samples. For 22050 mono samples that is 36 + 44100 = 44136.
  u32(s, 36 + data);
  s += "WAVEfmt ";
  u32(s, 16);
  // Format 1 is plain PCM.
  u16(s, 1);
  u16(s, uint16_t(channels));
  u32(s, uint32_t(rate));
  // Bytes per second, then bytes per frame; a 22050 Hz mono file has 44100 and 2.
  u32(s, uint32_t(rate * channels * 2));
  u16(s, uint16_t(channels * 2));
  u16(s, 16);
  s += "data";
  u32(s, data);
  // The cast keeps the two's complement bits: -8192 becomes 0xE000 and is written as 00 E0.
  for (int16_t v : samples) u16(s, uint16_t(v));
  return s;
}

// Gives the same directory on each call within a process. The tests remove it when they finish,
// and the next call creates it again.
fs::path TempDir() {
  fs::path d = fs::temp_directory_path() / ("dentist_sound_test_" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

// A clip of `seconds` whose every sample is `value` (both channels).
SoundClipPtr Constant(const std::string& name, double seconds, float value) {
  // Rounding keeps a product that falls just under a whole number from losing a frame; 0.01 s
  // gives 441.
  return SoundClip::FromMono(name, std::vector<float>(size_t(std::lround(seconds * kMixRate)), value));
}

// Holds the runtime for one test and resets the process-wide log and mixer clock around it. The
// runtime member is built before SetUp and destroyed after TearDown, so it exists while both run.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Some tests check that nothing was logged, so lines left by an earlier test have to go.
    Log::Clear();
    SoundMixer::Shared().SetClock(PlaybackClock::GameTime);
  }
  void TearDown() override { SoundMixer::Shared().SetClock(PlaybackClock::GameTime); }

  // Puts the source on a new scene object of that name; the recorder test later reads the name
  // back. The returned pointer is not the caller's to delete.
  SoundSource* MakeSource(const std::string& name, SoundClipPtr clip) {
    auto* s = SceneObject::Create(name)->Add<SoundSource>();
    s->SetClip(std::move(clip));
    return s;
  }
  // Runs frames of 1/60 s until `seconds` of unscaled time have passed.
  void Run(double seconds) {
    // Rounded to whole frames: 0.3 s is 18 frames and 0.05 s is 3.
    const int frames = int(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) rt.Step(1.f / 60.f);
  }

  Runtime rt;
};

// ---------------------------------------------------------------- loading

TEST_F(AudioTest, WavFileDecodesToMixFormatWithItsNameAndLength) {
  const fs::path dir = TempDir();
  // Mono 22050 Hz: half a second at +0.5, then half at -0.25; resampled to
  // stereo at the mix rate both channels carry the same full-level signal.
  std::vector<int16_t> mono(22050);
  // Full scale is 32768, so 16384 reads back as 0.5 and -8192 as -0.25.
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = i < 11025 ? 16384 : -8192;
  const fs::path monoPath = dir / "pello_let's brush.wav";
  ASSERT_TRUE(WriteFileAtomic(monoPath.string(), WavBytes(22050, 1, mono)));

  SoundClipPtr clip = SoundClip::LoadFile(monoPath.string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "pello_let's brush");
  EXPECT_EQ(clip->path(), monoPath.string());
  // The length may be off by two source samples, which leaves room for the resampler's edges.
  EXPECT_NEAR(clip->length(), 1.0, 2.0 / 22050);
  ASSERT_EQ(clip->samples().size(), clip->frames() * 2);
  const auto& s = clip->samples();
  // A quarter and three quarters through the clip are the middles of its two halves, far from the
  // step where resampling blurs the level. Index 2 * q is the left sample of frame q and the one
  // after it the right.
  const size_t q = clip->frames() / 4;
  EXPECT_NEAR(s[2 * q], 0.5f, 0.01f);
  EXPECT_NEAR(s[2 * q + 1], 0.5f, 0.01f);
  EXPECT_NEAR(s[2 * 3 * q], -0.25f, 0.01f);

  // Stereo at the mix rate keeps its channels apart; a given name wins.
  std::vector<int16_t> stereo;
  for (int i = 0; i < 4410; ++i) stereo.insert(stereo.end(), {int16_t(8192), int16_t(-16384)});
  const fs::path stereoPath = dir / "two.wav";
  ASSERT_TRUE(WriteFileAtomic(stereoPath.string(), WavBytes(kMixRate, 2, stereo)));
  SoundClipPtr two = SoundClip::LoadFile(stereoPath.string(), "custom");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->name(), "custom");
  // No resampling is needed here, so the frame count has to match exactly.
  EXPECT_EQ(two->frames(), 4410u);
  EXPECT_NEAR(two->samples()[200], 0.25f, 1e-3f);
  EXPECT_NEAR(two->samples()[201], -0.5f, 1e-3f);

  // A resource path without its ending finds the file; the name is the whole last part.
  const fs::path dotted = dir / "prick+push med.v2.wav";
  fs::copy_file(stereoPath, dotted);
  // The ".v2" looks like a file ending but belongs to the name, so it must neither be cut off nor
  // stop the search.
  SoundClipPtr byBase = SoundClip::LoadWithoutExtension((dir / "prick+push med.v2").string());
  ASSERT_TRUE(byBase);
  EXPECT_EQ(byBase->name(), "prick+push med.v2");
  // Being the beginning of an existing file's name is not enough for a match.
  EXPECT_FALSE(SoundClip::LoadWithoutExtension((dir / "prick").string()));

  // The same bytes from memory decode alike.
  SoundClipPtr fromMemory = SoundClip::LoadMemory(*ReadFile(stereoPath.string()), "mem");
  ASSERT_TRUE(fromMemory);
  EXPECT_EQ(fromMemory->frames(), 4410u);
  // Compared exactly, since decoding the same bytes must not depend on where they came from.
  EXPECT_EQ(fromMemory->samples(), two->samples());
  fs::remove_all(dir);
}

TEST_F(AudioTest, MissingFileIsQuietAndBrokenFileIsReported) {
  const fs::path dir = TempDir();
  EXPECT_FALSE(SoundClip::LoadFile((dir / "nothing here.wav").string()));
  // A missing file is reported by the null clip alone, so callers can probe for files without
  // filling the log.
  EXPECT_TRUE(Log::Lines().empty());

  const fs::path broken = dir / "broken.wav";
  ASSERT_TRUE(WriteFileAtomic(broken.string(), "RIFF\x10\0\0\0WAVEjunkjunkjunk"));
  EXPECT_FALSE(SoundClip::LoadFile(broken.string()));
  EXPECT_TRUE(Log::Contains(broken.string()));

  // Cleared so the next check sees only what LoadMemory logs.
  Log::Clear();
  EXPECT_FALSE(SoundClip::LoadMemory("not a sound at all, just words", "words"));
  EXPECT_TRUE(Log::Contains("words"));
  EXPECT_FALSE(SoundClip::LoadMemory("", "empty"));
  fs::remove_all(dir);
}

TEST_F(AudioTest, OggFileMadeBySoxDecodes) {
  if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed: OGG case not run";
  const fs::path dir = TempDir();
  const fs::path ogg = dir / "chime.ogg";
  const std::string cmd = "sox -n -r 44100 -c 1 '" + ogg.string() + "' synth 0.5 sine 440 vol 0.5 2> /dev/null";
  if (std::system(cmd.c_str()) != 0 || !fs::exists(ogg)) {
    // The directory is removed first, because GTEST_SKIP returns from the test at once.
    fs::remove_all(dir);
    GTEST_SKIP() << "this sox cannot write OGG (libsox-fmt-all missing): OGG case not run";
  }
  SoundClipPtr clip = SoundClip::LoadFile(ogg.string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "chime");
  EXPECT_NEAR(clip->length(), 0.5, 0.02);
  double sum = 0;
  // Lossy coding changes single samples, so the loudness is compared instead. A sine with peak 0.5
  // has an RMS of 0.5 / sqrt(2), about 0.354.
  for (float v : clip->samples()) sum += double(v) * v;
  const double rms = std::sqrt(sum / double(clip->samples().size()));
  EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.03);  // a sine at half scale
  fs::remove_all(dir);
}

// ---------------------------------------------------------- headless timing

struct TimingCase {
  const char* what;
  float pitch;
  bool loop;
  float timeScale;
  double runFor;  // seconds of frames after Play
  bool playing;
  // For the one-second clip this is runFor * timeScale * pitch, held at 1.0 once a clip without
  // looping ends and wrapped when it loops. A run of 1.5 s at time scale 0.5 gives 0.75, and a 2.5
  // s loop gives 0.5.
  double position;  // seconds
};

TEST_F(AudioTest, HeadlessPlaybackFollowsScaledGameTime) {
  const TimingCase cases[] = {
      {"half way", 1, false, 1, 0.5, true, 0.5},
      {"just before the end", 1, false, 1, 58.0 / 60, true, 58.0 / 60},
      {"after the length", 1, false, 1, 1.0, false, 1.0},
      {"long after the length", 1, false, 1, 3.0, false, 1.0},
      {"loop wraps", 1, true, 1, 2.5, true, 0.5},
      {"pitch 2 half way", 2, false, 1, 0.25, true, 0.5},
      {"pitch 2 ends in half the time", 2, false, 1, 0.5, false, 1.0},
      {"pitch 0.5 takes twice as long", 0.5f, false, 1, 1.5, true, 0.75},
      {"slow game time slows sound", 1, false, 0.5f, 1.5, true, 0.75},
      {"slow game time: ends at twice the length", 1, false, 0.5f, 2.0, false, 1.0},
      {"paused game holds sound", 1, false, 0, 5.0, true, 0.0},
  };
  for (const TimingCase& c : cases) {
    // Names the failing row, as the checks below are the same lines for every case.
    SCOPED_TRACE(c.what);
    rt.SetTimeScale(c.timeScale);
    SoundSource* s = MakeSource("src", Constant("one second", 1.0, 0.1f));
    s->SetPitch(c.pitch);
    s->SetLoop(c.loop);
    s->Play();
    Run(c.runFor);
    EXPECT_EQ(s->isPlaying(), c.playing);
    EXPECT_NEAR(s->time(), c.position, 1e-4);
    s->object()->Destroy();
    // A frame of zero length passes no time between one case and the next.
    rt.Step(0);
  }
}

TEST_F(AudioTest, PauseHoldsPositionAndResumeGoesOn) {
  SoundSource* s = MakeSource("src", Constant("c", 1.0, 0.1f));
  s->Play();
  Run(0.3);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // These two seconds must not count: 0.3 + 0.6 leaves the clip playing at 0.9, and a last 0.1
  // brings it exactly to its end.
  Run(2.0);
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
  s->Resume();
  EXPECT_TRUE(s->isPlaying());
  Run(0.6);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.9, 1e-4);
  Run(0.1);
  EXPECT_FALSE(s->isPlaying());
  // Resume does not restart a finished or stopped source.
  s->Resume();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PitchChangedMidwayKeepsWhatWasPlayed) {
  SoundSource* s = MakeSource("src", Constant("c", 1.0, 0.1f));
  s->Play();
  Run(0.5);
  // The new pitch applies only from here on: 0.5 + 0.2 * 2 = 0.9. If it were applied to the whole
  // run, the clip would already be over.
  s->SetPitch(2);
  Run(0.2);
  EXPECT_NEAR(s->time(), 0.9, 1e-4);
  EXPECT_TRUE(s->isPlaying());
  // Three frames at double speed cover the last 0.1 s.
  Run(0.05);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PositionCanBeSetPlayingOrStopped) {
  SoundSource* s = MakeSource("src", Constant("c", 1.0, 0.1f));
  s->SetTime(0.75);  // stopped: the next Play starts here
  s->Play();
  EXPECT_NEAR(s->time(), 0.75, 1e-6);
  Run(0.2);
  EXPECT_TRUE(s->isPlaying());
  s->SetTime(0.1);  // playing: jumps back
  // Counted from the new place: 0.1 + 0.5 = 0.6.
  Run(0.5);
  EXPECT_NEAR(s->time(), 0.6, 1e-4);
  s->SetTime(5.0);  // past the end: clamped, so the clip is over
  EXPECT_NEAR(s->time(), 1.0, 1e-6);
  EXPECT_FALSE(s->isPlaying());
  // Negative times are held at the start of the clip.
  s->SetTime(-3);
  EXPECT_EQ(s->time(), 0.0);

  s->SetLoop(true);
  s->Play();
  // Two whole rounds of the one-second clip drop out, leaving 0.25. Without looping the same value
  // would be clamped to the end.
  s->SetTime(2.25);  // a looping source wraps
  EXPECT_NEAR(s->time(), 0.25, 1e-6);
}

TEST_F(AudioTest, PlayStopAndClipChangesFollowTheirRules) {
  SoundSource* s = MakeSource("src", Constant("c", 1.0, 0.1f));
  s->Play();
  Run(0.4);
  s->Play();  // while playing: from the beginning
  EXPECT_NEAR(s->time(), 0.0, 1e-6);
  Run(1.0);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.0, 1e-6);  // finished: at its end
  s->Play();                          // after the end: from the beginning
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.0, 1e-6);
  Run(0.5);
  // Stop rewinds to 0, unlike running out, which leaves the position at the clip's end.
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);

  s->Play();
  s->SetClip(Constant("other", 0.5, 0.1f));  // a new clip stops the source
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->clip()->name(), "other");

  s->SetClip(nullptr);  // nothing to play
  // Play without a clip is allowed and simply does not start.
  s->Play();
  EXPECT_FALSE(s->isPlaying());

  s->SetClip(Constant("c", 1.0, 0.1f));
  s->Play();
  s->object()->SetActive(false);  // deactivating stops it
  EXPECT_FALSE(s->isPlaying());

  // Values out of range are clamped, not refused: volume to at most 1 and pitch to at least 0.
  s->SetVolume(3);
  EXPECT_EQ(s->volume(), 1.f);
  s->SetPitch(-1);
  EXPECT_EQ(s->pitch(), 0.f);
}

TEST_F(AudioTest, RecorderKeepsEveryStartWithItsTime) {
  // Has to exist before the first Play, because starts are not kept when nobody asks for them.
  SoundStartRecorder heard;
  SoundSource* voice =
      MakeSource("voiceSource", SoundClip::FromMono("pello_take out", std::vector<float>(4410), "a/b"));
  SoundSource* fx = MakeSource("effect", Constant("drilling", 0.2, 0.1f));
  voice->Play();
  Run(0.5);
  // Set before Play, since the record is checked for the volume and looping in force at the start.
  fx->SetVolume(0.5f);
  fx->SetLoop(true);
  fx->Play();
  fx->Pause();
  fx->Resume();  // resuming is not a new start

  // Two names and not three: the Pause and Resume pair adds no entry.
  ASSERT_EQ(heard.names(), (std::vector<std::string>{"pello_take out", "drilling"}));
  const SoundStart& first = heard.starts()[0];
  EXPECT_EQ(first.object, "voiceSource");
  EXPECT_EQ(first.path, "a/b");
  // Times are counted from the start of this test's runtime, so a Play before the first frame is
  // at 0.
  EXPECT_EQ(first.time, 0.0);
  const SoundStart& second = heard.starts()[1];
  EXPECT_NEAR(second.time, 0.5, 1e-4);
  EXPECT_EQ(second.volume, 0.5f);
  EXPECT_TRUE(second.loop);
}

TEST_F(AudioTest, NothingIsRecordedWhenNotAsked) {
  // The shared mixer may still hold starts from an earlier test.
  SoundMixer::Shared().ClearStarts();
  MakeSource("src", Constant("c", 0.1, 0.1f))->Play();
  EXPECT_TRUE(SoundMixer::Shared().starts().empty());
}

// ------------------------------------------------------------------- mixing

TEST_F(AudioTest, MixAddsVoicesAndClipsTheSum) {
  SoundMixer& mixer = SoundMixer::Shared();
  // From here positions move only as Mix is called, so frame counts can be checked exactly.
  mixer.SetClock(PlaybackClock::Output);
  SoundSource* a = MakeSource("a", Constant("a", 0.01, 0.6f));       // 441 frames
  SoundSource* b = MakeSource("b", Constant("b", 0.02, 0.3f));       // 882 frames
  SoundSource* silent = MakeSource("c", Constant("c", 0.02, 0.9f));  // never played
  (void)silent;
  a->Play();
  b->Play();

  // Room for 256 stereo frames; index 511 is the right sample of the last one.
  std::vector<float> out(2 * 256);
  mixer.Mix(out);
  EXPECT_NEAR(out[0], 0.9f, 1e-6f);
  EXPECT_NEAR(out[511], 0.9f, 1e-6f);

  // A third voice pushes the sum over full scale: 0.6 + 0.3 + 0.5 clips to 1.
  // `a` (441 frames) ends inside this buffer, at its frame 185.
  SoundSource* loud = MakeSource("d", Constant("d", 0.02, 0.5f));
  loud->Play();
  mixer.Mix(out);
  EXPECT_EQ(out[0], 1.f);
  // The first buffer used 256 frames of `a`, so 185 are left, frames 0 to 184 here. After them
  // only 0.3 + 0.5 = 0.8 remains, which is no longer clipped.
  EXPECT_EQ(out[2 * 184 + 1], 1.f);
  EXPECT_NEAR(out[2 * 185], 0.8f, 1e-6f);
  EXPECT_NEAR(out[511], 0.8f, 1e-6f);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  // Two buffers of 256 frames have been taken from `b`, out of its 882.
  EXPECT_NEAR(b->time(), 512.0 / kMixRate, 1e-9);

  // Negative signals clip at -1 alike.
  std::vector<float> neg(2 * 8);
  SoundSource* n1 = MakeSource("n1", Constant("n1", 0.01, -0.8f));
  SoundSource* n2 = MakeSource("n2", Constant("n2", 0.01, -0.8f));
  // The positive voices have to stop first, or they would pull the sum of -1.6 back above -1.
  a->Stop(), b->Stop(), loud->Stop();
  n1->Play();
  n2->Play();
  mixer.Mix(neg);
  EXPECT_EQ(neg[0], -1.f);
  EXPECT_EQ(neg[15], -1.f);
}

TEST_F(AudioTest, MixHonoursPitchLoopAndPause) {
  SoundMixer& mixer = SoundMixer::Shared();
  mixer.SetClock(PlaybackClock::Output);
  // A ramp 0, 0.01, 0.02, ... over 10 frames.
  std::vector<float> ramp(10);
  for (int i = 0; i < 10; ++i) ramp[i] = 0.01f * i;
  SoundSource* s = MakeSource("ramp", SoundClip::FromMono("ramp", ramp));
  s->SetLoop(true);
  s->Play();
  std::vector<float> out(2 * 25);
  mixer.Mix(out);
  for (int i = 0; i < 25; ++i) EXPECT_NEAR(out[2 * i], 0.01f * (i % 10), 1e-6f) << "frame " << i;
  EXPECT_TRUE(s->isPlaying());
  // 25 output frames are two rounds of the ramp and five frames more, so the position is frame 5.
  EXPECT_NEAR(s->time() * kMixRate, 5.0, 1e-9);

  s->Stop();
  s->SetLoop(false);
  s->SetPitch(2);
  s->Play();
  std::vector<float> fast(2 * 8);
  mixer.Mix(fast);
  EXPECT_NEAR(fast[2 * 0], 0.00f, 1e-6f);
  EXPECT_NEAR(fast[2 * 1], 0.02f, 1e-6f);
  // At pitch 2 output frame 4 reads ramp frame 8. Frame 5 would read frame 10, just past the end,
  // and is silent.
  EXPECT_NEAR(fast[2 * 4], 0.08f, 1e-6f);
  EXPECT_EQ(fast[2 * 5], 0.f);  // ten frames at pitch 2 last five output frames
  EXPECT_FALSE(s->isPlaying());

  s->SetPitch(1);
  s->Play();
  s->Pause();
  // The buffer still holds the last mix, so zeros show that Mix overwrites it even when no voice
  // sounds.
  mixer.Mix(fast);
  for (float v : fast) EXPECT_EQ(v, 0.f);
  EXPECT_TRUE(s->isPaused());
}

TEST_F(AudioTest, WhatIsHeardIsTheClipTimesVolumeTimesGain) {
  SoundMixer& mixer = SoundMixer::Shared();
  mixer.SetClock(PlaybackClock::Output);
  // A clip at full level makes the output equal to volume times gain.
  SoundSource* s = MakeSource("level", Constant("one", 0.1, 1.f));
  s->SetLoop(true);
  s->Play();
  struct Case {
    float volume, gain, heard;
  };
  // The product is taken after each factor is clamped: 0.5 and 0.4 give 0.2, while 2 and 3 both
  // become 1.
  for (const Case& c : {Case{1, 1, 1}, Case{0.5f, 1, 0.5f}, Case{1, 0.25f, 0.25f}, Case{0.5f, 0.4f, 0.2f},
                        Case{0.8f, 0, 0}, Case{2, 3, 1}}) {
    s->SetVolume(c.volume);
    s->SetGain(c.gain);
    std::vector<float> out(2 * 16);
    mixer.Mix(out);
    EXPECT_NEAR(out[0], c.heard, 1e-6f) << "volume " << c.volume << ", gain " << c.gain;
    EXPECT_NEAR(out[31], c.heard, 1e-6f) << "volume " << c.volume << ", gain " << c.gain;
  }
  EXPECT_FLOAT_EQ(s->volume(), 1.f) << "the gain leaves the volume alone (both clamped to 1)";
  EXPECT_TRUE(s->isPlaying()) << "a silenced source still plays on";
}

TEST_F(AudioTest, SwitchingClocksKeepsThePosition) {
  SoundSource* s = MakeSource("src", Constant("c", 1.0, 0.1f));
  s->Play();
  Run(0.5);
  SoundMixer::Shared().SetClock(PlaybackClock::Output);
  EXPECT_NEAR(s->time(), 0.5, 1e-4);
  Run(0.3);  // game time no longer moves the sound
  EXPECT_NEAR(s->time(), 0.5, 1e-4);
  // 4410 frames are 0.1 s, which takes the position from 0.5 to 0.6 whatever the game clock did.
  std::vector<float> out(2 * 4410);
  SoundMixer::Shared().Mix(out);
  EXPECT_NEAR(s->time(), 0.6, 1e-4);
  SoundMixer::Shared().SetClock(PlaybackClock::GameTime);
  // Back on the game clock the sound goes on from 0.6, not from where game time alone would have
  // put it.
  Run(0.2);
  EXPECT_NEAR(s->time(), 0.8, 1e-4);
}

TEST(AudioDevice, HeadlessRunsOpenNoDevice) {
  // Tests run with SDL_AUDIODRIVER=dummy; forcing headless works regardless.
  SoundMixer::Shared().SetHeadless(true);
  EXPECT_FALSE(SoundMixer::Shared().OpenDevice());
  EXPECT_FALSE(SoundMixer::Shared().deviceOpen());
  EXPECT_EQ(SoundMixer::Shared().clock(), PlaybackClock::GameTime);
  // Undone here, because the next test needs the mixer to open a device.
  SoundMixer::Shared().SetHeadless(false);
}

// A real device: SDL's disk driver writes what the mixer sends to a file,
// as a sound card would play it, at the pace of real time.
TEST(AudioDevice, WhatPlaysComesOutOfTheDevice) {
  const fs::path file = TempDir() / "device.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Runtime rt;
  SoundMixer& mixer = SoundMixer::Shared();
  ASSERT_TRUE(mixer.OpenDevice());
  EXPECT_EQ(mixer.clock(), PlaybackClock::Output);
  auto* s = SceneObject::Create("tone")->Add<SoundSource>();
  s->SetClip(Constant("half", 0.3, 0.5f));
  // 0.5 x 0.5 gives 0.25, the level searched for in the file.
  s->SetGain(0.5f);
  s->Play();
  // Waits for the clip to end and for half a second of output, so that silence follows the tone.
  // The limit of 300 rounds stops the wait after about three seconds if the device stalls.
  for (int i = 0; i < 300 && (s->isPlaying() || mixer.outputTime() < 0.5); ++i) SDL_Delay(10);
  EXPECT_FALSE(s->isPlaying()) << "the device's clock plays the clip to its end";
  // Read while the device is still open, to be compared with the length of the file.
  const double mixed = mixer.outputTime();
  mixer.CloseDevice();
  // SDL picks its audio driver when the subsystem starts, so it has to be shut down before the
  // dummy driver can take effect again.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(mixer.clock(), PlaybackClock::GameTime);

  // Interleaved stereo floats: the clip's 0.3 s at 0.5 x 0.5, then silence.
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  // Copied instead of cast, which avoids reading floats through a char buffer. The division above
  // drops an incomplete last float.
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  // Asks for a little less than the half second waited for, 35280 floats.
  ASSERT_GE(samples.size(), size_t(2 * kMixRate * 0.4));
  EXPECT_NEAR(double(samples.size()) / 2 / kMixRate, mixed, 0.1) << "the output clock counts what the device took";
  size_t loud = 0;
  // Counts samples of both channels, hence the division by 2 below: 0.3 s is 13230 frames, or
  // 26460 floats.
  for (float v : samples) loud += std::abs(v - 0.25f) < 1e-4f;
  EXPECT_NEAR(double(loud) / 2 / kMixRate, 0.3, 0.01);
  EXPECT_EQ(samples.back(), 0.f);
  fs::remove_all(file.parent_path());
}

}  // namespace
