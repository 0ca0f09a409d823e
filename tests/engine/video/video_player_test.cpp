/*
 * Makes a short two-colour clip with a tone using the ffmpeg program, then drives a video player
 * through it frame by frame and checks time, picture, sound and callbacks. The player opens the
 * clip in the background, so tests set the address, call Prepare or Play, and step the runtime
 * until it is ready. From then on stepping advances the game time that picture and sound are
 * compared against. The clip is shared between tests, while the runtime, the player and the
 * callback counters are new for each one.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/audio/sound_mixer.h"
#include "engine/audio/sound_stream.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.f / 60.f;

// Two seconds: red for the first, blue for the second, with a tone; the file
// is removed when the tests end.
struct RedBlueFile {
  // The process id in the name keeps test programs running at the same time from overwriting or
  // removing each other's clip.
  std::string path = (fs::temp_directory_path() / ("redblue-" + std::to_string(::getpid()) + ".mp4")).string();
  RedBlueFile() {
    std::string cmd =
        "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=64x48:r=30:d=1 -f lavfi -i color=c=blue:s=64x48:r=30:d=1 "
        "-f lavfi -i sine=f=440:d=2 -filter_complex '[0:v][1:v]concat=n=2:v=1[v]' -map '[v]' -map 2:a "
        "-c:v libx264 -g 15 -pix_fmt yuv420p -c:a aac -shortest " +
        path;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  ~RedBlueFile() { fs::remove(path); }
};

const std::string& RedBlueClip() {
  // Built on the first call and kept until the program exits, so ffmpeg runs once however many
  // tests use the clip.
  static RedBlueFile file;
  return file.path;
}

struct VideoPlayerTest : ::testing::Test {
  Runtime rt;
  VideoPlayer* player = nullptr;
  int prepared = 0, started = 0, ended = 0;

  void SetUp() override {
    player = SceneObject::Create("video")->Add<VideoPlayer>();
    player->onPrepared = [&](VideoPlayer&) { ++prepared; };
    player->onStarted = [&](VideoPlayer&) { ++started; };
    player->onEndReached = [&](VideoPlayer&) { ++ended; };
  }
  // Steps frames until the player is prepared (the worker opens the file).
  void StepUntilPrepared() {
    // Gives up after 600 rounds, about three seconds of sleeping, so a file that never opens fails
    // the test instead of hanging it. The sleep gives the worker real time, which stepping alone
    // does not.
    for (int i = 0; i < 600 && !player->isPrepared(); ++i) {
      rt.Step(kDt);
      if (!player->isPrepared()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(player->isPrepared()) << player->error();
  }
  glm::u8vec4 CenterColor() {
    const VideoFrame* f = player->CurrentPicture(true);
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    // Four bytes per pixel, rows one after another: for 64x48 the centre is (24 * 64 + 32) * 4 =
    // byte 6272.
    size_t i = (size_t(f->height / 2) * f->width + f->width / 2) * 4;
    return {f->pixels[i], f->pixels[i + 1], f->pixels[i + 2], f->pixels[i + 3]};
  }
};

TEST_F(VideoPlayerTest, PreparesInTheBackgroundAndReportsTheStream) {
  player->SetUrl(RedBlueClip());
  player->Prepare();
  // No frame has been stepped yet, so the player must not count as prepared, however quick the
  // worker is.
  EXPECT_FALSE(player->isPrepared());
  StepUntilPrepared();
  EXPECT_EQ(prepared, 1);
  EXPECT_NEAR(player->length(), 2.0, 0.05);
  EXPECT_EQ(player->width(), 64);
  EXPECT_NEAR(player->frameRate(), 30, 0.01);
  EXPECT_NEAR(double(player->frameCount()), 60, 1);
  ASSERT_NE(player->sound().clip(), nullptr);
  EXPECT_NEAR(player->sound().clip()->length(), 2.0, 0.05);
  EXPECT_NE(player->sound().clip()->stream(), nullptr) << "the track is streamed, not decoded whole";
}

TEST_F(VideoPlayerTest, PlaysWithGameTimeAndShowsThePictureOfTheTime) {
  player->SetUrl(RedBlueClip());
  player->Play();
  StepUntilPrepared();
  rt.Step(kDt);  // started
  EXPECT_EQ(started, 1);
  for (int i = 0; i < 30; ++i) rt.Step(kDt);
  // 30 steps of 1/60 s make 0.5 s; the tolerance is a little over one step, as playback starts a
  // frame after preparation.
  EXPECT_NEAR(player->time(), 0.5, 0.02);
  glm::u8vec4 c = CenterColor();
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.b, 60);
  // No step follows the seek: the picture asked for next must already belong to the new time. At
  // 30 pictures a second, 1.5 s is picture 45.
  player->SetTime(1.5);
  c = CenterColor();
  EXPECT_LT(c.r, 60);
  EXPECT_GT(c.b, 200);
  EXPECT_EQ(player->frame(), 45);
}

TEST_F(VideoPlayerTest, PausesHoldTimeAndTheEndIsReportedOnce) {
  player->SetUrl(RedBlueClip());
  player->Play();
  StepUntilPrepared();
  for (int i = 0; i < 60; ++i) rt.Step(kDt);
  player->Pause();
  double t = player->time();
  for (int i = 0; i < 30; ++i) rt.Step(kDt);
  EXPECT_EQ(player->time(), t);
  player->Play();
  // About one second is left, and 60 steps at double speed cover two. The end therefore falls
  // midway, and the remaining steps would reveal a second report or time running past the length.
  player->SetPlaybackSpeed(2);
  for (int i = 0; i < 60; ++i) rt.Step(kDt);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(player->time(), player->length(), 1e-9);
}

// Peak level of what the mixer would send to the speakers now.
float HeardPeak() {
  std::vector<float> out(2 * 512);
  SoundMixer::Shared().Mix(out);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  return peak;
}

TEST_F(VideoPlayerTest, TheSoundTrackIsHeardInStepWithThePicture) {
  // Must exist before playback starts, or the single start checked below would be missed.
  SoundStartRecorder heard;
  player->SetUrl(RedBlueClip());
  player->Play();
  StepUntilPrepared();
  EXPECT_FALSE(player->sound().isPlaying()) << "silent until the picture moves";
  EXPECT_EQ(HeardPeak(), 0.f);
  for (int i = 0; i < 30; ++i) rt.Step(kDt);
  ASSERT_TRUE(player->sound().isPlaying());
  // The track streams: its decoder gets to the place within moments.
  SoundStream* stream = player->sound().clip()->stream();
  ASSERT_NE(stream, nullptr);
  const size_t at = size_t(player->sound().time() * kMixRate);
  // Waits in real time without stepping, so the playing position stays put while the decoder
  // catches up to it.
  for (int i = 0; i < 2000 && !stream->Holds(at, 1024); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GT(HeardPeak(), 0.1f) << "the tone comes out of the mixer";
  ASSERT_EQ(heard.starts().size(), 1u);
  EXPECT_EQ(heard.starts()[0].object, "video");

  struct Case {
    const char* what;
    std::function<void()> act;
    bool sounding;
  };
  // The order matters: each case acts on the state the one before left, such as playing after the
  // pause or enabling after the disabling.
  const Case cases[] = {
      {"seeking moves the sound along", [&] { player->SetTime(1.2); }, true},
      {"pausing silences it", [&] { player->Pause(); }, false},
      {"playing again goes on from the picture's time", [&] { player->Play(); }, true},
      {"twice the speed plays it twice as fast", [&] { player->SetPlaybackSpeed(2); }, true},
      {"a disabled player is silent", [&] { player->SetEnabled(false); }, false},
      {"enabled again, it sounds again", [&] { player->SetEnabled(true); }, true},
  };
  for (const Case& c : cases) {
    c.act();
    rt.Step(kDt);
    rt.Step(kDt);
    EXPECT_EQ(player->sound().isPlaying(), c.sounding) << c.what;
    EXPECT_NEAR(player->sound().time(), player->time(), 2 * kDt) << c.what;
    EXPECT_FLOAT_EQ(player->sound().pitch(), player->playbackSpeed()) << c.what;
  }
  // Still at double speed from the cases above, so 60 steps are more than enough to reach the end
  // from beyond 1.2 s.
  for (int i = 0; i < 60 && player->isPlaying(); ++i) rt.Step(kDt);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player->sound().isPlaying()) << "the end of the picture is the end of its sound";
  player->Stop();
  EXPECT_EQ(player->sound().clip(), nullptr);
  EXPECT_EQ(HeardPeak(), 0.f);
}

TEST_F(VideoPlayerTest, LoopingWrapsAndReportsEachPass) {
  player->SetUrl(RedBlueClip());
  player->isLooping = true;
  player->Play();
  StepUntilPrepared();
  // Five seconds over a two-second clip pass the end at about 2 s and 4 s, hence two reports, and
  // stop inside the third pass.
  for (int i = 0; i < 60 * 5; ++i) rt.Step(kDt);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_LT(player->time(), 2.0);
}

TEST_F(VideoPlayerTest, AMissingFileIsReportedNotPrepared) {
  // The failure is expected, so its log output is muted; the setting is global and is turned back
  // on at the end.
  Log::SetEcho(false);
  std::string err;
  player->onError = [&](VideoPlayer&, const std::string& e) { err = e; };
  player->SetUrl("/nonexistent/video.mp4");
  player->Play();
  for (int i = 0; i < 100 && err.empty(); ++i) {
    rt.Step(kDt);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(player->isPrepared());
  EXPECT_NE(err.find("cannot open"), std::string::npos);
  EXPECT_EQ(prepared, 0);
  Log::SetEcho(true);
}

// A run that waits for background work sees a file open (or fail to) in
// the first frame, however long the opening takes: frames replay the same.
TEST_F(VideoPlayerTest, AwaitingBackgroundWorkSettlesTheOpeningInTheFirstFrame) {
  Log::SetEcho(false);
  rt.SetAwaitsBackgroundWork(true);
  player->SetUrl(RedBlueClip());
  player->Play();
  // A single step with no sleeping or retrying: the step itself has to wait for the worker.
  rt.Step(kDt);
  EXPECT_TRUE(player->isPrepared()) << player->error();
  EXPECT_EQ(prepared, 1);
  rt.Step(kDt);
  EXPECT_EQ(started, 1) << "playback begins on the frame after";

  std::string err;
  VideoPlayer* missing = SceneObject::Create("missing")->Add<VideoPlayer>();
  missing->onError = [&](VideoPlayer&, const std::string& e) { err = e; };
  missing->SetUrl("/nonexistent/video.mp4");
  missing->Play();
  // A failed opening must settle in one step too, with the error reported and preparation over.
  rt.Step(kDt);
  EXPECT_FALSE(missing->isPreparing());
  EXPECT_NE(err.find("cannot open"), std::string::npos);
  Log::SetEcho(true);
}

}  // namespace

#include "engine/ui/image.h"
#include "engine/video/video_surface.h"

namespace {

TEST_F(VideoPlayerTest, ASurfaceShowsTheCurrentPictureFittedInItsParent) {
  // A process-wide setting, put back at the end so that later tests do not inherit it.
  Application::SetHeadless(true);
  SceneObject* frame = SceneObject::Create("frame");
  frame->rect().SetSizeDelta({400, 400});
  SceneObject* screen = SceneObject::Create("screen", frame);
  auto* image = screen->Add<RawImage>();
  auto* p = screen->Add<VideoPlayer>();
  auto* surface = screen->Add<VideoSurface>();
  p->SetUrl(RedBlueClip());
  p->fit = VideoFit::FitInside;
  p->Play();
  // StepUntilPrepared watches the fixture's own player, not this one, so the wait is written out
  // here.
  for (int i = 0; i < 600 && !p->isPrepared(); ++i) {
    rt.Step(kDt);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(p->isPrepared());
  for (int i = 0; i < 70; ++i) rt.Step(kDt);  // past one second: blue
  EXPECT_FALSE(p->decodePictures) << "headless runs decode only on demand";
  // Stepping alone makes no texture here; the refresh below does.
  EXPECT_EQ(surface->texture(), nullptr);
  VideoSurface::RefreshAll();
  ASSERT_NE(surface->texture(), nullptr);
  EXPECT_EQ(image->texture, surface->texture());
  EXPECT_EQ(surface->texture()->size(), glm::ivec2(64, 48)) << "not drawn: pictures at the video's own size";
  Rgba8 c = surface->texture()->GetPixel(32, 24);
  EXPECT_GT(c.b, 200);
  EXPECT_LT(c.r, 60);
  // 64x48 fitted inside 400x400: 400 wide, 300 high.
  EXPECT_NEAR(screen->rect().rect().size.x, 400, 0.01);
  // The width is the tighter limit: 400 / 64 = 6.25, and 48 * 6.25 = 300.
  EXPECT_NEAR(screen->rect().rect().size.y, 300, 0.01);
  Application::SetHeadless(false);
}

}  // namespace
