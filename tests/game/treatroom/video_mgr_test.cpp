// VideoMgr on a real player and a real (generated) video file: pausing at a
// second, replacing the armed pause, refusing points past the clip's end.
#include "game/video/video_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/video/video_player.h"
#include "game/base/singleton.h"
#include "tests/game/treatroom/test_media.h"

namespace {

using engine::VideoPlayer;
using game::VideoMgr;

// One frame at 60 a second. The tests allow 2 * kDt, about 0.033 s, around a stopping point, since
// the video is only looked at once per frame.
constexpr float kDt = 1.f / 60.f;

// Gives each test its own runtime, a fresh VideoMgr and one player holding the two-second clip.
// Frames are stepped by hand, so game time moves only through Frame, while the clip is opened in
// real time.
class VideoMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    // Comes before Instance() so that a pause armed by an earlier test can't make this one's be
    // refused.
    game::ResetSingletonsForTests();
    player = engine::SceneObject::Create("video")->Add<VideoPlayer>();
    player->SetUrl(treatroom_test::TwoSecondClip());
    videos = VideoMgr::Instance();
  }
  void Frame() { rt.Step(kDt); }
  // Frames until `done`, giving the player's decoding thread time to open the file.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
    // `done` is checked before each frame, so a condition that already holds costs none. 600
    // frames are ten game seconds.
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frame();
      for (VideoPlayer* p : rt.FindAll<VideoPlayer>(false))
        if (!p->url().empty() && !p->isPrepared()) {
          // Without the sleep the frames could run out before the file is open. One sleep per
          // frame is enough however many players are waiting, so 600 frames add about 1.2 s of
          // real sleep.
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          break;
        }
    }
    // Asked once more because the last frame may be the one that fulfilled it.
    return done();
  }

  engine::Runtime rt;
  VideoPlayer* player = nullptr;
  VideoMgr* videos = nullptr;
};

TEST_F(VideoMgrTest, PausesAtTheSecondAndCallsBackOnce) {
  int calls = 0;
  double timeAtCall = -1;
  videos->PauseAtCertainSecond(player, 1.f, [&] {
    ++calls;
    timeAtCall = player->time();
  });
  // The pause counts as armed at once, before the player has opened its file.
  EXPECT_TRUE(videos->flag);
  ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
  EXPECT_NEAR(timeAtCall, 1.0, 2 * kDt);
  EXPECT_FALSE(videos->flag);
  EXPECT_TRUE(player->isPaused());
  // Paused there: time stands and the callback doesn't come again.
  const double held = player->time();
  // Half a second of frames, enough to show a video that plays on or a callback that repeats.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(player->time(), held);
  // The paused video keeps its clip, ready for the next segment.
  EXPECT_FALSE(player->url().empty());
}

TEST_F(VideoMgrTest, PlaysAtTheSpeedAsked) {
  double gameTimeAtCall = -1;
  const double start = rt.time().time;
  videos->PauseAtCertainSecond(
      player, 1.f, [&] { gameTimeAtCall = rt.time().time; }, 2.f);
  ASSERT_TRUE(FramesUntil([&] { return gameTimeAtCall >= 0; }));
  // Preparing takes some frames; once playing, one video second is half a game second.
  EXPECT_FLOAT_EQ(player->playbackSpeed(), 2.f);
  // At double speed the second of video takes 0.5 s, which leaves 0.5 s for preparing. At normal
  // speed the playback alone would use up the whole limit.
  EXPECT_LT(gameTimeAtCall - start, 1.0);
}

TEST_F(VideoMgrTest, ASecondPauseWhileOneIsArmedIsRefused) {
  std::vector<std::string> calls;
  videos->PauseAtCertainSecond(player, 0.5f, [&] { calls.push_back("first"); });
  // The refused point lies before the armed one, so if it were taken the video would stop at 0.2 s
  // and the checks below would fail.
  videos->PauseAtCertainSecond(player, 0.2f, [&] { calls.push_back("second"); });
  EXPECT_FLOAT_EQ(videos->time, 0.5f);
  ASSERT_TRUE(FramesUntil([&] { return !calls.empty(); }));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_NEAR(player->time(), 0.5, 2 * kDt);
}

