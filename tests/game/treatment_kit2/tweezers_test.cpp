// Tweezers: the snap demonstration on a press, the clamp cutting it short for
// good, and the timing of the clamp and open routines, driven by the pointer.
#include <cmath>

#include "game/treatment/tweezers_ctrl_base.h"
#include "kit2_fixture.h"

namespace kit2 {
namespace {

using game::TweezersState;

// Concrete tweezers that note when the held piece is shown.
class TestTweezers : public Named<TestTweezers, game::TweezersCtrlBase> {
 public:
  // Runs the real Show first, then notes the game time, so the tests can check both how often and
  // when the piece appeared.
  void Show() override {
    TweezersCtrlBase::Show();
    shownAt.push_back(Runtime::Current()->time().time);
  }
  std::vector<double> shownAt;
};

// Tweezers whose jaws sit at x = -40 and 40 when open and at -10 and 10 when clamped, with tilts
// of 12 and -12 degrees. The distinct numbers let a test tell from one jaw which pose the tool is
// in.
class TweezersTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    PutEffect("dirty on tweezer", 0.2);
    for (const char* e : {"TweezersPointerDown", "TweezerHideGuide"}) bus->Listen(e);
    tool = Box("tweezers", {0, 0}, {200, 400});
    down = Box("down", {0, 0}, {40, 200}, tool, false);
    up = Box("up", {0, 0}, {40, 200}, tool, false);
    tweezers = tool->Add<TestTweezers>();
    tweezers->downTra = down;
    tweezers->upTra = up;
    tweezers->downOpenPos = {-40, 0, 0};
    tweezers->upOpenPos = {40, 0, 0};
    tweezers->downClampPos = {-10, 0, 0};
    tweezers->upClampPos = {10, 0, 0};
    tweezers->downClampZ = {0, 0, 12};
    tweezers->upClampZ = {0, 0, -12};
    tweezers->selfClampZ = {0, 0, 30};
    // The jaws are put in the open pose by hand before the first frame, so the tests begin with
    // JawsOpen true.
    down->rect().SetLocalPosition(tweezers->downOpenPos);
    up->rect().SetLocalPosition(tweezers->upOpenPos);
    Frame();  // the tool starts
  }
  float DownX() const { return down->rect().localPosition().x; }
  // Open and closed are not opposites: while the jaw travels between -40 and -10 both checks are
  // false.
  bool JawsOpen() const { return std::fabs(DownX() - (-40.f)) < 0.01f; }
  bool JawsClosed() const { return std::fabs(DownX() - (-10.f)) < 0.01f; }
  // Presses and releases on the tool, then counts the jaw closings seen over
  // `seconds` (the press frame included).
  int ClosingsAfterTap(double seconds) {
    // Counts changes from not closed to closed. Jaws that stay shut for several frames count once,
    // and jaws already shut at the start do not count.
    int closings = 0;
    bool wasClosed = JawsClosed();
    // Press and release are queued on the pointer without a frame between them, so the first Frame
    // of the loop handles the press and is counted too.
    rt.pointer().Press(Px({0, 0}));
    rt.pointer().Release(Px({0, 0}));
    // Rounded, not truncated, so a product a hair under a whole number does not lose a frame: 0.45
    // s gives 27 frames.
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) {
      Frame();
      if (JawsClosed() && !wasClosed) ++closings;
      wasClosed = JawsClosed();
    }
    return closings;
  }

  SceneObject* tool = nullptr;
  SceneObject* down = nullptr;
  SceneObject* up = nullptr;
  TestTweezers* tweezers = nullptr;
};

TEST_F(TweezersTest, APressOnOpenTweezersSnapsTwiceInFourTenthsAndLeavesThemOpen) {
  // The demonstration takes 0.4 s, or 24 frames; the 27 frames run here leave three more in which
  // an unwanted third closing could begin.
  EXPECT_EQ(ClosingsAfterTap(0.45), 2);
  EXPECT_TRUE(JawsOpen());
  EXPECT_NEAR(up->rect().localEulerAngles().z, 0, 0.01);
  EXPECT_FALSE(tweezers->guideRoutine) << "a finished demonstration is forgotten";
  EXPECT_EQ(bus->Count("TweezersPointerDown"), 1);
  EXPECT_EQ(bus->Count("TweezerHideGuide"), 1);
  EXPECT_TRUE(tweezers->checkMouseUpPos) << "the finger lifted";

  // The demonstration ends on the open jaws at 0.4 s: closed at 0.1, open at 0.2.
  rt.pointer().Press(Px({0, 0}));
  // Six frames are 0.1 s, one jaw movement. The six after them reopen the jaws, and the next
  // twelve cover the whole second snap. The finger stays down throughout.
  Frames(6);
  EXPECT_TRUE(JawsClosed());
  EXPECT_NEAR(down->rect().localEulerAngles().z, 12, 0.01);
  EXPECT_FALSE(tweezers->checkMouseUpPos) << "pressed again";
  Frames(6);
  EXPECT_TRUE(JawsOpen());
  Frames(12);
  EXPECT_TRUE(JawsOpen());
  EXPECT_EQ(bus->Count("TweezersPointerDown"), 2) << "a new demonstration once the first has ended";
}

TEST_F(TweezersTest, PressesOnClosedOrBusyTweezersShowNoSnap) {
  for (TweezersState state : {TweezersState::Clamp, TweezersState::PlayAnimation}) {
    // The state is set by hand while the jaws stay in the open pose, so it is the state, not the
    // jaw position, that holds the snap back.
    tweezers->tweezersState = state;
    EXPECT_EQ(ClosingsAfterTap(0.5), 0) << int(state);
    EXPECT_TRUE(JawsOpen());
    EXPECT_FALSE(tweezers->guideRoutine);
  }
}

