// The finger tutorial: requests, the idle replay and its postponement by
// presses, stopping, and where each demonstration moves the finger.
#include <cmath>
#include <functional>

#include "game/treatment/tutorial_mgr.h"
#include "kit2_fixture.h"

namespace kit2 {
namespace {

using game::TutorialState;

// Builds the finger with its two pictures, both hidden, and keeps the creation time, because the
// first idle wait is counted from there and not from a request.
class TutorialTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    finger = SceneObject::Create("finger", page);
    touch = SceneObject::Create("touch", finger);
    lifted = SceneObject::Create("noneTouch", finger);
    touch->SetActive(false);
    lifted->SetActive(false);
    // Read just before the component is added, with no frame between, so the offsets given to
    // RunTo match the tutorial's own age.
    created = now();
    tutorial = finger->Add<game::TutorialMgr>();
    tutorial->Touch = touch;
    tutorial->NoneTouch = lifted;
  }
  // Runs until `seconds` after the tutorial was created.
  void RunTo(double seconds) { Run(seconds - (now() - created)); }
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }
  glm::vec3 FingerAt() const { return finger->rect().localPosition(); }

  SceneObject* finger = nullptr;
  SceneObject* touch = nullptr;
  SceneObject* lifted = nullptr;
  game::TutorialMgr* tutorial = nullptr;
  double created = 0;
};

TEST_F(TutorialTest, NotFirstGameWaitsForTheIdleTimeThenTaps) {
  EXPECT_EQ(game::TutorialMgr::Instance(), tutorial);
  tutorial->m_isNotFirstGame = true;
  // With m_isNotFirstGame set, the request stores its state at once but moves and shows nothing
  // yet. The checks at 2.9 s and 3.1 s bracket the 3 s idle limit.
  tutorial->TouchTutorial({50, 60, 0}, false);
  EXPECT_EQ(tutorial->m_tutoState, TutorialState::Touch);
  RunTo(2.9);
  EXPECT_FALSE(tutorial->demonstrating());
  EXPECT_FALSE(lifted->activeSelf());
  RunTo(3.1);
  ASSERT_TRUE(tutorial->demonstrating()) << "idle 3 s after creation";
  EXPECT_EQ(FingerAt(), glm::vec3(50, 60, 0));
  EXPECT_TRUE(lifted->activeSelf());
  EXPECT_FALSE(touch->activeSelf());
  // The lifted picture comes first, so a quarter second later the touching one has replaced it,
  // and after another quarter the lifted one is back.
  Run(0.25);
  EXPECT_FALSE(lifted->activeSelf()) << "the two finger pictures alternate every 0.25 s";
  EXPECT_TRUE(touch->activeSelf());
  Run(0.25);
  EXPECT_TRUE(lifted->activeSelf());
}

TEST_F(TutorialTest, APressEveryFourSecondsKeepsTheReplayAway) {
  tutorial->m_isNotFirstGame = true;
  tutorial->TouchTutorial({0, 0, 0}, false);
  double lastPress = 0;
  // Presses fall at 2, 6, 10, 14 and 18 s. The first comes before the 3 s limit and the later ones
  // follow at 4 s, inside the 5 s that a press buys, so the replay never becomes due in the loop.
  for (double at = 2; at < 22; at += 4) {
    RunTo(at);
    EXPECT_FALSE(tutorial->demonstrating()) << "at " << at;
    Tap({900, 600});
    lastPress = now();
  }
  ASSERT_TRUE(RunUntil([&] { return tutorial->demonstrating(); }, 8));
  EXPECT_NEAR(now() - lastPress, 5, 3 * kFrame) << "5 s after the last press";
}

TEST_F(TutorialTest, StoppingKeepsOrForgetsTheTutorial) {
  // m_isNotFirstGame is left unset here, so the request demonstrates at once instead of waiting
  // for idle time.
  tutorial->MixTutorial(false);
  tutorial->MixTutorial(false);  // a second circling replaces the first
  ASSERT_TRUE(tutorial->demonstrating());

  // Stopped with a press (as the tools do): it replays after the next idle time.
  rt.pointer().Press(Px({900, 600}));
  // The stop comes after the press but before the frame that follows it, so both fall in the same
  // frame.
  tutorial->StopTutorial(false);
  Frame();
  rt.pointer().Release(Px({900, 600}));
  const double stopped = now();
  EXPECT_FALSE(tutorial->demonstrating());
  EXPECT_FALSE(lifted->activeSelf());
  // Sampled after the stop and compared a second later: a circling still running, even the
  // replaced one, would have moved the finger by then.
  const glm::vec3 rest = FingerAt();
  Run(1);
  EXPECT_EQ(FingerAt(), rest) << "nothing moves the finger any more";
  ASSERT_TRUE(RunUntil([&] { return tutorial->demonstrating(); }, 6));
  EXPECT_NEAR(now() - stopped, 5, 3 * kFrame);
  EXPECT_EQ(tutorial->m_tutoState, TutorialState::Rotate);

  // Passing true also forgets the request and sets the finger's scale. The 10 s run below outlasts
  // both the 3 s and the 5 s idle times, so a remembered tutorial would have shown itself.
  tutorial->StopTutorial(true);
  EXPECT_EQ(tutorial->m_tutoState, TutorialState::None);
  EXPECT_EQ(finger->rect().localScale(), glm::vec3(0.65f, 0.65f, 0.75f));
  EXPECT_FALSE(lifted->activeSelf());
  Run(10);
  EXPECT_FALSE(tutorial->demonstrating()) << "nothing replays after StopTutorial(true)";
}

