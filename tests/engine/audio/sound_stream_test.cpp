/*
 * Tests reading a long sound through a moving window, both directly from the stream and as a clip
 * played by the mixer. A generated WAV file, shared by the whole suite, encodes the second in its
 * sample level, so a value read back tells its position. Decoding runs on its own while the test
 * goes on, so the checks that need real samples first wait until the stream holds the wanted
 * frames.
 */
#include "engine/audio/sound_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/audio/sound_playback.h"
#include "engine/core/runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kStreamSeconds = 20;

// Twenty seconds whose level tells the second: second s sounds at s / 32 on
// the left and -s / 32 on the right, so any read names where it came from.
class SoundStreamTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so the file is generated a single time and the tests only read it.
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("sound-stream-" + std::to_string(::getpid())));
    fs::create_directories(*dir_);
    // The inner quotes matter: without them the shell would take the bar between the two channel
    // expressions for a pipe. The loudest level is 19 / 32, well below full scale.
    const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i \"aevalsrc=floor(t)/32|-floor(t)/32:s=44100:d=" +
                            std::to_string(kStreamSeconds) + "\" -c:a pcm_s16le " + Path();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static std::string Path() { return (*dir_ / "levels.wav").string(); }
  // Waits (bounded) until the decoder holds the frames from `frame` on.
  static bool WaitFor(SoundStream& s, size_t frame, size_t count = 1024) {
    // Gives up after 2000 sleeps of at least a millisecond, so a stuck decoder fails the test
    // instead of hanging it.
    for (int i = 0; i < 2000 && !s.Holds(frame, count); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return s.Holds(frame, count);
  }
  static float LevelOf(int second) { return float(second) / 32.f; }

  static fs::path* dir_;
};
fs::path* SoundStreamTest::dir_ = nullptr;

TEST_F(SoundStreamTest, ReadsTheWholeTrackHoldingOnlyAWindow) {
  std::string why;
  auto stream = SoundStream::Open(Path(), &why);
  ASSERT_NE(stream, nullptr) << why;
  EXPECT_NEAR(double(stream->frames()) / kMixRate, kStreamSeconds, 0.01);
  // Played through from start to end as the mixer would, a block at a time.
  constexpr size_t kBlock = 4096;
  std::vector<float> block(kBlock * kMixChannels);
  size_t largest = 0, wrong = 0;
  // Only whole blocks are read; a tail shorter than 4096 frames is left out.
  for (size_t at = 0; at + kBlock <= stream->frames(); at += kBlock) {
    ASSERT_TRUE(WaitFor(*stream, at, kBlock)) << "frame " << at;
    stream->Read(at, kBlock, block.data());
    largest = std::max(largest, stream->heldFrames());
    // In interleaved stereo block[kBlock] is the left sample of frame kBlock / 2, so the second is
    // worked out for that frame. With at = 45056 it is frame 47104, which lies in second 1 at
    // 44100 Hz.
    const int second = int((at + kBlock / 2) / kMixRate);
    // Blocks across a second's edge hold two levels; the middle sample is clear of it.
    if (std::fabs(block[kBlock] - LevelOf(second)) > 2e-3 || std::fabs(block[kBlock + 1] + LevelOf(second)) > 2e-3)
      ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_LE(largest, SoundStream::kWindowFrames);
  EXPECT_LT(largest, stream->frames() / 3) << "a long track is never held whole";
}

TEST_F(SoundStreamTest, JumpsAreFollowedAndNeverPlayTheOldPlace) {
  auto stream = SoundStream::Open(Path(), nullptr);
  ASSERT_NE(stream, nullptr);
  std::vector<float> block(256 * kMixChannels);
  for (int second : {15, 3, 18, 0, 9}) {
    // The extra 1000 frames, about 23 ms, keep the read clear of the edge between two levels.
    const size_t frame = size_t(second) * kMixRate + 1000;
    stream->Read(frame, 256, block.data());
    // Whatever is read before the decoder gets there is silence, never the old place.
    EXPECT_TRUE(block[0] == 0.f || std::fabs(block[0] - LevelOf(second)) < 2e-3) << second;
    ASSERT_TRUE(WaitFor(*stream, frame, 256)) << second;
    stream->Read(frame, 256, block.data());
    EXPECT_NEAR(block[0], LevelOf(second), 2e-3) << second;
    EXPECT_NEAR(block[511], -LevelOf(second), 2e-3) << second;
  }
  // Filled with ones, so a Read that left the buffer untouched would fail.
  std::vector<float> past(64 * kMixChannels, 1.f);
  stream->Read(stream->frames() + 10, 64, past.data());
  EXPECT_EQ(past[0], 0.f) << "past the end is silence";
}

TEST_F(SoundStreamTest, AStreamedClipPlaysThroughTheMixerWhereItIsSet) {
  Runtime rt;
  SoundMixer& mixer = SoundMixer::Shared();
  // On the output clock the position moves with the Mix calls below, not with game frames.
  mixer.SetClock(PlaybackClock::Output);
  SoundClipPtr clip = SoundClip::StreamFile(Path());
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(clip->stream(), nullptr);
  EXPECT_TRUE(clip->samples().empty());
  EXPECT_NEAR(clip->length(), kStreamSeconds, 0.01);
  {
    SoundPlayback playback;
    playback.SetClip(clip);
    playback.SetTime(7.5);
    playback.Play();
    std::vector<float> out(512 * kMixChannels);
    // Mixing before the decoder arrives would give silence, so wait for frame 330750 and some
    // beyond it.
    ASSERT_TRUE(WaitFor(*clip->stream(), size_t(7.5 * kMixRate), 2048));
    mixer.Mix(out);
    EXPECT_NEAR(out[0], LevelOf(7), 2e-3);
    EXPECT_NEAR(out[1], -LevelOf(7), 2e-3);
    EXPECT_NEAR(playback.time(), 7.5 + 512.0 / kMixRate, 1e-3);

    playback.Pause();
    mixer.Mix(out);
    EXPECT_EQ(out[0], 0.f) << "paused is silent";
    playback.SetPitch(2.f);
    playback.SetTime(12.2);
    playback.Resume();
    // At pitch 2 the 512 output frames use up 1024 source frames, which the 2048 waited for cover.
    ASSERT_TRUE(WaitFor(*clip->stream(), size_t(12.2 * kMixRate), 2048));
    mixer.Mix(out);
    EXPECT_NEAR(out[1022], LevelOf(12), 2e-3);
    EXPECT_NEAR(playback.time(), 12.2 + 2 * 512.0 / kMixRate, 1e-3) << "pitch 2 reads twice as fast";
  }
  EXPECT_EQ(SoundClip::StreamFile((*dir_ / "missing.mp4").string()), nullptr);
  // The mixer is shared by the whole process, so its clock is put back for later tests.
  mixer.SetClock(PlaybackClock::GameTime);
}

}  // namespace
