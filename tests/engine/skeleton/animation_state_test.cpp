/*
 * Plays the fixture's animations through an AnimationState and checks the bone pose, the entries
 * and the callbacks that come out. SetAnimation and AddAnimation place entries on a track, Update
 * moves time on and fires callbacks, and Apply writes the result into a Skeleton without moving
 * time. A pose therefore has to be applied after the last Update before it is read, which
 * ArmRotation does by itself. The expected numbers rest on the lengths and keys of the shared
 * fixture data, so changing that data means working them out again.
 */
#include "engine/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "fixture.h"

using namespace engine;

namespace {

// Index of the bone whose rotation, position and scale the tests read. Bone 2, the hand, hangs
// from it.
constexpr int kArm = 1;

// Holds one skeleton, one state and a log of callbacks. The log keeps them in the order they
// fired, so a test can check order as well as number.
class AnimationStateTest : public ::testing::Test {
 protected:
  AnimationStateTest() : skeleton(skeleton_test::Fixture()), state(skeleton_test::Fixture()) {
    AnimationListener l;
    l.start = [this](TrackEntry& e) { log.push_back("start " + e.animationName()); };
    l.complete = [this](TrackEntry& e) { log.push_back("complete " + e.animationName()); };
    l.end = [this](TrackEntry& e) { log.push_back("end " + e.animationName()); };
    l.event = [this](TrackEntry&, const AnimationEvent& ev) { log.push_back("event " + ev.name); };
    state.AddListener(l);
  }
  // Advances in equal steps.
  void Run(float seconds, int steps) {
    // The step size matters to the tests: Run(2.5f, 25) makes 25 updates of 0.1 s, so loop ends
    // and events are met in the middle of a run and not in one jump.
    for (int i = 0; i < steps; ++i) state.Update(seconds / float(steps));
  }
  // Applies before reading, so it can be called again without an Update in between and shows the
  // pose at the current time.
  float ArmRotation() {
    state.Apply(skeleton);
    return skeleton.pose().bones[kArm].rotation;
  }
  int Count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }

  Skeleton skeleton;
  AnimationState state;
  std::vector<std::string> log;
};

TEST_F(AnimationStateTest, SetReplacesTheCurrentEntryAndDropsItsQueue) {
  state.SetAnimation(0, "turn", false);
  state.AddAnimation(0, "move", false, 0);
  // "turn" goes from 0 to 90 degrees in one second, so half a second gives 45.
  state.Update(0.5f);
  EXPECT_NEAR(ArmRotation(), 45.f, 1e-4);
  TrackEntry* hold = state.SetAnimation(0, "hold90", true);
  ASSERT_EQ(state.GetCurrent(0), hold);
  EXPECT_EQ(hold->next(), nullptr) << "the queue behind the replaced entry is gone";
  // "move" has no line at all: an entry dropped from the queue before its turn gets neither a
  // start nor an end.
  EXPECT_EQ(log, (std::vector<std::string>{"start turn", "end turn", "start hold90"}));
  // Three seconds is well past the one-second length of "turn", so a "move" still in the queue
  // would have started by now.
  Run(3.f, 30);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "hold90") << "the dropped 'move' never starts";
  EXPECT_EQ(Count("start move"), 0);
  EXPECT_NEAR(ArmRotation(), 90.f, 1e-4);
}

TEST_F(AnimationStateTest, UnknownAnimationIsLoggedAndChangesNothing) {
  Log::Clear();
  TrackEntry* turn = state.SetAnimation(0, "turn", false);
  EXPECT_EQ(state.SetAnimation(0, "nope", false), nullptr);
  EXPECT_EQ(state.AddAnimation(0, "nope", false, 0), nullptr);
  // A negative track is refused in the same way as an unknown name, with null.
  EXPECT_EQ(state.SetAnimation(-1, "turn", false), nullptr);
  EXPECT_EQ(state.GetCurrent(0), turn);
  EXPECT_TRUE(Log::Contains("animation 'nope' not found in test/fixture.json"));
}

