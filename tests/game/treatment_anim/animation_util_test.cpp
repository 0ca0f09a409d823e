/*
 * Runs the animation helpers AnimationUtil and BoneAnimUtil on a two-bone figure parsed from JSON,
 * stepping the runtime in fixed frames. SetUp leaves a graphic in the red skin playing idle; a
 * test then calls a helper, advances some frames and reads the pose or the entry on track 0. The
 * waiting helpers return routines, which a host object runs while the test counts the frames until
 * they end. Singletons are reset before and after each test so that no state carries over.
 */
#include "game/base/animation_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/base/bone_anim_util.h"
#include "game/base/singleton.h"

using engine::Routine;
using engine::RoutineHandle;
using engine::SceneObject;
using engine::SkeletonImage;
using game::AnimationUtil;
using game::BoneAnimUtil;

namespace {

// Expected frame counts follow from this step: 0.5 s is 30 frames and 1 s is 60.
constexpr float kFrame = 1.f / 60.f;

// The values make poses easy to predict: close turns the lid 180 degrees per second, and syringe
// moves it 100 units per second, so x is 100 times the animation time. The lid is bone 1 and part
// 0 in the checks.
const char* kFigure = R"({
  "bones": [ { "name": "root" }, { "name": "lid", "parent": "root" } ],
  "parts": [ { "name": "lid", "bone": "lid", "sprite": "lid.svg", "width": 10, "height": 10 } ],
  "skins": [ { "name": "red", "sprites": { "lid": "lid_red.svg" } },
             { "name": "blue", "sprites": { "lid": "lid_blue.svg" } } ],
  "animations": [
    { "name": "close", "duration": 0.5,
      "bones": { "lid": { "rotate": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 90 } ] } } },
    { "name": "idle", "duration": 1 },
    { "name": "a", "duration": 0.25 },
    { "name": "b", "duration": 0.5 },
    { "name": "c", "duration": 1 },
    { "name": "syringe", "duration": 2.5,
      "bones": { "lid": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 2.5, "x": 250, "y": 0 } ] } } }
  ]
})";

// Owns the routines under test, as a page or a tool would.
class Host : public engine::Named<Host> {};

class AnimationUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ResetSingletonsForTests();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::SkeletonLoad load = engine::SkeletonData::Parse(kFigure, "test/lid.json");
    ASSERT_TRUE(load) << load.error;
    SceneObject* o = SceneObject::Create("lid");
    {
      // The fields are set while the hold is in scope so that the graphic is first built with all
      // of them. Later tests rely on a single build, in red, with idle playing.
      engine::Runtime::WakeHold hold(rt);
      graphic = o->Add<SkeletonImage>();
      graphic->SetSkeletonData(load.data);
      graphic->initialSkinName = "red";
      graphic->startingAnimation = "idle";
    }
    host = SceneObject::Create("host")->Add<Host>();
    anim = AnimationUtil::Instance();
    bone = BoneAnimUtil::Instance();
    ASSERT_TRUE(anim && bone && graphic->valid());
  }
  void TearDown() override { game::ResetSingletonsForTests(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  // Starts `r` and counts the frames until it has ended.
  int FramesToFinish(Routine r) {
    RoutineHandle h = host->StartRoutine(std::move(r));
    int frames = 0;
    // The cap keeps a routine that never ends from hanging the test.
    while (h.running() && frames < 1000) {
      rt.Step(kFrame);
      ++frames;
    }
    return frames;
  }
  // Tests compare this pointer before and after a call to see whether the track was left alone.
  engine::TrackEntry* Current() { return graphic->state()->GetCurrent(0); }

  engine::Runtime rt;
  SkeletonImage* graphic = nullptr;
  Host* host = nullptr;
  AnimationUtil* anim = nullptr;
  BoneAnimUtil* bone = nullptr;
};

// Pausing is kept apart from the state's time scale, so Play sets the scale back to 1 and the
// track still stands at 0 after ten frames.
TEST_F(AnimationUtilTest, PlayResetsTheStateTimeScaleButAPauseSurvivesIt) {
  graphic->state()->timeScale = 0.25f;
  anim->Pause(graphic);
  anim->Play(graphic, "close", false);
  EXPECT_FLOAT_EQ(graphic->state()->timeScale, 1.f);
  Frames(10);
  EXPECT_FLOAT_EQ(Current()->trackTime(), 0.f) << "still frozen: Play touches only the state's scale";
  anim->PausePlay(graphic);
  Frames(15);
  // 15 frames are 0.25 s, half of close, so the lid stands at 45 of its 90 degrees.
  EXPECT_NEAR(Current()->trackTime(), 0.25f, 1e-4);
  EXPECT_NEAR(graphic->skeleton()->pose().bones[1].rotation, 45.f, 1e-2);
}

TEST_F(AnimationUtilTest, PlayListLoopsOnlyTheLastOfSeveralNames) {
  graphic->state()->timeScale = 2;
  bone->PlayList(graphic, {"a", "b", "c"}, true);
  EXPECT_FLOAT_EQ(graphic->state()->timeScale, 2.f) << "PlayList leaves the time scale alone";
  graphic->state()->timeScale = 1;
  engine::TrackEntry* first = Current();
  ASSERT_EQ(first->animationName(), "a");
  ASSERT_NE(first->next(), nullptr);
  ASSERT_NE(first->next()->next(), nullptr);
  EXPECT_FALSE(first->loop);
  EXPECT_FALSE(first->next()->loop);
  EXPECT_TRUE(first->next()->next()->loop);
  // The first animation ends at 0.25 s and the second at 0.75 s, so 20 frames land in b and 50
  // frames in c.
  Frames(20);  // 0.33 s
  EXPECT_EQ(Current()->animationName(), "b");
  Frames(30);  // 0.83 s
  EXPECT_EQ(Current()->animationName(), "c");
  Frames(180);
  EXPECT_EQ(Current()->animationName(), "c") << "the last one keeps looping";
  // After 230 frames, or 3.83 s, c has run for about 3.08 s at 1 s per loop; asking for two loops
  // leaves a margin.
  EXPECT_GE(Current()->completedLoops(), 2);
}

TEST_F(AnimationUtilTest, PlayListWithOneNamePlaysItOnceEvenWhenLooping) {
  bone->PlayList(graphic, {"b"}, true);
  EXPECT_FALSE(Current()->loop);
  // 1.5 s would be three rounds of b, but it completes one and holds at its end, 0.5 s.
  Frames(90);
  EXPECT_EQ(Current()->completedLoops(), 1);
  EXPECT_FLOAT_EQ(Current()->AnimationTime(), 0.5f);

  engine::TrackEntry* before = Current();
  bone->PlayList(graphic, {}, true);
  EXPECT_EQ(Current(), before) << "an empty list does nothing";
}

TEST_F(AnimationUtilTest, StopLetsThePoseGoAtOnce) {
  anim->Play(graphic, "close", false);
  Frames(30);
  EXPECT_NEAR(graphic->skeleton()->pose().bones[1].rotation, 90.f, 1e-3);
  anim->Stop(graphic);
  // Stopping puts an empty entry on the track instead of clearing it, so Current stays non-null.
  // The lid is back at its rest angle one frame later.
  EXPECT_TRUE(Current()->isEmpty());
  Frames(1);
  EXPECT_NEAR(graphic->skeleton()->pose().bones[1].rotation, 0.f, 1e-4);
}

TEST_F(AnimationUtilTest, ChangeSkinIgnoresUnusableRequests) {
  SceneObject* bare = SceneObject::Create("bare");
  SkeletonImage* noData = bare->Add<SkeletonImage>();
  struct Case {
    const char* what;
    SkeletonImage* graphic;
    std::string skin;
  };
  const Case cases[] = {{"no graphic", nullptr, "blue"},
                        {"empty skin", graphic, ""},
                        {"the skin already set", graphic, "red"},
                        {"no skeleton data", noData, "blue"},
                        {"no such skin", graphic, "green"}};
  // Playing close makes an unwanted restart visible, because a rebuilt state would be back at
  // idle.
  anim->Play(graphic, "close", false);
  Frames(6);
  for (const Case& c : cases) {
    anim->ChangeSkin(c.graphic, c.skin);
    EXPECT_EQ(graphic->buildCount(), 1) << c.what;
    EXPECT_EQ(graphic->initialSkinName, "red") << c.what;
    EXPECT_EQ(Current()->animationName(), "close") << c.what << ": the state must not restart";
  }
  // The skin name must not be stored either when there is no data to look it up in.
  EXPECT_EQ(noData->initialSkinName, "");
}

TEST_F(AnimationUtilTest, ChangeSkinRebuildsAndRestartsTheState) {
  anim->Play(graphic, "close", false);
  Frames(6);
  anim->ChangeSkin(graphic, "blue");
  // The first build came from SetUp, so a skin change costs exactly one more.
  EXPECT_EQ(graphic->buildCount(), 2);
  EXPECT_EQ(graphic->initialSkinName, "blue");
  EXPECT_EQ(*graphic->skeleton()->pose().sprites[0], "lid_blue.svg");
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->animationName(), "idle") << "back to the starting animation, as on creation";
  EXPECT_FLOAT_EQ(Current()->trackTime(), 0.f);
}

