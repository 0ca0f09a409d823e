/*
 * Drives tweens and sequences through a real Runtime and checks positions, callbacks and lifetimes
 * step by step. Creating a tween registers it with the current runtime's manager, and each rt.Step
 * moves it on; nothing changes in between except by a kill that completes. Most tests use linear
 * easing and steps of 0.125 s, so the expected numbers can be worked out by hand. A Ref<Tween> is
 * how a test sees that a tween has been deleted, since it then turns false. The later tests cover
 * sequences, coroutines that wait for tweens, and the manager's lifetime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// Frame times that add up exactly in binary, so timings can be compared exactly.
constexpr float kDt = 0.125f;

// A graphic with a colour, standing in for images and texts.
class Swatch : public Named<Swatch> {
 public:
  glm::vec4 color() const { return color_; }
  void SetColor(glm::vec4 c) { color_ = c; }

 private:
  // Opaque white, so a linear fade to 0 has an alpha of 0.5 half way and any change to the other
  // channels shows.
  glm::vec4 color_{1, 1, 1, 1};
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The log is shared by all tests in the program, and some of them count its lines or expect
    // none, so each starts with an empty one.
    Log::Clear();
    object = SceneObject::Create("o");
  }
  void Steps(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) rt.Step(dt);
  }
  float X() const { return object->rect().localPosition().x; }

  Runtime rt;
  SceneObject* object = nullptr;
};

TEST_F(TweenTest, MovesOverItsDurationAndCompletesOnce) {
  int done = 0;
  MoveLocalTo(object, {8, 0, 0}, 1.f).UseEase(Ease::Linear).OnDone([&] { ++done; });
  std::vector<float> xs;
  // Ten steps for a tween of eight: the last two show that it rests at its target and does not
  // call OnDone again.
  for (int i = 0; i < 10; ++i) {
    rt.Step(kDt);
    xs.push_back(X());
  }
  EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(IsTweening(object));
}

TEST_F(TweenTest, UsesTheDefaultEaseUnlessTold) {
  Tween& t = MoveLocalTo(object, {4, 0, 0}, 1.f);
  EXPECT_EQ(t.ease(), kDefaultEase);
  Steps(4);  // half way
  // The default curve is at 0.75 when half the time has passed, so X is 3. A linear move would be
  // at 2.
  EXPECT_FLOAT_EQ(X(), 4 * EaseValue(kDefaultEase, 0.5f));
}

TEST_F(TweenTest, ReadsItsStartWhenTheDelayEnds) {
  MoveLocalAxisTo(object, Axis::X, 10.f, 1.f).UseEase(Ease::Linear).Delay(0.5f);
  Steps(2);
  EXPECT_EQ(X(), 0);
  // The start is read when the delay ends, not when the tween is made. From 6 to 10, half way is
  // 8; a start remembered from creation, 0, would give 5.
  object->rect().SetLocalPosition({6, 3, 0});  // moved by someone else before it starts
  Steps(2);                                    // starts, at zero progress
  EXPECT_EQ(X(), 6);
  Steps(4);
  EXPECT_EQ(X(), 8);
  EXPECT_EQ(object->rect().localPosition().y, 3) << "a one-axis move leaves the other axes alone";
}

TEST_F(TweenTest, RelativeAndAnchoredMoves) {
  object->rect().SetLocalPosition({1, 1, 0});
  MoveLocalBy(object, {2, -1, 0}, 0.5f);
  SceneObject* panel = SceneObject::Create("panel");
  panel->rect().SetAnchoredPosition({10, 20});
  MoveAnchoredAxisTo(panel, Axis::X, -10.f, 0.5f);
  SizeTo(panel, {300, 50}, 0.5f);
  Steps(4);
  // A relative move adds to the start: (1, 1, 0) + (2, -1, 0) = (3, 0, 0). The three tweens last
  // 0.5 s, which is these 4 steps.
  EXPECT_EQ(object->rect().localPosition(), glm::vec3(3, 0, 0));
  EXPECT_EQ(panel->rect().anchoredPosition(), glm::vec2(-10, 20));
  EXPECT_EQ(panel->rect().sizeDelta(), glm::vec2(300, 50));
}

TEST_F(TweenTest, WorldMovesFollowTheParent) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->rect().SetLocalScale({2, 2, 1});
  parent->rect().SetLocalPosition({10, 0, 0});
  object->SetParent(parent, false);
  MoveTo(object, {14, 2, 0}, 0.25f);
  Steps(2);
  EXPECT_EQ(object->rect().position(), glm::vec3(14, 2, 0));
  // The world target is turned into the parent's space: (14 - 10) / 2 = 2 and 2 / 2 = 1.
  EXPECT_EQ(object->rect().localPosition(), glm::vec3(2, 1, 0));
}

TEST_F(TweenTest, LoopsRestartOrPlayBackAndForth) {
  struct Case {
    LoopMode mode;
    std::vector<float> xs;  // after each step of 0.25 s over two loops of 1 s
  };
  // At exactly 1 s the first loop ends. Restart already shows the start of the next loop, 0, while
  // Yoyo shows the turning point, 4. After the last loop Restart rests at the target and Yoyo back
  // at the start.
  const Case cases[] = {
      {LoopMode::Restart, {1, 2, 3, 0, 1, 2, 3, 4, 4}},
      {LoopMode::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    // The next tween reads its start from here, so the position left by the previous case has to
    // be cleared.
    object->rect().SetLocalPosition({0, 0, 0});
    int done = 0;
    MoveLocalAxisTo(object, Axis::X, 4.f, 1.f).UseEase(Ease::Linear).Loop(2, c.mode).OnDone([&] { ++done; });
    std::vector<float> xs;
    for (int i = 0; i < 9; ++i) {
      rt.Step(0.25f);
      xs.push_back(X());
    }
    EXPECT_EQ(xs, c.xs) << int(c.mode);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, ForeverLoopsRunUntilKilled) {
  Ref<Tween> t = &ScaleTo(object, 3.f, 1.f).Loop(kLoopForever, LoopMode::Yoyo);
  // 50 s of a 1 s loop. The tween must still exist and not count itself finished.
  Steps(8 * 50);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->finished());
  // Kill only marks the tween. It stops moving at once, but the object behind the reference lasts
  // until the manager's next update, so the reference must be tested before use after that.
  t->Kill();
  glm::vec3 frozen = object->rect().localScale();
  Steps(2);
  EXPECT_FALSE(t) << "a killed tween is deleted at the next update";
  EXPECT_EQ(object->rect().localScale(), frozen);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  int done = 0;
  MoveLocalTo(object, {5, 0, 0}, 10.f).OnDone([&] { ++done; });
  Steps(1);
  // The jump to the target and the OnDone call happen inside this call, without a step, and the
  // result is the number of tweens killed.
  EXPECT_EQ(KillTweensOf(object, true), 1);
  EXPECT_EQ(X(), 5);
  EXPECT_EQ(done, 1);
  Steps(2);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensInsideSequencesToo) {
  SceneObject* other = SceneObject::Create("other");
  int otherDone = 0, seqDone = 0;
  MoveLocalTo(object, {8, 0, 0}, 1.f).UseEase(Ease::Linear);
  TweenSequence& s = TweenSequence::Create();
  s.Append(ScaleTo(object, 2.f, 1.f).UseEase(Ease::Linear))
      .Join(MoveLocalTo(other, {0, 8, 0}, 1.f).UseEase(Ease::Linear).OnDone([&] { ++otherDone; }))
      .OnDone([&] { ++seqDone; });
  Steps(4);
  EXPECT_TRUE(IsTweening(object));
  // Two tweens: the free move and the scale inside the sequence. The sequence itself has no target
  // here, so it is not counted and goes on with its other child.
  EXPECT_EQ(KillTweensOf(object), 2);
  EXPECT_FALSE(IsTweening(object));
  EXPECT_TRUE(IsTweening(other));
  const glm::vec3 scale = object->rect().localScale();
  Steps(6);
  EXPECT_EQ(X(), 4) << "killed where it was";
  EXPECT_EQ(object->rect().localScale(), scale);
  EXPECT_EQ(other->rect().localPosition().y, 8) << "the other object's tween in the sequence played on";
  EXPECT_EQ(otherDone, 1);
  // A killed child does not keep the sequence from finishing, so its own OnDone still runs.
  EXPECT_EQ(seqDone, 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenQuietly) {
  int done = 0;
  Ref<Tween> t = &MoveLocalTo(object, {8, 0, 0}, 1.f).OnDone([&] { ++done; });
  SceneObject* other = SceneObject::Create("other");
  TweenSequence& s = TweenSequence::Create();
  int seqDone = 0;
  s.Append(ScaleTo(object, 2.f, 0.5f)).Append(ScaleTo(other, 2.f, 0.5f)).OnDone([&] { ++seqDone; });
  Steps(2);
  // Destroyed at 0.25 s, in the middle of both the move and the first sequence element. Neither
  // may touch the object again, and the move's OnDone must not run, since it never arrived.
  object->Destroy();
  Steps(10);
  EXPECT_FALSE(t);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(seqDone, 1) << "the sequence plays on without the dead child";
  EXPECT_EQ(other->rect().localScale(), glm::vec3(2));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TweenTest, AdditiveMovesAddUp) {
  object->rect().SetPosition({1, 0, 0});
  MoveByAdditive(object, {8, 0, 0}, 1.f);
  MoveByAdditive(object, {0, 4, 0}, 0.5f).UseEase(Ease::InOutSine);
  // Out to -2 and back in 0.5 s altogether, so this move leaves nothing behind in the final sum.
  MoveByAdditive(object, {-2, 0, 0}, 0.25f).Loop(2, LoopMode::Yoyo);
  // A quarter of a second in, every move is under way and each adds its own
  // share: x = 1 + 8 * OutQuad(1/4) - 2 (the yoyo at its far end), y = 4 *
  // InOutSine(1/2). Moves that replaced each other would show one share.
  Steps(2);
  // OutQuad(1/4) = 1 - 0.75 * 0.75 = 0.4375, so x is 1 + 3.5 - 2 = 2.5 and y is 2.
  EXPECT_NEAR(object->rect().position().x, 1 + 8 * 0.4375f - 2, 1e-4);
  EXPECT_NEAR(object->rect().position().y, 4 * 0.5f, 1e-4);
  // Changes the position between steps. Each additive tween adds only its own change since the
  // last frame, so the 5 in z survives to the end; a tween that wrote absolute positions would
  // wipe it out.
  object->rect().SetPosition(object->rect().position() + glm::vec3(0, 0, 5));  // someone else moves it too
  Steps(2);
  // Half way: the yoyo is back home; x = 1 + 8 * OutQuad(1/2), y has arrived.
  EXPECT_NEAR(object->rect().position().x, 1 + 8 * 0.75f, 1e-4);
  EXPECT_NEAR(object->rect().position().y, 4, 1e-4);
  EXPECT_NEAR(object->rect().position().z, 5, 1e-5);
  Steps(8);
  EXPECT_NEAR(object->rect().position().x, 9, 1e-5);
  EXPECT_NEAR(object->rect().position().y, 4, 1e-5);
  EXPECT_NEAR(object->rect().position().z, 5, 1e-5);
}

TEST_F(TweenTest, PlainMovesReplaceEachOtherWhileAdditiveOnesDoNot) {
  // The later plain tween wins every frame: the object ends at its target.
  MoveLocalAxisTo(object, Axis::X, 10.f, 1.f);
  MoveLocalAxisTo(object, Axis::X, 3.f, 1.f);
  Steps(8);
  EXPECT_EQ(X(), 3);
  // Two additive moves from there both count: 3 + 3 + 4.
  MoveByAdditive(object, {3, 0, 0}, 1.f);
  MoveByAdditive(object, {4, 0, 0}, 1.f);
  Steps(8);
  EXPECT_NEAR(X(), 10, 1e-5);
}

TEST_F(TweenTest, ScaleRotateAndFade) {
  object->rect().SetLocalEulerAngles({0, 0, 350});
  // From 350 to 10 the short way is 20 degrees forwards, so half way is 360, which reads as 0.
  // Turning backwards would pass through 180.
  RotateLocalTo(object, {0, 0, 10}, 1.f).UseEase(Ease::Linear);
  ScaleAxisTo(object, Axis::Y, 0.5f, 1.f);
  Swatch* swatch = object->Add<Swatch>();
  FadeTo(swatch, 0.f, 1.f).UseEase(Ease::Linear);
  Steps(4);
  EXPECT_NEAR(object->rect().localEulerAngles().z, 0, 1e-3) << "the short way round, through 0";
  EXPECT_FLOAT_EQ(swatch->color().a, 0.5f);
  EXPECT_EQ(swatch->color().r, 1) << "a fade leaves the colour alone";
  Steps(4);
  EXPECT_NEAR(object->rect().localEulerAngles().z, 10, 1e-3);
  EXPECT_EQ(object->rect().localScale(), glm::vec3(1, 0.5f, 1));
  EXPECT_EQ(swatch->color().a, 0);
}

TEST_F(TweenTest, RelativeRotationTurnsAllTheWay) {
  RotateLocalBy(object, {0, 0, 360}, 1.f).UseEase(Ease::Linear);
  // A quarter of the time gives 90 degrees. Treating the turn as a target angle would give no
  // movement at all, since 360 and 0 are the same orientation.
  Steps(2);
  EXPECT_NEAR(object->rect().localEulerAngles().z, 90, 1e-3);
  Steps(4);
  EXPECT_NEAR(object->rect().localEulerAngles().z, 270, 1e-3);
}

TEST_F(TweenTest, FadeTweensBelongToTheGraphic) {
  Swatch* swatch = object->Add<Swatch>();
  int done = 0;
  Ref<Tween> t = &ColorTo(swatch, {1, 0, 0, 1}, 1.f).OnDone([&] { ++done; });
  // The target of a fade is the component, not the object that holds it, so asking or killing by
  // object does not reach this tween.
  EXPECT_TRUE(IsTweening(swatch));
  EXPECT_FALSE(IsTweening(object));
  Steps(2);
  // Destroys the component and leaves its object alive. The tween ends with its target, without
  // calling OnDone.
  SceneObject::Destroy(swatch);
  Steps(8);
  EXPECT_FALSE(t);
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, PunchSwingsOutAndComesHome) {
  object->rect().SetLocalScale({1, 1, 1});
  // No vibration: out to the punch and straight back.
  PunchScale(object, {0.5f, 0.5f, 0}, 1.f, 0, 1).UseEase(Ease::Linear);
  Steps(4);
  // Half way through, the scale is at the full punch, 1 + 0.5. At three quarters it is half way
  // home, 1.25.
  EXPECT_FLOAT_EQ(object->rect().localScale().x, 1.5f);
  Steps(2);
  EXPECT_FLOAT_EQ(object->rect().localScale().x, 1.25f);
  Steps(2);
  EXPECT_EQ(object->rect().localScale(), glm::vec3(1));

  // Vibrating: swings to both sides, shrinking, and ends at the start.
  float low = 1, high = 1;
  PunchRotation(object, {0, 0, 20}, 1.f, 10, 1);
  for (int i = 0; i < 100; ++i) {
    rt.Step(0.01f);
    float z = object->rect().localEulerAngles().z;
    // Angles read back between 0 and 360, so a swing to the negative side shows as, say, 350.
    // Taking off 360 turns that into -10, which makes the two sides comparable.
    if (z > 180) z -= 360;
    low = std::min(low, z);
    high = std::max(high, z);
  }
  // The first swing reaches the whole punch. The swing to the other side is smaller because the
  // motion dies down, so only more than 10 is asked of it.
  EXPECT_NEAR(high, 20, 1e-3);
  EXPECT_LT(low, -10);
  EXPECT_NEAR(object->rect().localEulerAngles().z, 0, 1e-3);
}

TEST_F(TweenTest, ShakeIsRepeatableStaysWithinItsStrengthAndEndsAtTheStart) {
  auto run = [](std::vector<float>& trace) {
    // Each run gets a runtime of its own, so both start from the same clock and must yield exactly
    // equal traces.
    Runtime r;
    SceneObject* o = SceneObject::Create("o");
    ShakeScale(o, 1.f, {0.3f, 0.3f, 0}, 10, 90, true);
    for (int i = 0; i < 40; ++i) {
      r.Step(0.025f);
      trace.push_back(o->rect().localScale().x);
      trace.push_back(o->rect().localScale().y);
    }
  };
  std::vector<float> a, b;
  run(a);
  run(b);
  EXPECT_EQ(a, b);
  float spread = 0;
  for (float v : a) {
    EXPECT_LE(std::abs(v - 1), 0.3f + 1e-5f);
    // Keeps the largest deviation. Without the check on it below, a shake that never moved would
    // pass the limit test as well.
    spread = std::max(spread, std::abs(v - 1));
  }
  EXPECT_GT(spread, 0.1f);
  // The trace alternates x and y, so the last two entries are the final x and y scale.
  EXPECT_FLOAT_EQ(a[a.size() - 2], 1);
  EXPECT_FLOAT_EQ(a.back(), 1);
}

TEST_F(TweenTest, PauseResumeAndTimeScale) {
  Tween& t = MoveLocalAxisTo(object, Axis::X, 8.f, 1.f).UseEase(Ease::Linear);
  SceneObject* other = SceneObject::Create("other");
  // The second object ignores the time scale and is never paused, so it serves as a real-time
  // clock beside the first.
  MoveLocalAxisTo(other, Axis::X, 8.f, 1.f).UseEase(Ease::Linear).IgnoreTimeScale();
  Steps(2);
  t.Pause();
  // The pause holds X at 2 while the other object runs on to 4. The two steps at time scale 0
  // below take the other one to 6.
  Steps(2);
  EXPECT_EQ(X(), 2);
  EXPECT_EQ(ResumeTweensOf(object), 1);
  rt.SetTimeScale(0);
  Steps(2);
  EXPECT_EQ(X(), 2) << "scaled time stands still";
  EXPECT_EQ(other->rect().localPosition().x, 6) << "real time goes on";
  rt.SetTimeScale(2);
  // At double speed three steps cover 0.75 s. Added to the 0.25 s played before the pause, that is
  // the full duration, so X reaches 8.
  Steps(3);
  EXPECT_EQ(X(), 8);
}

TEST_F(TweenTest, SequenceLaysOutAppendJoinInsertIntervalsAndCallbacks) {
  SceneObject* b = SceneObject::Create("b");
  std::vector<std::string> events;
  TweenSequence& s = TweenSequence::Create();
  // Before the interval is prepended, the x move runs from 0 to 0.5 with b's move beside it from
  // 0. The interval fills 0.5 to 0.75 and the y move ends at 1. Insert uses absolute times and
  // does not push other elements back. PrependInterval then shifts everything by 0.125, inserted
  // elements included, so "mid" moves from 0.375 to 0.5 and the whole lasts 1.125 s.
  s.AppendCallback([&] { events.push_back("start@" + std::to_string(rt.time().time)); })
      .Append(MoveLocalAxisTo(object, Axis::X, 4.f, 0.5f).UseEase(Ease::Linear))
      .Join(MoveLocalAxisTo(b, Axis::X, 2.f, 0.25f).UseEase(Ease::Linear))
      .AppendInterval(0.25f)
      .Append(MoveLocalAxisTo(object, Axis::Y, 1.f, 0.25f).UseEase(Ease::Linear).OnDone([&] {
        events.push_back("y@" + std::to_string(rt.time().time));
      }))
      .Insert(0.5f, ScaleTo(b, 3.f, 0.25f).UseEase(Ease::Linear))
      .InsertCallback(0.375f, [&] { events.push_back("mid@" + std::to_string(rt.time().time)); })
      .PrependInterval(0.125f)
      .OnDone([&] { events.push_back("done@" + std::to_string(rt.time().time)); });
  EXPECT_FLOAT_EQ(s.timelineLength(), 1.125f);
  Steps(3);  // 0.375 s: 0.25 s into the first moves
  EXPECT_EQ(X(), 2);
  EXPECT_EQ(b->rect().localPosition().x, 2);
  EXPECT_EQ(b->rect().localScale(), glm::vec3(1)) << "the inserted scale has not started";
  Steps(3);  // 0.75 s
  EXPECT_EQ(X(), 4);
  // The inserted scale now starts at 0.625 s, so 0.125 s of its 0.25 s has passed: half way from 1
  // to 3.
  EXPECT_EQ(b->rect().localScale(), glm::vec3(2));
  EXPECT_EQ(object->rect().localPosition().y, 0) << "still in the interval";
  Steps(3);  // 1.125 s: the end
  EXPECT_EQ(object->rect().localPosition().y, 1);
  // The last child and the sequence finish in the same step, and the child's callback comes first.
  EXPECT_EQ(events, (std::vector<std::string>{"start@0.125000", "mid@0.500000", "y@1.125000", "done@1.125000"}));
}

TEST_F(TweenTest, SequenceYoyoLoopsPlayTheTimelineBackAndForth) {
  // Four scale pops one after another, the whole repeating back and forth.
  TweenSequence& s = TweenSequence::Create();
  // Each scale reads its start when it is first reached, so the pops chain: 1 to 2, 2 to 1, 1 to
  // 3, 3 to 1. Played backwards, they must go back to those same starts.
  s.Append(ScaleTo(object, 2.f, 0.25f).UseEase(Ease::Linear))
      .Append(ScaleTo(object, 1.f, 0.25f).UseEase(Ease::Linear))
      .Append(ScaleTo(object, 3.f, 0.25f).UseEase(Ease::Linear))
      .Append(ScaleTo(object, 1.f, 0.25f).UseEase(Ease::Linear))
      .Loop(kLoopForever, LoopMode::Yoyo);
  std::vector<float> xs;
  // Each pop takes two steps, so eight steps play the timeline forwards and eight backwards.
  for (int i = 0; i < 16; ++i) {
    rt.Step(kDt);
    xs.push_back(object->rect().localScale().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{1.5, 2, 1.5, 1, 2, 3, 2, 1,     // forwards
                                    2, 3, 2, 1, 1.5, 2, 1.5, 1}));  // backwards
}

TEST_F(TweenTest, SequenceRestartLoopsRewindTheirChildren) {
  int callbacks = 0, done = 0;
  TweenSequence& s = TweenSequence::Create();
  s.Append(ScaleAxisTo(object, Axis::X, 0.5f, 0.5f).UseEase(Ease::Linear))
      .Append(ScaleAxisTo(object, Axis::X, 1.f, 0.5f).UseEase(Ease::Linear))
      .Append(ScaleAxisTo(object, Axis::Y, 0.5f, 0.5f).UseEase(Ease::Linear))
      .InsertCallback(0, [&] { ++callbacks; })
      .Loop(2)
      .OnDone([&] { ++done; });
  Steps(11);  // 1.375 s: near the end of the first loop
  // The y scale began at 1 s and has run 0.375 s of 0.5 s: 1 - 0.5 * 0.75 = 0.625.
  EXPECT_EQ(object->rect().localScale(), glm::vec3(1, 0.625f, 1));
  Steps(3);  // 1.75 s: 0.25 s into the second loop
  // The x scale is again half way from 1 to 0.5. Y must be back at 1 although its own tween has
  // not been reached in this loop, so the restart has to undo every child.
  EXPECT_EQ(object->rect().localScale(), glm::vec3(0.75f, 1, 1)) << "the y scale is back at its start";
  EXPECT_EQ(callbacks, 2) << "the callback at time 0 runs once per loop";
  // 24 steps in all, which is 3 s, the end of the second loop of 1.5 s.
  Steps(10);
  EXPECT_EQ(object->rect().localScale(), glm::vec3(1, 0.5f, 1));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, NestedSequencesAndChildLoops) {
  TweenSequence& inner = TweenSequence::Create();
  inner.Append(MoveLocalAxisTo(object, Axis::X, 2.f, 0.25f).UseEase(Ease::Linear).Loop(2, LoopMode::Yoyo));
  TweenSequence& outer = TweenSequence::Create();
  outer.AppendInterval(0.25f).Append(inner).Append(MoveLocalAxisTo(object, Axis::Y, 1.f, 0.25f));
  // The child's two loops count towards its length: 0.25 + 2 * 0.25 + 0.25 = 1.
  EXPECT_FLOAT_EQ(outer.timelineLength(), 1.f);
  Steps(4);
  // At 0.5 s the inner move is at its turning point, 2. At 0.75 s it is home again, and only then
  // does the y move start.
  EXPECT_EQ(X(), 2);
  Steps(2);
  EXPECT_EQ(X(), 0);
  Steps(2);
  EXPECT_EQ(object->rect().localPosition().y, 1);
  // A finished sequence must take its nested sequence and children with it and leave nothing
  // playing in the manager.
  EXPECT_EQ(TweenManager::Current()->playingCount(), 0u);
}

TEST_F(TweenTest, SequenceRefusesBadAdditions) {
  TweenSequence& s = TweenSequence::Create();
  Tween& t = MoveLocalTo(object, {1, 0, 0}, 1.f);
  // The only addition that is accepted. Each refused one leaves the sequence as it was and logs
  // one line, which gives the three lines counted below.
  s.Append(t);
  s.Append(t);  // already inside
  s.Append(s);  // itself
  EXPECT_EQ(s.elementCount(), 1u);
  // One step starts the sequence, and from then on its timeline is closed to additions.
  Steps(1);
  s.Append(ScaleTo(object, 2.f, 1.f));  // started
  EXPECT_EQ(s.elementCount(), 1u);
  EXPECT_EQ(Log::Lines().size(), 3u);
  EXPECT_TRUE(Log::Contains("already belongs to a sequence"));
  EXPECT_TRUE(Log::Contains("has already started"));
}

// A component whose routine waits for tweens in the ways game code does.
class Waiter : public Named<Waiter> {
 public:
  std::vector<std::string> log;
  void OnStart() override {
    StartRoutine(WaitForMove());
    StartRoutine(SideBySide());
  }
  Routine WaitForMove() {
    // The routine starts at 0.125 s, so this move ends at 0.625 s and the scale after it at 0.875
    // s.
    Tween& t = MoveLocalAxisTo(object(), Axis::X, 1.f, 0.5f);
    co_await WaitTween(t);
    log.push_back("moved@" + std::to_string(Runtime::Current()->time().time));
    co_await WaitOperation(ScaleTo(object(), 2.f, 0.25f).AsOperation());
    log.push_back("scaled@" + std::to_string(Runtime::Current()->time().time));
    // Ten seconds is far longer than the test runs, so the wait below can end only through the
    // kill.
    Tween& killed = MoveLocalAxisTo(object(), Axis::Y, 1.f, 10.f);
    // Held by reference because the tween is deleted soon after the kill, while KillSoon and the
    // wait still refer to it.
    Ref<Tween> ref = &killed;
    StartRoutine(KillSoon(ref));
    co_await WaitTween(ref);
    // The kill comes at 1.125 s and the waiting routine goes on one step later, at 1.25 s. A wait
    // must end for a killed tween too, or the routine would hang for good.
    log.push_back("killed@" + std::to_string(Runtime::Current()->time().time));
  }
  Routine KillSoon(Ref<Tween> t) {
    co_await WaitSeconds(0.25);
    t->Kill();
  }
  Routine SideBySide() {
    // A tween made beside a wait of the same length has finished when the wait ends.
    MoveLocalAxisTo(object(), Axis::Z, 4.f, 0.5f);
    co_await WaitSeconds(0.5);
    // The cast cuts off fractions, so a move even slightly short of its target would be logged as
    // 3.
    log.push_back("z=" + std::to_string(int(rect().localPosition().z)));
  }
};

TEST_F(TweenTest, RoutinesWaitForCompletion) {
  // The routines start inside the first frame (at 0.125 s), as game code does.
  Waiter* w = object->Add<Waiter>();
  Steps(20);
  EXPECT_EQ(w->log, (std::vector<std::string>{"moved@0.625000", "z=4", "scaled@0.875000", "killed@1.250000"}));
}

TEST_F(TweenTest, AMissingTargetIsLoggedAndDoesNothing) {
  // A null target still gives back a real tween, so calls chained onto it work. It is gone after
  // one step.
  Ref<Tween> t = &MoveLocalTo(nullptr, {1, 1, 1}, 1.f);
  EXPECT_TRUE(Log::Contains("MoveLocalTo: the object to animate is missing"));
  Steps(1);
  EXPECT_FALSE(t);
}

TEST_F(TweenTest, TheManagerLivesAcrossSceneLoadsAndEndsWithTheRuntime) {
  // A source that accepts any name and adds nothing, so the load succeeds with an empty scene.
  rt.SetSceneSource([](const std::string&, Scene&) { return true; });
  // Without this the load would destroy the object, and its tween would end with it.
  object->KeepAcrossLoads();
  MoveLocalAxisTo(object, Axis::X, 8.f, 1.f).UseEase(Ease::Linear);
  TweenManager* m = TweenManager::Current();
  rt.LoadScene("next");
  Steps(4);
  EXPECT_EQ(TweenManager::Current(), m);
  // Four steps of the linear move give 4, so the load neither stopped the tween nor cost it time.
  EXPECT_EQ(X(), 4);
  {
    // While it exists, the second runtime is the current one. When the block ends, the first
    // becomes current again with its manager unchanged.
    Runtime second;  // a second runtime gets its own manager
    EXPECT_NE(TweenManager::Current(), m);
  }
  EXPECT_EQ(TweenManager::Current(), m);
}

}  // namespace