TEST_F(AnimationStateTest, QueuedEntriesStartAfterTheSpanPlusDelayKeepingExactTime) {
  state.SetAnimation(0, "turn", false);                           // 1 s
  state.AddAnimation(0, "short", false, 0);                       // starts at 1.0
  TrackEntry* move = state.AddAnimation(0, "move", false, 0.5f);  // at 1.25 + 0.5
  Run(0.9f, 9);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "turn");
  state.Update(0.2f);  // to 1.1
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "short");
  // "turn" ended at 1.0 and the update reached 1.1, so "short" begins with the 0.1 s left over.
  // Dropping it would make a chain of animations drift with the frame rate.
  EXPECT_NEAR(state.GetCurrent(0)->trackTime(), 0.1f, 1e-5) << "the overshoot is carried";
  state.Update(0.6f);  // to 1.7: short (0.25) ended at 1.25, move waits until 1.75
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "short");
  state.Update(0.1f);  // to 1.8
  ASSERT_EQ(state.GetCurrent(0), move);
  // The start was due at 1.75 and the time is 1.8, so 0.05 is already played.
  EXPECT_NEAR(move->trackTime(), 0.05f, 1e-5);
  EXPECT_EQ(log, (std::vector<std::string>{"start turn", "complete turn", "end turn", "start short", "complete short",
                                           "end short", "start move"}));
}

TEST_F(AnimationStateTest, QueueAfterAFinishedEntryStartsNowWithoutJumpingAhead) {
  state.SetAnimation(0, "turn", false);
  Run(5.f, 5);  // long finished, holding its last pose
  EXPECT_NEAR(ArmRotation(), 90.f, 1e-4);
  state.AddAnimation(0, "move", false, 0);
  state.Update(0.1f);
  ASSERT_EQ(state.GetCurrent(0)->animationName(), "move");
  // The entry ended four seconds ago. Counting from that end would put "move" at 4.1 s; it counts
  // from the moment it was added.
  EXPECT_NEAR(state.GetCurrent(0)->trackTime(), 0.1f, 1e-5);
}

TEST_F(AnimationStateTest, AddOnAnIdleTrackWaitsItsDelay) {
  TrackEntry* e = state.AddAnimation(0, "hold90", false, 0.5f);
  // The entry is current at once although it is still waiting, so being current doesn't mean that
  // it poses.
  EXPECT_EQ(state.GetCurrent(0), e);
  state.Update(0.4f);
  EXPECT_NEAR(ArmRotation(), 0.f, 1e-4) << "not posing before its delay";
  state.Update(0.2f);
  EXPECT_NEAR(ArmRotation(), 90.f, 1e-4);
  // 0.6 s have passed and 0.5 were the delay, so the track time is 0.1.
  EXPECT_NEAR(e->trackTime(), 0.1f, 1e-5);
}

TEST_F(AnimationStateTest, EmptyAnimationMixesBackToTheSetupPose) {
  state.SetAnimation(0, "hold90", true);
  state.Update(0.1f);
  EXPECT_NEAR(ArmRotation(), 90.f, 1e-4);
  state.SetEmptyAnimation(0, 0.5f);
  EXPECT_NEAR(ArmRotation(), 90.f, 1e-4) << "a mix starts where the pose was";
  state.Update(0.25f);
  // Halfway through the 0.5 s mix: half of 90 and half of the setup rotation 0 give 45.
  EXPECT_NEAR(ArmRotation(), 45.f, 1e-3);
  state.Update(0.25f);
  EXPECT_NEAR(ArmRotation(), 0.f, 1e-4);
  EXPECT_EQ(state.GetCurrent(0)->mixingFrom(), nullptr) << "the faded entry is let go";

  state.SetAnimation(0, "hold90", true);
  state.Update(0.1f);
  EXPECT_TRUE(state.GetCurrent(0)->isEmpty() == false);
  state.SetEmptyAnimation(0, 0);
  EXPECT_NEAR(ArmRotation(), 0.f, 1e-4) << "no mix: the pose lets go at once";
  EXPECT_TRUE(state.GetCurrent(0)->isEmpty());
}