TEST_F(VideoMgrTest, SetTimePlayReplacesTheArmedPauseAndPlaysFromItsStart) {
  std::vector<std::string> calls;
  videos->PauseAtCertainSecond(player, 1.8f, [&] { calls.push_back("armed"); });
  // The player is prepared first, so the seek can be checked straight after the call.
  ASSERT_TRUE(FramesUntil([&] { return player->isPrepared(); }));
  player->Pause();
  videos->StartRoutine(videos->SetTimePlay(player, 1.f, 1.4f, [&] { calls.push_back("segment"); }));
  // No frame has run since StartRoutine: the seek, the new stopping point and the start of
  // playback all happen before the routine first waits.
  EXPECT_NEAR(player->time(), 1.0, 1e-9);
  EXPECT_FLOAT_EQ(videos->time, 1.4f);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->playbackSpeed(), 1.f);
  ASSERT_TRUE(FramesUntil([&] { return !calls.empty(); }));
  // One second of frames. From 1.4 s a video still playing would pass the replaced point at 1.8 s
  // after 0.4 s and record "armed".
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"segment"});
  EXPECT_NEAR(player->time(), 1.4, 2 * kDt);
}

TEST_F(VideoMgrTest, ACallbackMayPlayTheNextSegment) {
  std::vector<double> stops;
  videos->PauseAtCertainSecond(player, 0.5f, [&] {
    stops.push_back(player->time());
    // The new pause is armed while the manager is still inside the old one's callback. If the
    // manager cleared its state after the callback returned, this pause would be lost and `stops`
    // would stay at one entry.
    videos->StartRoutine(videos->SetTimePlay(player, 0.5f, 1.0f, [&] { stops.push_back(player->time()); }));
  });
  ASSERT_TRUE(FramesUntil([&] { return stops.size() == 2; }));
  EXPECT_NEAR(stops[0], 0.5, 2 * kDt);
  EXPECT_NEAR(stops[1], 1.0, 2 * kDt);
}

// One video patient armed a pause and went away before reaching it; the next
// patient's pause must still be taken (seen at once, or after frames in
// which the manager watched nothing).
TEST_F(VideoMgrTest, APauseArmedOnADestroyedPlayerIsDroppedAndBlocksNothing) {
  // One frame covers the manager noticing the loss at once, thirty cover a longer stretch with
  // nothing to watch.
  for (int framesBetween : {1, 30}) {
    SCOPED_TRACE(framesBetween);
    engine::SceneObject* gone = engine::SceneObject::Create("first patient");
    VideoPlayer* first = gone->Add<VideoPlayer>();
    first->SetUrl(treatroom_test::TwoSecondClip());
    int firstCalls = 0, nextCalls = 0;
    // 1.9 s is far beyond what the video can reach before its object is destroyed, so firstCalls
    // must stay 0.
    videos->PauseAtCertainSecond(first, 1.9f, [&] { ++firstCalls; });
    ASSERT_TRUE(videos->flag);
    gone->Destroy();
    for (int i = 0; i < framesBetween; ++i) Frame();
    EXPECT_FALSE(videos->armed());
    videos->PauseAtCertainSecond(player, 0.4f, [&] { ++nextCalls; });
    EXPECT_TRUE(videos->armed()) << "the next patient's pause is taken";
    ASSERT_TRUE(FramesUntil([&] { return nextCalls > 0; }));
    EXPECT_EQ(firstCalls, 0);
    EXPECT_NEAR(player->time(), 0.4, 2 * kDt);
    // Rewinds for the next round; otherwise the player would already stand at the 0.4 s point.
    player->SetTime(0);
  }
}

TEST_F(VideoMgrTest, PlayOnToReplacesTheArmedPauseAndPlaysOnFromWhereTheVideoIs) {
  std::vector<std::string> calls;
  videos->PauseAtCertainSecond(player, 0.5f, [&] { calls.push_back("first"); });
  // Brings the video to a stop at 0.5 s, so that playing on can be told apart from starting over.
  ASSERT_TRUE(FramesUntil([&] { return !calls.empty(); }));
  videos->PauseAtCertainSecond(player, 1.9f, [&] { calls.push_back("armed"); });
  videos->PlayOnTo(player, 1.2f, [&] { calls.push_back("on"); });
  ASSERT_TRUE(FramesUntil([&] { return calls.size() == 2; }));
  // One second of frames from 1.2 s would carry a running video past 1.9 s, where the replaced
  // pause would record "armed".
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "on"}));
  EXPECT_NEAR(player->time(), 1.2, 2 * kDt) << "no jump back: it played on from 0.5 s";

  videos->PlayOnTo(player, 2.5f, [&] { calls.push_back("past the end"); });
  // The clip lasts 2 s, so a stop at 2.5 s is refused and nothing is armed. That leaves room for
  // the pause on the next line to be taken.
  EXPECT_FALSE(videos->flag);
  videos->PauseAtCertainSecond(player, 1.9f, [&] { calls.push_back("disarmed"); });
  videos->DisarmFor(player);
  EXPECT_FALSE(videos->flag);
  EXPECT_FALSE(player->url().empty()) << "disarming leaves the clip on";
  // The armed point was 0.7 s ahead and these frames last 1.5 s, so a pause still armed would have
  // called back.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_EQ(calls.size(), 2u);
}

