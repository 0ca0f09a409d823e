// A video patient's treatment video played in segments on a real (generated)
// two-second clip: requests wait for the load, each replaces the one before,
// loops seek back without stopping, and the patient going away lets go of
// the player and of VideoMgr.
#include "game/treatment/segmented_video.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_kinds.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/resources/resources.h"
#include "engine/video/video_player.h"
#include "game/base/singleton.h"
#include "game/video/video_mgr.h"
#include "tests/game/treatroom/test_media.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::VideoPlayer;
using game::SegmentedVideo;

constexpr float kFrame = 1.f / 60.f;

// The patient: a controller object carrying the player and the helper.
class Patient : public engine::Named<Patient> {};

class SegmentedVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    game::ResetSingletonsForTests();
    root = fs::temp_directory_path() / ("segmented-video-" + std::to_string(::getpid()));
    treatroom_test::AddVideo(root.string(), "xray", treatroom_test::TwoSecondClip());
    engine::Resources::ResetForTests();
    engine::Resources::SetRoots({root.string()});
    engine::InstallEngineAssetKinds();
    patient = SceneObject::Create("patient");
    player = SceneObject::Create("video", patient)->Add<VideoPlayer>();
    video = SegmentedVideo::On(*patient->Add<Patient>(), player, "xray");
  }
  void TearDown() override {
    game::ResetSingletonsForTests();
    engine::Resources::ResetForTests();
    fs::remove_all(root);
  }
  // Frames until `done`, giving the player's opening thread a moment.
  bool RunUntil(const std::function<bool()>& done, double seconds = 6) {
    const double end = rt.time().time + seconds;
    while (rt.time().time < end) {
      if (done()) return true;
      Frame();
      for (VideoPlayer* p : rt.FindAll<VideoPlayer>(false))
        if (!p->url().empty() && !p->isPrepared() && p->error().empty()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          break;
        }
    }
    return done();
  }
  void Frame() { rt.Step(kFrame); }
  void Run(double seconds) {
    const double end = rt.time().time + seconds;
    while (rt.time().time < end) Frame();
  }

  engine::Runtime rt;
  fs::path root;
  SceneObject* patient = nullptr;
  VideoPlayer* player = nullptr;
  SegmentedVideo* video = nullptr;
};

