// Brother Finko treated from his first step to his last through scripted
// touches, and the edge cases of his pieces, bubble spots and rinse video.
#include <algorithm>

#include "brother_finko_fixture.h"

namespace finko_test {
namespace {

const char* kPieces[] = {"StepOne/Garbage1", "StepOne/Garbage2", "StepOne/Garbage3", "StepOne/Garbage4",
                         "StepOne/Garbage5", "StepOne/Garbage6", "StepOne/Garbage7"};

class FinkoTreatment : public FinkoTest {
 protected:
  void SetUp() override {
    FinkoTest::SetUp();
    PlacePatient();
  }

  // Picks every dirt piece out with the tweezers, one after another.
  void PickAllPieces() {
    for (int i = 0; i < 7; ++i) {
      ASSERT_TRUE(RunUntil([&] { return Tweezers()->tweezersState == game::TweezersState::Open; }, 3));
      PutTipOn(World(kPieces[i]));
      ASSERT_TRUE(RunUntil([&] { return !Find(kPieces[i])->activeSelf(); }, 2)) << "piece " << i + 1;
      Release();
    }
  }
  // Brushes every bubble spot twice.
  void BrushAllSpots() {
    const glm::vec2 home = Find("StepTwo/Step2")->rect().localPosition();
    for (int i = 1; i <= 9; ++i) {
      glm::vec2 spot = Find("StepTwo/Bubble" + std::to_string(i))->rect().localPosition();
      for (int pass = 0; pass < 2; ++pass) {
        BrushTo(BrushPlaceFor(spot));
        Run(0.1);
        BrushTo(home);
      }
    }
    Release();
  }
};

TEST_F(FinkoTreatment, IsTreatedFromTheFirstStepToTheLastThroughTouches) {
  EXPECT_TRUE(Find("StepOne")->activeSelf()) << "step 1's content shows from the start";
  EXPECT_TRUE(Find("Mask")->activeSelf()) << "masked while the tools are offered";
  Run(1.2);
  EXPECT_EQ(SoundCount("pello_take out"), 1);

  // Step 1: seven pieces with the tweezers.
  BeginStep(1);
  EXPECT_FALSE(Find("Mask")->activeSelf());
  EXPECT_TRUE(Find("Tweezers")->activeSelf());
  PickAllPieces();
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 3));
  EXPECT_EQ(ctrl->garbageCount, 0);
  EXPECT_EQ(bus->Count("AddGarbage"), 7);
  EXPECT_EQ(bus->Count("PickUpTheTweezers"), 7);
  EXPECT_FALSE(Find("Tweezers")->activeSelf()) << "the tweezers go once step 1 ends";
  Run(0.6);
  EXPECT_EQ(SoundCount("pello_let's brush"), 1);

  // Step 2: nine bubble spots with the toothbrush.
  game::Msg::Send("OpenPatientMask");
  BeginStep(2);
  EXPECT_TRUE(Find("StepTwo")->activeSelf());
  Run(2.1);  // the demonstration wiggle
  BrushAllSpots();
  EXPECT_EQ(bus->Count("ShowBubble"), 9);
  EXPECT_EQ(ctrl->bubbleCount, 0);
  for (int i = 1; i <= 9; ++i)
    EXPECT_TRUE(Find("StepTwo/Bubble" + std::to_string(i) + "/Foam")->activeSelf()) << "spot " << i;
  EXPECT_GE(SoundCount("brush teeth"), 1);
  // Behind the loading transition the rinse video is loaded and step 2 ends.
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, 3));
  EXPECT_TRUE(Find("StepThree")->activeSelf());
  VideoPlayer* player = ctrl->stepThreeVideoPlayer.get();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(RunUntil([&] { return player->isPlaying(); }, 10)) << player->error();
  Run(1.0);
  EXPECT_EQ(SoundCount("pello_rinse mouth"), 1);

  // Step 3: the rinse plays to its end.
  game::Msg::Send("OpenPatientMask");
  BeginStep(3);
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 3; }, 12));
  EXPECT_EQ(bus->Count("FinishStep"), 3) << "one per step";
  EXPECT_EQ(SoundCount("shining dlingling"), 1);
}

