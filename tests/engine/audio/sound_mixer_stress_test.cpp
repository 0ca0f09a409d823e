// The mixer with a real audio thread: SDL's disk driver opened as a device
// calls the mixer at the pace of real time while the main thread starts,
// changes, stops and destroys sounds and their clips. Built with
// ThreadSanitizer, every unguarded hand-over between the two shows up here.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/audio/sound_mixer.h"
#include "engine/audio/sound_playback.h"
#include "engine/core/runtime.h"
#include "tests/engine/audio/disk_audio_device.h"

using namespace engine;

namespace {

// A short clip made for one use: dropping the last pointer frees it.
SoundClipPtr Blip(std::mt19937& rng) {
  const size_t frames = 16 + rng() % 1200;  // up to ~27 ms
  return SoundClip::FromMono("blip", std::vector<float>(frames, 0.01f * float(1 + rng() % 50)));
}

// Waits until the device has mixed `seconds` more (false when it stalls).
bool DeviceMixes(double seconds) {
  const double until = SoundMixer::Shared().outputTime() + seconds;
  for (int i = 0; i < 1000 && SoundMixer::Shared().outputTime() < until; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return SoundMixer::Shared().outputTime() >= until;
}

TEST(SoundMixerStress, ShortSoundsComeAndGoWhileTheDeviceMixes) {
  Runtime rt;
  SoundMixer& mixer = SoundMixer::Shared();
  const size_t voicesBefore = mixer.voiceCount();
  testaudio::DiskAudioDevice device;
  ASSERT_TRUE(device.opened());
  ASSERT_EQ(mixer.clock(), PlaybackClock::Output);

  // One looping sound that must keep sounding through it all.
  SoundPlayback steady;
  steady.SetClip(SoundClip::FromMono("hum", std::vector<float>(2205, 0.1f)));
  steady.SetLoop(true);
  steady.Play();

  std::mt19937 rng(25);
  std::vector<std::unique_ptr<SoundPlayback>> live;
  const double mixedBefore = mixer.outputTime();
  // At least this many operations, and on until the device has mixed a good
  // number of buffers, so that the two threads really meet (the bound only
  // stops a device that stalls: it sleeps for several seconds).
  int round = 0;
  for (; round < 2000000 && (round < 6000 || mixer.outputTime() - mixedBefore < 0.4); ++round) {
    SoundPlayback* p = live.empty() ? nullptr : live[rng() % live.size()].get();
    switch (p ? rng() % 10 : 0) {
      case 0:
      case 1:
        if (live.size() < 48) {
          live.push_back(std::make_unique<SoundPlayback>());
          live.back()->SetClip(Blip(rng));
          live.back()->SetLoop(rng() % 4 == 0);
          live.back()->Play();
        }
        break;
      case 2:  // destroyed while it may be sounding
        std::swap(live[rng() % live.size()], live.back());
        live.pop_back();
        break;
      case 3:  // the old clip is freed while the mixer may have read it a moment ago
        p->SetClip(rng() % 3 ? Blip(rng) : nullptr);
        p->Play();
        break;
      case 4:
        p->Stop();
        break;
      case 5:
        p->Pause();
        p->Resume();
        break;
      case 6:
        p->SetVolume(float(rng() % 100) / 100.f);
        p->SetGain(float(rng() % 100) / 100.f);
        break;
      case 7:
        p->SetPitch(0.5f + float(rng() % 30) / 10.f);
        break;
      case 8:
        p->SetTime(double(rng() % 20) / 1000.0);
        break;
      default:
        (void)p->isPlaying();
        (void)p->time();
        break;
    }
    if (round % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_GE(mixer.outputTime() - mixedBefore, 0.4) << "the audio thread mixed all along (" << round << " rounds)";
  EXPECT_TRUE(steady.isPlaying());

  // A one-shot left alone is played to its end by the device's clock.
  SoundPlayback shot;
  shot.SetClip(SoundClip::FromMono("shot", std::vector<float>(441, 0.2f)));
  shot.Play();
  ASSERT_TRUE(DeviceMixes(0.2));
  EXPECT_FALSE(shot.isPlaying());
  EXPECT_NEAR(shot.time(), 0.01, 1e-9);

  // The game's clock cannot take over while the device mixes: the audio
  // thread would then read the frame's time as the main thread moves it.
  mixer.SetClock(PlaybackClock::GameTime);
  EXPECT_EQ(mixer.clock(), PlaybackClock::Output);
  for (int i = 0; i < 20; ++i) {
    rt.Step(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(DeviceMixes(0.05));

  live.clear();
  EXPECT_EQ(mixer.voiceCount(), voicesBefore + 2);
}

}  // namespace