TEST_F(TutorialTest, ARequestDuringADemonstrationIsDropped) {
  tutorial->TouchTutorial({10, 20, 0}, false);
  ASSERT_TRUE(tutorial->demonstrating());
  // Neither request may touch the saved points: startSavePos stays at the tap's point, and
  // endSavePos stays zero because a tap has no end point.
  tutorial->DrawTutorial({100, 0, 0}, {400, 0, 0}, false);
  tutorial->LoopDrawTutorial({100, 0, 0}, {400, 0, 0}, false);
  EXPECT_EQ(tutorial->m_tutoState, TutorialState::Touch);
  EXPECT_EQ(tutorial->startSavePos, glm::vec3(10, 20, 0));
  EXPECT_EQ(tutorial->endSavePos, glm::vec3(0));
  Run(0.5);
  EXPECT_EQ(FingerAt(), glm::vec3(10, 20, 0));
}

TEST_F(TutorialTest, WhereEachDemonstrationMovesTheFinger) {
  struct Case {
    const char* name;
    std::function<void(game::TutorialMgr&)> request;
    double at;  // seconds after the request
    glm::vec3 finger;
  };
  const glm::vec3 a(0, 0, 0), b(300, 0, 0), c(300, 300, 0);
  // The circle has radius 125 around (97, -51). It starts at angle 0, which gives (222, -51); 7
  // radians later the finger is near (191.2, 31.1).
  const float spun = 7.f;  // radians after one second of circling
  // The slide cases sample one cycle: still at a after 0.1 s, at b by 1.3 s, back at a by 1.6 s.
  // The back-and-forth cases expect both ends shifted by (160, -100), so b = (300, 0) is reached
  // as (460, -100).
  const Case cases[] = {
      {"tap",
       [&](game::TutorialMgr& t) {
         t.TouchTutorial({50, 60, 0}, false);
       },
       0.6,
       {50, 60, 0}},
      {"slide waits", [&](game::TutorialMgr& t) { t.DrawTutorial(a, b, false); }, 0.1, a},
      {"slide arrives", [&](game::TutorialMgr& t) { t.DrawTutorial(a, b, false); }, 1.3, b},
      {"slide restarts", [&](game::TutorialMgr& t) { t.PullTutorial(a, b, false); }, 1.6, a},
      {"back-and-forth out", [&](game::TutorialMgr& t) { t.LoopDrawTutorial(a, b, false); }, 0.69, {460, -100, 0}},
      {"back-and-forth home", [&](game::TutorialMgr& t) { t.LoopDrawTutorial(a, b, false); }, 1.4, {160, -100, 0}},
      {"three-point", [&](game::TutorialMgr& t) { t.ThreeDrawTutorial(false, a, b, c); }, 1.35, c},
      {"circling", [&](game::TutorialMgr& t) { t.MixTutorial(false); }, 0, {222, -51, 0}},
      {"circling on",
       [&](game::TutorialMgr& t) { t.MixTutorial(false); },
       1.0,
       {125 * std::cos(spun) + 97, 125 * std::sin(spun) - 51, 0}},
  };
  for (const Case& k : cases) {
    // Needed before each case, since a request made during a demonstration is dropped. Moving the
    // finger far away then keeps a case from passing on the position its predecessor left.
    tutorial->StopTutorial(true);
    tutorial->rect().SetLocalPosition({-999, -999, 0});
    k.request(*tutorial);
    ASSERT_TRUE(tutorial->demonstrating()) << k.name;
    Run(k.at);
    EXPECT_NEAR(glm::distance(FingerAt(), k.finger), 0, 0.5f)
        << k.name << ": at " << FingerAt().x << "," << FingerAt().y;
  }
}

}  // namespace
}  // namespace kit2