TEST_F(AnimationStateTest, DefaultMixCrossfadesBetweenAnimations) {
  state.defaultMix = 0.4f;
  state.SetAnimation(0, "hold90", true);
  state.Update(0.1f);
  TrackEntry* step = state.SetAnimation(0, "step", true);  // rotation 0 until 0.5
  // SetAnimation puts the state's default into the new entry, where it can still be changed for
  // that entry alone.
  EXPECT_FLOAT_EQ(step->mixDuration, 0.4f);
  state.Update(0.1f);
  // 0.1 of 0.4 s is a quarter of the mix, so three quarters of the 90 remain, plus a quarter of
  // the 0 from "step".
  EXPECT_NEAR(ArmRotation(), 90.f * 0.75f, 1e-3);
  state.Update(0.3f);
  EXPECT_NEAR(ArmRotation(), 0.f, 1e-4);
}

TEST_F(AnimationStateTest, ReplacingAnEntryNeverShownMixesFromWhatWasShown) {
  state.defaultMix = 1.f;
  state.SetAnimation(0, "step", true);  // pose 0 shown
  state.Update(0.1f);
  state.SetAnimation(0, "hold90", true);  // replaced before any update:
  state.SetAnimation(0, "late", true);    // mixes from 'step', not 'hold90'
  state.Update(0.5f);                     // halfway: step at 0.6 shows 50, late at 0.5 keys 30
  // The even mix of 50 and 30 is 40. Mixing from "hold90" would give (90 + 30) / 2 = 60, a visible
  // jump from a pose that was never on screen.
  EXPECT_NEAR(ArmRotation(), 40.f, 1e-3) << "from 'hold90' it would be 60";
}

TEST_F(AnimationStateTest, LoopingRepeatsTheSpanAndCompletesEachPass) {
  TrackEntry* e = state.SetAnimation(0, "turn", true);
  Run(2.5f, 25);
  // 2.5 s over a one-second loop is two full passes and half of a third.
  EXPECT_NEAR(e->AnimationTime(), 0.5f, 1e-4);
  EXPECT_NEAR(ArmRotation(), 45.f, 1e-3);
  EXPECT_EQ(e->completedLoops(), 2);
  EXPECT_EQ(Count("complete turn"), 2);

  TrackEntry* once = state.SetAnimation(0, "turn", false);
  Run(2.5f, 25);
  EXPECT_FLOAT_EQ(once->AnimationTime(), 1.f) << "holds the last pose";
  EXPECT_EQ(once->completedLoops(), 1);
  // The two loops before plus this single pass make three. The other 1.5 s hold the last pose
  // without completing again.
  EXPECT_EQ(Count("complete turn"), 3);
  EXPECT_EQ(state.GetCurrent(0), once) << "a finished entry stays current";
}

TEST_F(AnimationStateTest, AnimationStartAndEndLimitTheSpan) {
  TrackEntry* e = state.SetAnimation(0, "turn", false);
  e->SetAnimationStart(0.5f);
  e->SetAnimationEnd(0.75f);
  state.Update(0.1f);
  // Time within the animation starts at the span's start: 0.5 + 0.1 = 0.6.
  EXPECT_NEAR(e->AnimationTime(), 0.6f, 1e-5);
  EXPECT_FALSE(e->isComplete());
  state.Update(0.2f);
  EXPECT_NEAR(e->AnimationTime(), 0.75f, 1e-5);
  EXPECT_TRUE(e->isComplete()) << "complete after end - start seconds";
  // The pose is held at 0.75 of the turn: 0.75 * 90 = 67.5.
  EXPECT_NEAR(ArmRotation(), 67.5f, 1e-3);

  TrackEntry* back = state.SetAnimation(0, "turn", true);
  back->SetAnimationStart(1.f);
  back->SetAnimationEnd(0.5f);
  state.Update(0.1f);
  EXPECT_NEAR(back->AnimationTime(), 0.9f, 1e-5) << "end before start plays backwards";
  state.Update(0.5f);
  // The span is 0.5 s long, so 0.6 s on the track is one pass plus 0.1, which again gives 1.0 -
  // 0.1 = 0.9.
  EXPECT_NEAR(back->AnimationTime(), 0.9f, 1e-4) << "and loops its span";
  EXPECT_EQ(back->completedLoops(), 1);
}