TEST_F(FinkoTreatment, APieceNeedsHalfASecondOfContinuousContact) {
  BeginStep(1);
  Run(1.1);  // the tweezers fade in
  game::BrotherFinkoTweezerCtrl* tweezers = Tweezers();
  for (int touch = 0; touch < 2; ++touch) {
    EXPECT_LT(TouchPiece(kPieces[0], 0.4), 0.5);
    Run(0.1);
  }
  EXPECT_EQ(tweezers->tweezersState, game::TweezersState::Open) << "two touches of 0.4 s clamp nothing";
  EXPECT_TRUE(Find(kPieces[0])->activeSelf());
  EXPECT_EQ(bus->Count("PickUpTheTweezers"), 0);

  TouchPiece(kPieces[0], 0.6);
  EXPECT_NE(tweezers->tweezersState, game::TweezersState::Open) << "0.6 s of contact clamps it";
  EXPECT_EQ(tweezers->clampedObj.get(), Find(kPieces[0]));
  EXPECT_FALSE(Find(kPieces[0] + std::string("/Glow"))->activeSelf()) << "its guide hides";
  Release();
  // "AddGarbage" comes 1.5 s after the lift; one piece doesn't end the step.
  ASSERT_TRUE(RunUntil([&] { return bus->Count("AddGarbage") == 1; }, 3));
  EXPECT_FALSE(Find(kPieces[0])->activeSelf());
  EXPECT_NEAR(bus->TimeOf("AddGarbage") - bus->TimeOf("PickUpTheTweezers"), 1.5, 0.05);
  EXPECT_EQ(ctrl->garbageCount, 6);
  EXPECT_EQ(bus->Count("FinishStep"), 0);
}

TEST_F(FinkoTreatment, ASecondPieceWaitsUntilTheTweezersAreOpenAgain) {
  BeginStep(1);
  Run(1.1);
  game::BrotherFinkoTweezerCtrl* tweezers = Tweezers();
  PutTipOn(World(kPieces[0]));
  ASSERT_TRUE(RunUntil([&] { return tweezers->tweezersState != game::TweezersState::Open; }, 1));
  // Straight on to the next piece, kept there while the first is held and dropped.
  const glm::vec3 second = World(kPieces[1]);
  for (int i = 0; i < 120 && tweezers->tweezersState != game::TweezersState::Open; ++i) AimTip(second);
  ASSERT_EQ(tweezers->tweezersState, game::TweezersState::Open);
  EXPECT_TRUE(TipTouches(kPieces[1]));
  EXPECT_EQ(tweezers->clampedObj.get(), Find(kPieces[0]));
  EXPECT_TRUE(Find(kPieces[1])->activeSelf()) << "not clamped before the tweezers were open";
  for (int i = 0; i < 60 && tweezers->clampedObj.get() != Find(kPieces[1]); ++i) AimTip(second);
  EXPECT_EQ(tweezers->clampedObj.get(), Find(kPieces[1])) << "clamped once open";
  Release();
  // Both pieces are announced, although the second clamp came before the first drop ended.
  ASSERT_TRUE(RunUntil([&] { return bus->Count("AddGarbage") == 2; }, 4));
  EXPECT_EQ(ctrl->garbageCount, 5);
}

TEST_F(FinkoTreatment, ABubbleSpotFoamsOnTheSecondPassOnly) {
  game::ToothBubbleCtrl* spot = Find("StepTwo/Bubble3")->Get<game::ToothBubbleCtrl>();
  SceneObject* foam = Find("StepTwo/Bubble3/Foam");
  BeginStep(2);
  Run(2.1);
  const glm::vec2 home = Find("StepTwo/Step2")->rect().localPosition();
  const glm::vec2 place = BrushPlaceFor(Find("StepTwo/Bubble3")->rect().localPosition());
  BrushTo(place);
  BrushTo(home);
  EXPECT_EQ(spot->trigCount, 1);
  EXPECT_FALSE(foam->activeSelf()) << "one pass foams nothing";
  BrushTo(place);
  EXPECT_EQ(spot->trigCount, 2);
  EXPECT_TRUE(foam->activeSelf()) << "the second pass foams";
  for (int pass = 0; pass < 2; ++pass) {
    BrushTo(home);
    Run(0.6);
    BrushTo(place);
  }
  EXPECT_EQ(spot->trigCount, 2) << "later passes count nothing";
  // Every spot that foamed announced itself exactly once.
  int foamed = 0;
  for (int i = 1; i <= 9; ++i) foamed += Find("StepTwo/Bubble" + std::to_string(i) + "/Foam")->activeSelf();
  EXPECT_GE(foamed, 1);
  EXPECT_EQ(bus->Count("ShowBubble"), foamed);
  EXPECT_EQ(ctrl->bubbleCount, 9 - foamed);
}