// Points past the end of the two-second clip, on a player that is not
// prepared yet (the length is read from the file) and on one that is.
TEST_F(VideoMgrTest, PointsPastTheClipsEndAreIgnored) {
  // The unprepared case has to come first, as both rounds share the player and the second one
  // prepares it.
  for (bool prepared : {false, true}) {
    SCOPED_TRACE(prepared ? "prepared" : "not prepared");
    if (prepared) {
      player->Prepare();
      ASSERT_TRUE(FramesUntil([&] { return player->isPrepared(); }));
    }
    int calls = 0;
    videos->PauseAtCertainSecond(player, 2.5f, [&] { ++calls; });
    EXPECT_FALSE(videos->flag);
    // The start at 0.5 s is valid and only the end is past the clip. The time still being 0 shows
    // the end is checked before any seek.
    videos->StartRoutine(videos->SetTimePlay(player, 0.5f, 3.f, [&] { ++calls; }));
    EXPECT_FALSE(videos->flag);
    EXPECT_EQ(player->time(), 0.0);
    // 200 frames are about 3.3 s, longer than the clip, so playback started by mistake would have
    // had time to reach its end.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(VideoMgrTest, ClearCountTimeDisarmsAndTakesTheClipOff) {
  int calls = 0;
  videos->PauseAtCertainSecond(player, 0.5f, [&] { ++calls; });
  // Unlike DisarmFor, this also takes the clip off the watched player, so it needs a new URL
  // before it can play again.
  videos->ClearCountTime();
  EXPECT_FALSE(videos->flag);
  EXPECT_FALSE(videos->vp);
  EXPECT_EQ(videos->time, 0.f);
  EXPECT_TRUE(player->url().empty());
  // 1.5 s of frames, well past the 0.5 s point that was armed.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoMgrTest, StopDisarmsAndStopsThePlayer) {
  int calls = 0;
  engine::SceneObject* otherObject = engine::SceneObject::Create("other");
  VideoPlayer* other = otherObject->Add<VideoPlayer>();
  other->SetUrl(treatroom_test::TwoSecondClip());
  videos->Play(other);
  videos->PauseAtCertainSecond(player, 1.9f, [&] { ++calls; });
  ASSERT_TRUE(FramesUntil([&] { return other->isPlaying() && player->isPlaying(); }));
  // The pause is armed on `player`, yet stopping `other` drops it too: Stop clears the manager's
  // one armed pause whichever player it is given.
  videos->Stop(other);
  EXPECT_FALSE(videos->flag);
  EXPECT_FALSE(other->isPlaying());
  EXPECT_FALSE(other->isPrepared());
  // The watched player lost its clip with the armed pause.
  EXPECT_TRUE(player->url().empty());
  // Two seconds of frames, beyond the 1.9 s point.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

TEST_F(VideoMgrTest, AwayFromTheAppPlayingVideosPauseAndPlayOnWhenBack) {
  player->Play();
  VideoPlayer* paused = engine::SceneObject::Create("paused video")->Add<VideoPlayer>();
  paused->SetUrl(treatroom_test::TwoSecondClip());
  // Prepared but never played, so it shows whether coming back starts only the videos that were
  // playing.
  paused->Prepare();
  ASSERT_TRUE(FramesUntil([&] { return player->isPlaying() && paused->isPrepared(); }));
  // Moves the time off zero, so a restart from the beginning would show in the comparison with
  // `at`.
  for (int i = 0; i < 10; ++i) Frame();
  const double at = player->time();
  rt.NotifyPause(true);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), at);
  rt.NotifyPause(false);
  // Checked without a frame in between: playback resumes within the notification itself.
  EXPECT_TRUE(player->isPlaying()) << "plays on from where it was";
  EXPECT_FALSE(paused->isPlaying()) << "a video paused before stays paused";
  // Focus is tested apart from pause, since either notification alone has to stop the video and
  // start it again.
  rt.NotifyFocus(false);
  EXPECT_FALSE(player->isPlaying()) << "losing the focus pauses it too";
  rt.NotifyFocus(true);
  EXPECT_TRUE(player->isPlaying());
}

}  // namespace