TEST_F(AnimationStateTest, EventsFireOnceAtTheirKeyTime) {
  std::vector<std::pair<std::string, float>> seen;
  TrackEntry* e = state.SetAnimation(0, "ev", false);
  e->onEvent = [&](TrackEntry& t, const AnimationEvent& ev) { seen.emplace_back(ev.name, t.trackTime()); };
  // 1.5 s in all, past the end of the animation, so repeated events in the held pose would show up
  // here.
  for (int i = 0; i < 15; ++i) state.Update(0.1f);
  ASSERT_EQ(seen.size(), 3u) << "start, mid and end once each, also while holding the last pose";
  EXPECT_EQ(seen[0].first, "start");
  EXPECT_NEAR(seen[0].second, 0.1f, 1e-5) << "time 0 counts on the first update";
  EXPECT_EQ(seen[1].first, "mid");
  EXPECT_NEAR(seen[1].second, 0.5f, 1e-4) << "the update reaching 0.5 reports it";
  EXPECT_EQ(seen[2].first, "end");
  EXPECT_EQ(Count("event mid"), 1) << "state listeners hear the same events";
}

TEST_F(AnimationStateTest, LoopingEventsFireEveryPassInOrder) {
  state.SetAnimation(0, "ev", true);
  state.Update(0.6f);
  state.Update(0.8f);  // 0.6 -> 1.4: end, complete, start of the next pass; its mid is at 1.5
  std::vector<std::string> expect{"start ev", "event start", "event mid", "event end", "complete ev", "event start"};
  EXPECT_EQ(log, expect);
  // From 1.4 to 1.6, which crosses the second pass's "mid" at 1.5.
  state.Update(0.2f);
  EXPECT_EQ(Count("event mid"), 2);
}

TEST_F(AnimationStateTest, EventsOfAnEntryMixingOutAreNotReported) {
  state.SetAnimation(0, "ev", false);
  state.Update(0.1f);
  // The mix is set on the returned entry before the next Update, so "ev" fades out over one second
  // and is still mixing when it crosses 0.5.
  state.SetAnimation(0, "turn", false)->mixDuration = 1.f;
  state.Update(0.6f);  // 'ev' passes 0.5 while fading out
  EXPECT_EQ(Count("event mid"), 0);
}

TEST_F(AnimationStateTest, StateAndEntryTimeScalesMultiply) {
  state.timeScale = 2;
  TrackEntry* e = state.SetAnimation(0, "move", false);
  e->timeScale = 0.5f;
  state.Update(0.3f);
  // 0.3 * 2 * 0.5 = 0.3: the two scales cancel out only if they are multiplied.
  EXPECT_NEAR(e->trackTime(), 0.3f, 1e-5);
  state.timeScale = 0;
  state.Update(1.f);
  EXPECT_NEAR(e->trackTime(), 0.3f, 1e-5) << "0 freezes the state";
}

TEST_F(AnimationStateTest, ListenersMayChainAnimationsFromCallbacks) {
  // A complete handler that replaces its own entry: the state must stay sound.
  int chained = 0;
  TrackEntry* e = state.SetAnimation(0, "short", false);
  // "short" lasts 0.25 s, so this runs inside the third update of 0.1 s, while the state is still
  // working on the entry being replaced. The entry must therefore outlive its own callback.
  e->onComplete = [&](TrackEntry&) {
    ++chained;
    state.SetAnimation(0, "turn", false)->onStart = [&](TrackEntry&) { log.push_back("chained start"); };
  };
  Run(0.5f, 5);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "turn");
  Run(2.f, 20);  // the replaced entry is freed here; nothing refers to it
  EXPECT_EQ(Count("end short"), 1);
}

TEST_F(AnimationStateTest, HigherTracksOverrideKeyedPropertiesOnly) {
  state.SetAnimation(0, "move", false);
  state.SetAnimation(1, "hold90", false);
  state.Update(1.f);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.pose().bones[kArm].rotation, 90.f, 1e-4);
  EXPECT_NEAR(skeleton.pose().bones[kArm].x, 10.f + 10.f, 1e-4) << "track 0's translation stays";
  state.ClearTrack(1);
  state.Apply(skeleton);
  // "move" doesn't key rotation, so with track 1 gone the arm is back at its setup value. The 90
  // from the Apply before must not linger.
  EXPECT_NEAR(skeleton.pose().bones[kArm].rotation, 0.f, 1e-4);
  EXPECT_EQ(Count("end hold90"), 1);
}