TEST_F(AnimationUtilTest, PlayAndWaitLastsTheDurationWhateverTheGraphicSpeed) {
  EXPECT_EQ(FramesToFinish(anim->PlayAndWait(graphic, "close")), 30);
  EXPECT_EQ(Current()->animationName(), "close");
  EXPECT_FALSE(Current()->loop);
  anim->Pause(graphic);
  // The wait is taken from the animation's duration and not from the track's progress, so a pause
  // can't block it.
  EXPECT_EQ(FramesToFinish(bone->PlayAndWait(graphic, "close")), 30) << "a paused graphic doesn't stretch the wait";
  anim->PausePlay(graphic);
  graphic->timeScale = 3;
  // At three times the speed idle is over after 20 frames, yet the wait still lasts its full
  // second.
  EXPECT_EQ(FramesToFinish(anim->PlayAndWait(graphic, "idle")), 60);
}

TEST_F(AnimationUtilTest, PlayListAndWaitSumsDurationsAndStartsNothing) {
  engine::TrackEntry* before = Current();
  // 0.25 + 0.5 + 1 is 1.75 s, which is 105 frames.
  EXPECT_EQ(FramesToFinish(bone->PlayListAndWait(graphic, {"a", "b", "c"})), 105);
  EXPECT_EQ(Current(), before);
}

TEST_F(AnimationUtilTest, PlayFromACertainFrameLimitsTheSpanAndWaitsItsLength) {
  RoutineHandle h = host->StartRoutine(anim->PlayFromACertainFrame(graphic, "syringe", 1.0f, 1.5f));
  // No frame has passed yet: starting the routine already runs it up to its first wait.
  ASSERT_EQ(Current()->animationName(), "syringe");
  EXPECT_FLOAT_EQ(Current()->animationStart(), 1.0f);
  EXPECT_FLOAT_EQ(Current()->animationEnd(), 1.5f);
  rt.Step(kFrame);
  EXPECT_NEAR(graphic->skeleton()->pose().bones[1].x, 100.f + 100.f * kFrame, 1e-2) << "starts at 1.0 s";
  // Starts at 1 because the frame stepped above belongs to the 30 frames of the 0.5 s span.
  int frames = 1;
  while (h.running() && frames < 1000) {
    rt.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  Frames(30);
  // The full animation would go on to 250; the entry's end time stops it at 150.
  EXPECT_NEAR(graphic->skeleton()->pose().bones[1].x, 150.f, 1e-3) << "holds at the end time";

  EXPECT_EQ(FramesToFinish(bone->PlayFromACertainFrame(graphic, "syringe", 2.0f, 1.5f)), 30)
      << "the wait is |end - start|";
}

TEST_F(AnimationUtilTest, PlayTimeAndMissingAnimations) {
  EXPECT_FLOAT_EQ(anim->PlayTime(graphic, "syringe"), 2.5f);
  EXPECT_FLOAT_EQ(anim->PlayTime(graphic, "Syringe"), 0.f) << "exact names only";
  EXPECT_TRUE(engine::Log::Contains("animation 'Syringe' not found"));
  engine::TrackEntry* before = Current();
  // This wait comes from the two times passed in, so it lasts 1 s even without the animation.
  // PlayAndWait has to ask for the duration, gets 0 and ends on the first step.
  EXPECT_EQ(FramesToFinish(anim->PlayFromACertainFrame(graphic, "nope", 0, 1)), 60);
  EXPECT_EQ(Current(), before) << "a missing animation leaves the current entry untouched";
  EXPECT_EQ(FramesToFinish(anim->PlayAndWait(graphic, "nope")), 1) << "counts as 0 s: the shortest wait";
  EXPECT_EQ(FramesToFinish(anim->PlayAndWait(nullptr, "close")), 1);
}

}  // namespace
