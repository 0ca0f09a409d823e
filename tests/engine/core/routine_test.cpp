/*
 * Runs coroutines on a component and counts the frames until they go on, covering waits for time,
 * frames, conditions, operations and other routines. StartRoutine runs a body at once up to its
 * first wait; after that the runtime's Step resumes it when the wait is over. The routines report
 * through references to the test's locals or to the fixture's log, so those must outlive the
 * routine. The remaining tests cover what ends a routine: its object, its owner, itself or an
 * exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

class Host : public Named<Host> {};

struct RoutineTest : ::testing::Test {
  Runtime rt;
  // Members are built in this order, so the runtime exists before Create runs and goes away after
  // the members below it.
  SceneObject* obj = SceneObject::Create("host");
  Host* host = obj->Add<Host>();
  std::vector<std::string> log;

  // Frames until `done` turns true (or -1 after `limit`).
  int FramesUntil(const bool& done, int limit = 1000) {
    // Steps before it looks, so the smallest result is 1; done is a reference, so a change made
    // inside Step is seen.
    for (int i = 1; i <= limit; ++i) {
      rt.Step(kDt);
      if (done) return i;
    }
    return -1;
  }
};

Routine Seconds(double s, bool& done) {
  co_await WaitSeconds(s);
  done = true;
}

TEST_F(RoutineTest, SecondsWaitEndsOnTheFirstFrameAtOrPastItsTime) {
  // At 60 frames a second, 0.36 s is 21.6 frames and ends on frame 22, and 0.02 s is 1.2 frames
  // and ends on frame 2. A wait of zero still takes one frame.
  const struct {
    double seconds;
    int frames;
  } cases[] = {{0.5, 30}, {1.0, 60}, {0.01, 1}, {0.0, 1}, {0.02, 2}, {0.36, 22}};
  for (auto c : cases) {
    bool done = false;
    host->StartRoutine(Seconds(c.seconds, done));
    EXPECT_EQ(FramesUntil(done), c.frames) << c.seconds;
  }
}

Routine Steps(std::vector<std::string>& log) {
  log.push_back("start");
  co_await NextFrame{};
  log.push_back("frame");
  co_await EndOfFrame{};
  log.push_back("end-of-frame");
}

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWait) {
  host->StartRoutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  // UpdateFrame and FinishFrame are called apart here, to show which half of a frame resumes which
  // wait.
  rt.UpdateFrame(kDt);
  EXPECT_EQ(log.back(), "frame");
  rt.FinishFrame();
  EXPECT_EQ(log.back(), "end-of-frame");
}

Routine Inner(std::vector<std::string>& log, int depth) {
  log.push_back("in" + std::to_string(depth));
  co_await WaitSeconds(0.1);
  // The inner routine starts in the frame in which this wait ended, so nesting costs no extra
  // frame: 6 + 6 + 6 = 18 in the test below.
  if (depth > 0) co_await Inner(log, depth - 1);
  log.push_back("out" + std::to_string(depth));
}

Routine Outer(std::vector<std::string>& log, bool& done) {
  co_await Inner(log, 2);
  log.push_back("after");
  done = true;
}

TEST_F(RoutineTest, NestedRoutinesContinueTheirCallerWhenTheyEnd) {
  bool done = false;
  host->StartRoutine(Outer(log, done));
  EXPECT_EQ(FramesUntil(done), 18);  // three nested 0.1 s waits (6 frames each)
  EXPECT_EQ(log, (std::vector<std::string>{"in2", "in1", "in0", "out0", "out1", "out2", "after"}));
}

Routine Forever(int& ticks) {
  for (;;) {
    // Counts before waiting, so ticks is already 1 when StartRoutine returns.
    ++ticks;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  int ticks = 0;
  RoutineHandle h = host->StartRoutine(Forever(ticks));
  rt.Step(kDt);
  EXPECT_TRUE(h.running());
  obj->SetActive(false);
  EXPECT_FALSE(h.running());
  obj->SetActive(true);
  // Read after the object is active again, so a routine revived by the activation would show up as
  // a further tick.
  int before = ticks;
  rt.Step(kDt);
  EXPECT_EQ(ticks, before) << "a stopped routine does not come back with its object";
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesRunning) {
  int ticks = 0;
  host->StartRoutine(Forever(ticks));
  host->SetEnabled(false);
  rt.Step(kDt);
  // One tick from the start and one from the step: a disabled component doesn't hold its routines
  // back.
  EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  int ticks = 0;
  RoutineHandle h = host->StartRoutine(Forever(ticks));
  obj->Destroy();
  rt.Step(kDt);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(rt.routines().count(), 0u);
}

// Takes a pointer to the handle because the handle is assigned only after StartRoutine returns; by
// the first resume it is filled in.
Routine StopsItself(Component* c, RoutineHandle* self, int& after) {
  co_await NextFrame{};
  c->StopRoutine(*self);
  ++after;  // runs on to the next wait, then ends
  co_await NextFrame{};
  ++after;
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
  int after = 0;
  RoutineHandle h;
  h = host->StartRoutine(StopsItself(host, &h, after));
  rt.Step(kDt);
  // The second step would raise after to 2 if the routine were resumed once more.
  rt.Step(kDt);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(h.running());
}

Routine WaitsFor(RoutineHandle other, bool& done) {
  co_await WaitRoutine(other);
  done = true;
}

Routine ConditionWait(const int& counter, bool& done) {
  // The condition reads the caller's counter through the reference, so it sees changes made
  // between frames.
  co_await Until([&] { return counter >= 3; });
  done = true;
}

TEST_F(RoutineTest, WaitsOnConditionsAndOtherRoutines) {
  bool firstDone = false, secondDone = false, condDone = false;
  int counter = 0;
  RoutineHandle first = host->StartRoutine(Seconds(0.1, firstDone));
  host->StartRoutine(WaitsFor(first, secondDone));
  host->StartRoutine(ConditionWait(counter, condDone));
  for (int i = 0; i < 3; ++i) {
    rt.Step(kDt);
    // The frame runs before the increment, so these three frames see 0, 1 and 2.
    EXPECT_FALSE(condDone);
    ++counter;
  }
  rt.Step(kDt);  // frame 4 sees counter == 3
  EXPECT_TRUE(condDone);
  // Frame 5 is at 0.083 s, still short of 0.1 s.
  rt.Step(kDt);
  EXPECT_FALSE(firstDone);
  EXPECT_FALSE(secondDone);
  rt.Step(kDt);  // frame 6: 0.1 s are over, and the waiting routine follows in the same frame
  EXPECT_TRUE(firstDone);
  EXPECT_TRUE(secondDone);
}

struct Pending : AsyncOperation {
  bool done = false;
  bool IsDone() const override { return done; }
};

// The pointer is taken by value, so the suspended routine shares ownership of the operation it
// waits for.
Routine WaitsOperation(std::shared_ptr<AsyncOperation> op, bool& done) {
  co_await WaitOperation(op);
  done = true;
}

TEST_F(RoutineTest, WaitsForAnOperation) {
  auto op = std::make_shared<Pending>();
  bool done = false;
  host->StartRoutine(WaitsOperation(op, done));
  rt.Step(kDt);
  rt.Step(kDt);
  EXPECT_FALSE(done);
  op->done = true;
  rt.Step(kDt);
  EXPECT_TRUE(done);
}

Routine Throws() {
  // Waiting first makes the exception come out during Step and not inside StartRoutine.
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnErrorInARoutineIsLoggedAndEndsIt) {
  Log::SetEcho(false);
  Log::Clear();
  RoutineHandle h = host->StartRoutine(Throws());
  rt.Step(kDt);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(Log::Contains("boom"));
  Log::SetEcho(true);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFails) {
  Log::SetEcho(false);
  obj->SetActive(false);
  int ticks = 0;
  // The returned handle tests false, and the body hasn't run even up to its first wait.
  EXPECT_FALSE(host->StartRoutine(Forever(ticks)));
  EXPECT_EQ(ticks, 0);
  Log::SetEcho(true);
}

TEST_F(RoutineTest, TimeScaleStretchesSecondsWaits) {
  // At half speed a frame adds 1/120 s of scaled time, so 0.5 s takes 60 frames.
  rt.SetTimeScale(0.5f);
  bool done = false;
  host->StartRoutine(Seconds(0.5, done));
  EXPECT_EQ(FramesUntil(done), 60);
}

}  // namespace