TEST_F(TweezersTest, AClampCutsTheDemonstrationShortAndNoLaterPressSnaps) {
  rt.pointer().Press(Px({0, 0}));
  // A closing lasts 0.1 s, so three frames, 0.05 s, stop it midway.
  Frames(3);  // the jaws are half way to their first closing
  ASSERT_TRUE(tweezers->guideRoutine.running());
  tweezers->StartRoutine(tweezers->ClampRoutine());
  // Checked before another frame runs: starting the clamp routine cuts the demonstration at once.
  EXPECT_FALSE(tweezers->guideRoutine.running());
  // A demonstration that ends by itself leaves an empty handle; a cut one leaves a handle that is
  // set but no longer running. The last tap of this test shows that no snap follows in that case.
  EXPECT_TRUE(tweezers->guideRoutine) << "the handle is kept";
  rt.pointer().Release(Px({0, 0}));
  // Cut, the jaws never open again: the first closing finishes, the clamp keeps them shut.
  bool reopened = false;
  for (int i = 0; i < 40; ++i) {
    Frame();
    // The first three frames are excused because the jaws still have half of their closing to
    // finish. From the fourth on, a single frame without closed jaws fails the test.
    if (i >= 3) reopened = reopened || !JawsClosed();
  }
  EXPECT_FALSE(reopened);
  EXPECT_EQ(tweezers->tweezersState, TweezersState::Clamp);

  tweezers->StartRoutine(tweezers->OpenRoutine());
  ASSERT_TRUE(RunUntil([&] { return tweezers->tweezersState == TweezersState::Open; }));
  Frames(3);
  EXPECT_TRUE(JawsOpen());
  EXPECT_EQ(ClosingsAfterTap(0.5), 0) << "open tweezers whose demonstration was cut never snap again";
  EXPECT_TRUE(JawsOpen());
}

TEST_F(TweezersTest, ClampAndOpenRoutineTimeline) {
  // Tilted on purpose, so that the clamp has something to straighten; the angle must be back at 0
  // after the marks.
  tool->rect().SetLocalEulerAngles({0, 0, 40});
  const double start = now();
  tweezers->StartRoutine(tweezers->ClampRoutine());
  EXPECT_EQ(tweezers->tweezersState, TweezersState::PlayAnimation);

  struct Mark {
    double at;  // seconds after the clamp started
    TweezersState state;
    bool closed;
    size_t shown;
  };
  // Straightened by 0.2 s, then the sound, the jaws close in 0.1 s, the piece
  // shows at 0.35 s.
  const Mark marks[] = {
      {0.15, TweezersState::PlayAnimation, false, 0},
      {0.25, TweezersState::Clamp, false, 0},
      {0.32, TweezersState::Clamp, true, 0},
      {0.40, TweezersState::Clamp, true, 1},
  };
  // Each pass runs just the time left to its mark, measured from the start, so frame rounding does
  // not add up. The marks lie between the steps: at 0.25 s the state is already Clamp while the
  // jaws are still open.
  for (const Mark& m : marks) {
    Run(m.at - (now() - start));
    EXPECT_EQ(tweezers->tweezersState, m.state) << "at " << m.at;
    EXPECT_EQ(JawsClosed(), m.closed) << "at " << m.at;
    EXPECT_EQ(tweezers->shownAt.size(), m.shown) << "at " << m.at;
  }
  EXPECT_NEAR(tool->rect().localEulerAngles().z, 0, 0.01);
  ASSERT_EQ(tweezers->shownAt.size(), 1u);
  EXPECT_NEAR(tweezers->shownAt[0] - start, 0.35, 0.5 * kFrame);
  // With no sound recorded the value is -1, which fails the comparison instead of reading an empty
  // list.
  EXPECT_NEAR(rec.starts().empty() ? -1 : rec.starts()[0].time - start, 0.2, 0.5 * kFrame);
  ASSERT_EQ(rec.names(), std::vector<std::string>{"dirty on tweezer"});

  const double open = now();
  tweezers->StartRoutine(tweezers->OpenRoutine());
  EXPECT_EQ(tweezers->tweezersState, TweezersState::PlayAnimation);
  // Stops just short of the 0.4 s end: the tool has reached selfClampZ, 30 degrees, but the state
  // has not yet changed to Open.
  Run(0.38);
  EXPECT_EQ(tweezers->tweezersState, TweezersState::PlayAnimation);
  EXPECT_NEAR(tool->rect().localEulerAngles().z, 30, 0.01) << "turned to drop the piece";
  ASSERT_TRUE(RunUntil([&] { return tweezers->tweezersState == TweezersState::Open; }, 1));
  EXPECT_NEAR(now() - open, 0.4, 0.5 * kFrame);
  EXPECT_TRUE(JawsOpen());
}

TEST_F(TweezersTest, HidingBeforeTheLiftCancelsIt) {
  tweezers->StartRoutine(tweezers->ClampRoutine());
  Run(0.25);
  // The one pending call is the delayed Show, due at 0.35 s. Hide removes it, and running on to
  // 0.75 s proves that it does not come later. Hide leaves the state at Clamp.
  EXPECT_EQ(tweezers->pendingInvokes(), 1u);
  tweezers->Hide();
  EXPECT_EQ(tweezers->pendingInvokes(), 0u);
  Run(0.5);
  EXPECT_TRUE(tweezers->shownAt.empty());
  EXPECT_EQ(tweezers->tweezersState, TweezersState::Clamp);
}

}  // namespace
}  // namespace kit2