TEST_F(SegmentedVideoTest, ARequestMadeBeforeTheLoadRunsOnceTheVideoIsThere) {
  std::vector<double> pauses;
  video->Load();
  video->PlayTo(0.8f, [&] { pauses.push_back(player->time()); });
  EXPECT_FALSE(video->loaded());
  ASSERT_TRUE(RunUntil([&] { return !pauses.empty(); }));
  EXPECT_NEAR(pauses[0], 0.8, 2 * kFrame);
  EXPECT_TRUE(player->isPaused());
  // The next segment plays on from there.
  video->PlayTo(1.5f, [&] { pauses.push_back(player->time()); });
  ASSERT_TRUE(RunUntil([&] { return pauses.size() == 2; }));
  EXPECT_NEAR(pauses[1], 1.5, 2 * kFrame);
  Run(0.5);
  EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(SegmentedVideoTest, ALoopSeeksBackWithoutEverStoppingThePlayer) {
  video->Load();
  video->Loop(0.2f, 0.6f);
  ASSERT_TRUE(RunUntil([&] { return player->isPlaying(); }));
  double lowest = 10, highest = 0;
  int wraps = 0;
  double last = player->time();
  for (double t = 0; t < 2.5; t += kFrame) {
    Frame();
    ASSERT_TRUE(player->isPrepared()) << "a loop never unprepares the player";
    const double now = player->time();
    if (now < last) ++wraps;
    last = now;
    if (t > 0.7) lowest = std::min(lowest, now);
    highest = std::max(highest, now);
  }
  EXPECT_GE(wraps, 4) << "0.4 s passes for 2.5 s";
  EXPECT_GE(lowest, 0.2 - 1e-6);
  EXPECT_LE(highest, 0.6 + 2 * kFrame);
  // A span past the end of the clip loops at the clip's end.
  video->Loop(1.5f, 5.f);
  ASSERT_TRUE(RunUntil([&] { return player->time() > 1.9; }));
  ASSERT_TRUE(RunUntil([&] { return player->time() < 1.6 && player->isPlaying(); }, 1));
}

// The child takes the tool while the video still plays to its first pause
// point (or loops): the new request replaces the old one, and the video plays
// on from wherever it is; the old callback never comes.
TEST_F(SegmentedVideoTest, EachRequestReplacesTheOneBefore) {
  std::vector<std::string> calls;
  video->Load();
  video->PlayTo(1.8f, [&] { calls.push_back("first pause"); });
  ASSERT_TRUE(RunUntil([&] { return player->time() > 0.5; }));
  video->PlayTo(1.2f, [&] { calls.push_back("tool taken"); });
  const double from = player->time();
  ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }));
  EXPECT_NEAR(player->time(), 1.2, 2 * kFrame);
  EXPECT_GT(from, 0.5) << "no jump back";

  video->Loop(0.f, 0.5f);
  Run(0.6);
  video->PlaySegment(1.f, 1.4f, [&] { calls.push_back("segment"); });
  EXPECT_NEAR(player->time(), 1.0, 1e-6) << "a segment starts at its own start";
  ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
  EXPECT_NEAR(player->time(), 1.4, 2 * kFrame);
  Run(1);
  EXPECT_NEAR(player->time(), 1.4, 1e-6) << "the loop ended with the segment's request";

  video->PauseAt(0.3f);
  EXPECT_NEAR(player->time(), 0.3, 1e-6);
  EXPECT_TRUE(player->isPaused());
  video->PlayOn();
  ASSERT_TRUE(RunUntil([&] { return player->time() > 1.9; }, 3));
  video->PlayTo(2.5f, [&] { calls.push_back("past the end"); });
  Run(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"tool taken", "segment"}));
  EXPECT_TRUE(engine::Log::Contains("is shorter than 2.5")) << "a point past the end is said, not waited for";
}

// The patient goes away with a pause armed (deactivated or destroyed): the
// player is let go of, and the next video patient's pauses are taken.
TEST_F(SegmentedVideoTest, ThePatientGoingAwayLetsGoOfThePlayerAndOfVideoMgr) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    if (destroy) {
      patient = SceneObject::Create("patient 2");
      player = SceneObject::Create("video", patient)->Add<VideoPlayer>();
      video = SegmentedVideo::On(*patient->Add<Patient>(), player, "xray");
    }
    int calls = 0;
    video->Load();
    video->PlayTo(1.9f, [&] { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return player->isPlaying(); }));
    game::VideoMgr* mgr = game::VideoMgr::Instance();
    ASSERT_TRUE(mgr->armed());
    engine::Ref<VideoPlayer> watched(player);
    if (destroy) {
      patient->Destroy();
    } else {
      patient->SetActive(false);
    }
    Frame();
    EXPECT_FALSE(mgr->armed());
    if (watched) {
      EXPECT_TRUE(watched->url().empty()) << "the clip is taken off";
      EXPECT_FALSE(watched->isPlaying());
    }
    Run(2);
    EXPECT_EQ(calls, 0);

    SceneObject* next = SceneObject::Create("next patient");
    VideoPlayer* nextPlayer = next->Add<VideoPlayer>();
    nextPlayer->SetUrl(treatroom_test::TwoSecondClip());
    int nextCalls = 0;
    mgr->PauseAtCertainSecond(nextPlayer, 0.3f, [&] { ++nextCalls; });
    ASSERT_TRUE(RunUntil([&] { return nextCalls == 1; }));
    next->Destroy();
    Frame();
  }
}

}  // namespace
