// Video players destroyed, stopped and sent elsewhere at every point of their
// worker's life: while it opens the file, while it decodes the sound track,
// while it decodes a picture the main thread asked for, with the sound
// tracks mixed by the audio device's thread. Built with
// ThreadSanitizer, every unguarded hand-over between the two shows up here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/audio/sound_mixer.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/video/video_player.h"
#include "tests/engine/audio/disk_audio_device.h"
#include "tests/engine/scoped_temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(VideoPlayerStress, DestroyedAtAnyPointOfItsPreparation) {
  Log::SetEcho(false);
  const testfs::ScopedTempDir temp("dentist-video-stress-");
  const fs::path& dir = temp.path();
  const std::string clip = (dir / "tone.mp4").string();
  const std::string cmd =
      "ffmpeg -loglevel error -y -f lavfi -i testsrc=s=64x48:r=30:d=1 -f lavfi -i sine=f=440:d=1 "
      "-c:v libx264 -g 10 -pix_fmt yuv420p -c:a aac -shortest " +
      clip;
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  Runtime rt;
  const size_t voicesBefore = SoundMixer::Shared().voiceCount();
  // The sound tracks are mixed by a real audio thread meanwhile.
  testaudio::DiskAudioDevice device;
  ASSERT_TRUE(device.opened());
  std::mt19937 rng(25);
  int preparing = 0, decoding = 0;
  for (int i = 0; i < 80; ++i) {
    SCOPED_TRACE("player " + std::to_string(i));
    SceneObject* o = SceneObject::Create("video");
    auto* p = o->Add<VideoPlayer>();
    // Every eighth one is let get ready and play, whatever the machine's
    // speed, so that its end meets a worker decoding pictures.
    const bool playing = i % 8 == 0;
    p->decodePictures = playing || rng() % 3 != 0;
    p->SetUrl(clip);
    if (playing || rng() % 2)
      p->Play();
    else
      p->Prepare();
    for (int f = 0; playing && f < 2000 && !p->isPlaying(); ++f) {
      rt.Step(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A random stretch of frames and real time: the end lands anywhere in
    // the open, the sound track's decoding or a picture's decoding.
    const int frames = int(rng() % 24);
    const auto pause = std::chrono::microseconds(rng() % 4000);
    for (int f = 0; f < frames; ++f) {
      rt.Step(1.f / 60.f);  // a playing player asks its worker for a picture here
      if (rng() % 3 == 0) (void)p->CurrentPicture(rng() % 4 != 0);  // decodes here while the worker may too
      std::this_thread::sleep_for(pause);
      if (p->isPrepared() && !p->isPlaying()) p->Play();
      if (rng() % 6 == 0) p->SetTime(double(rng() % 1000) / 1000.0);
    }
    preparing += p->isPreparing();
    decoding += p->isPlaying() && p->decodePictures;
    switch (rng() % 4) {
      case 0:
        p->Stop();
        break;
      case 1:
        p->SetUrl(rng() % 2 ? std::string() : (dir / "missing.mp4").string());
        break;
      case 2:
        p->Prepare();  // prepares again (or goes on preparing) to the very end
        break;
      default:
        break;
    }
    o->Destroy();
    rt.Step(1.f / 60.f);
  }
  EXPECT_GE(decoding, 10) << "destruction met workers decoding pictures";
  EXPECT_GT(preparing, 0) << "and workers still opening the file";
  EXPECT_EQ(SoundMixer::Shared().voiceCount(), voicesBefore) << "every sound track left the mixer";
}

}  // namespace