TEST_F(AnimationStateTest, SteppedKeysHoldAndTimelinesWaitForTheirFirstKey) {
  state.SetAnimation(0, "step", false);
  state.Update(0.45f);
  EXPECT_NEAR(ArmRotation(), 0.f, 1e-5);
  state.Update(0.1f);
  // At 0.55 the full 50 is there at once; a stepped key is not blended towards the next one.
  EXPECT_NEAR(ArmRotation(), 50.f, 1e-5);
  state.SetAnimation(0, "late", false);
  state.Update(0.4f);
  // The 50 left by "step" must go as well: a timeline before its first key gives the setup value
  // and not the last pose.
  EXPECT_NEAR(ArmRotation(), 0.f, 1e-5) << "before its first key the setup value stays";
}

TEST_F(AnimationStateTest, TranslateAddsAndScaleMultipliesTheSetupPose) {
  state.SetAnimation(0, "move", false);
  state.Update(1.f);
  state.Apply(skeleton);
  const BonePose& arm = skeleton.pose().bones[kArm];
  EXPECT_NEAR(arm.x, 20.f, 1e-4);
  EXPECT_NEAR(arm.y, 20.f, 1e-4);
  EXPECT_NEAR(arm.scaleX, 2.f, 1e-5);
  // The hand sits 100 along the arm: scaled by 2 and moved with it.
  glm::vec2 hand = skeleton.boneWorld(2).Apply({0, 0});
  // 20 for the arm's own position plus 100 * 2 for the scaled distance gives 220.
  EXPECT_NEAR(hand.x, 220.f, 1e-3);
  EXPECT_NEAR(hand.y, 20.f, 1e-3);
}

TEST_F(AnimationStateTest, DrawOrderKeysReorderAndReturnToSetup) {
  state.SetAnimation(0, "order", false);
  // The three updates stop at 0.4, 0.6 and 0.9: before the reordering key, after it, and after the
  // key that restores the setup order.
  state.Update(0.4f);
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.pose().drawOrder, (std::vector<int>{0, 1, 2}));
  state.Update(0.2f);
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.pose().drawOrder, (std::vector<int>{2, 1, 0}));
  state.Update(0.3f);
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.pose().drawOrder, (std::vector<int>{0, 1, 2}));
}

TEST_F(AnimationStateTest, SpriteKeysSwitchAndHideAndSkinsReplaceSetupSprites) {
  ASSERT_TRUE(skeleton.SetSkin("blue"));
  EXPECT_FALSE(skeleton.SetSkin("green"));
  EXPECT_EQ(skeleton.skinName(), "blue") << "an unknown skin changes nothing";
  state.SetAnimation(0, "sprites", false);
  state.Update(0.1f);
  state.Apply(skeleton);
  ASSERT_NE(skeleton.pose().sprites[1], nullptr);
  EXPECT_EQ(*skeleton.pose().sprites[1], "b_blue.svg");
  EXPECT_EQ(*skeleton.pose().sprites[0], "a.svg") << "parts the skin doesn't name keep theirs";
  EXPECT_NEAR(skeleton.PartOpacity(1), 0.5f * 0.9f, 1e-4) << "keyed opacity times the setup opacity";
  state.Update(0.2f);
  state.Apply(skeleton);
  EXPECT_EQ(*skeleton.pose().sprites[1], "b2.svg") << "keyed sprites ignore the skin";
  state.Update(0.3f);
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.pose().sprites[1], nullptr) << "a null key hides the part";
  skeleton.SetSkin("");
  // Without this the null key of "sprites" would go on hiding the part. The empty animation keys
  // nothing, so the setup sprite shows again.
  state.SetEmptyAnimation(0, 0);
  state.Apply(skeleton);
  EXPECT_EQ(*skeleton.pose().sprites[1], "b.svg");
}

}  // namespace