TEST_F(FinkoTreatment, AnEntryInTheFirstHalfSecondIsNotCounted) {
  game::ToothBubbleCtrl* spot = Find("StepTwo/Bubble1")->Get<game::ToothBubbleCtrl>();
  EXPECT_FLOAT_EQ(spot->timeDelay, 0.5f);
  BeginStep(2);
  Run(0.3);
  EXPECT_GT(spot->timeDelay, 0.f);
  // A brush stroke within the delay: the collider of an object named "Step2" enters.
  SceneObject* stroke = SceneObject::Create("Step2", Find("StepTwo"));
  stroke->rect().SetSizeDelta({60, 60});
  stroke->rect().SetAnchoredPosition(glm::vec2(Find("StepTwo/Bubble1")->rect().localPosition()));
  stroke->Add<BoxCollider>()->size = {60, 60};
  Run(0.1);
  EXPECT_EQ(spot->trigCount, 0);
  stroke->SetActive(false);
  Run(0.3);
  EXPECT_FLOAT_EQ(spot->timeDelay, 0.f);
  stroke->SetActive(true);
  Run(0.1);
  EXPECT_EQ(spot->trigCount, 1) << "the next entry after the delay counts";
}

TEST_F(FinkoTreatment, IdleScreenReRunsTheSilentGlowHintAndTouchesPostponeIt) {
  game::GarbagesCtrl* glow = Find("StepOne")->Get<game::GarbagesCtrl>();
  sounds.Clear();
  Run(4.2);  // wait 1 s, three blinks with sound
  EXPECT_EQ(SoundCount("gum yellow guide shining"), 3);
  EXPECT_EQ(glow->hintRuns, 1);
  Run(6.0);  // 3 s pause, then the monitor's first 3 s look finds the screen idle
  EXPECT_EQ(glow->hintRuns, 2);
  Run(10.0);
  EXPECT_EQ(glow->hintRuns, 3) << "idle: the silent hint comes back";
  EXPECT_EQ(SoundCount("gum yellow guide shining"), 3) << "later runs are silent";
  // A finger held on the screen keeps the child active: no new run.
  rt.pointer().Press(Screen(World("Mouth") + glm::vec3(0, 5, 0)));
  Run(12.0);
  EXPECT_TRUE(glow->isOperaion);
  EXPECT_EQ(glow->hintRuns, 3);
  rt.pointer().Release(Screen(World("Mouth") + glm::vec3(0, 5, 0)));
  Run(7.0);
  EXPECT_EQ(glow->hintRuns, 4) << "idle again: the hint returns";
}

class FinkoRinse : public FinkoTreatment {
 protected:
  // Ends step 2 at once (the nine spots as foamed) and waits for the video.
  void SetUp() override {
    FinkoTreatment::SetUp();
    BeginStep(1);
    for (int i = 0; i < 7; ++i) game::Msg::Send("AddGarbage");
    BeginStep(2);
    for (int i = 0; i < 9; ++i) game::Msg::Send("ShowBubble");
    ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, 3));
    player = ctrl->stepThreeVideoPlayer.get();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(RunUntil([&] { return player->isPlaying(); }, 10)) << player->error();
  }
  VideoPlayer* player = nullptr;
};

TEST_F(FinkoRinse, LoopsItsFirstThreeSecondsUntilTheToolIsTaken) {
  double highest = 0;
  int rewinds = 0;
  double last = player->time();
  for (int i = 0; i < 60 * 8; ++i) {
    Frame();
    highest = std::max(highest, player->time());
    if (player->time() < last - 1) ++rewinds;
    last = player->time();
  }
  EXPECT_LT(highest, 3.2);
  EXPECT_GE(rewinds, 2);
  EXPECT_EQ(bus->Count("FinishStep"), 2);

  sounds.Clear();
  const double taken = now();
  BeginStep(3);
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 3; }, 12));
  EXPECT_GT(player->length(), 3.5);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 2) - taken, player->length() - 3.0, 0.3) << "plays from 3 s to its end";
  Run(1.0);
  double chime = -1;
  for (const SoundStart& s : sounds.starts())
    if (s.clip == "shining dlingling") chime = s.time;
  ASSERT_GE(chime, 0) << "the chime sounds";
  EXPECT_NEAR(chime - taken, 7.0, 0.05);
}

TEST_F(FinkoRinse, LeavingLetsGoOfTheVideo) {
  ASSERT_FALSE(player->url().empty());
  ASSERT_TRUE(ctrl->videoClipHandle);
  patient->SetActive(false);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(player->url().empty()) << "the clip is taken off";
  EXPECT_FALSE(ctrl->videoClipHandle) << "the asset is released";
  EXPECT_FALSE(player->onPrepared) << "no longer listened to";
  Run(0.5);
  EXPECT_EQ(bus->Count("FinishStep"), 2);
}

}  // namespace
}  // namespace finko_test
