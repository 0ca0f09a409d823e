// Daddy Finko treated from his first step to his last through scripted
// touches, and the edge cases of his x-ray segments and forceps.
#include "daddy_finko_fixture.h"

namespace daddy_test {
namespace {

class DaddyTreatment : public DaddyTest {
 protected:
  void SetUp() override {
    DaddyTest::SetUp();
    PlacePatient();
  }
  game::DecayedCtrl* Tooth(int i) const {
    return Find("StepTwo/decayed_" + std::to_string(i))->Get<game::DecayedCtrl>();
  }
  game::ToothExtraction* Extraction() const { return Find("StepTwo/Forceps")->Get<game::ToothExtraction>(); }
  // Waits for the x-ray video to reach its first pause point (intro loop).
  void ReachFirstPause() {
    ASSERT_TRUE(RunUntil([&] { return ctrl->countPauseNum == 1; }, 8));
  }
  // Takes the x-ray tool and plays every segment with the buttons.
  void PlayStepOne() {
    ReachFirstPause();
    BeginStep(1);
    ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 8));
    Tap("StepOne/Button1");
    ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button2"); }, 8));
    Tap("StepOne/Button2");
    ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 8));
  }
  // Grips a tooth with the held forceps and waits until it is in the box
  // and, unless it is the last one (the forceps go with the step), the
  // forceps are back.
  void PullTooth(int i, bool last) {
    const std::string grip = "StepTwo/decayed_" + std::to_string(i) + "Grip";
    ASSERT_TRUE(DragForcepsTo(LocalOf(grip), [&] { return Tooth(i)->bePulledOut; }));
    ASSERT_TRUE(Tooth(i)->bePulledOut) << "tooth " << i << " gripped";
    Release();
    const int opened = bus->Count("OpenDentalForceps");
    ASSERT_TRUE(RunUntil([&] { return bus->Count("OpenDentalForceps") > opened; }, 5))
        << "tooth " << i << " in the box";
    EXPECT_FALSE(Shown("StepTwo/Forceps/Node/decayed_" + std::to_string(i)));
    if (!last) {
      ASSERT_TRUE(RunUntil([&] { return !Extraction()->busy(); }, 3));
    }
  }
};

TEST_F(DaddyTreatment, IsTreatedFromTheFirstStepToTheLastThroughTouches) {
  EXPECT_TRUE(Shown("StepOne"));
  Run(1.2);
  EXPECT_EQ(StartsOf("grandma_let's take").size(), 1u);

  // Step 1: at the first pause point the video loops its first 0.7 s.
  ReachFirstPause();
  Run(1.5);
  EXPECT_LE(Player()->time(), game::DaddyFinkoCtrl::kIntroLoopSeconds + 0.1);
  EXPECT_FALSE(Shown("StepOne/Button1")) << "no button before the tool is taken";
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 8));
  EXPECT_NEAR(Player()->time(), ctrl->stepOnePauseTimeList[1], 0.1);
  EXPECT_FALSE(Player()->isPlaying()) << "paused at the button";
  // What the child sees: the x-ray's picture in the video's raw image.
  VideoSurface::RefreshAll();
  const std::shared_ptr<Texture> picture = Find("StepOne/Video")->Get<RawImage>()->texture;
  ASSERT_NE(picture, nullptr) << "the x-ray video is shown";
  EXPECT_EQ(picture->width(), Player()->width());
  EXPECT_NEAR(Find("StepOne/Video")->rect().rect().size.x, 1280, 1) << "over the mouth, not a thumbnail";
  const double tap = Tap("StepOne/Button1");
  EXPECT_FALSE(Shown("StepOne/Button1"));
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button2"); }, 8));
  EXPECT_FALSE(Shown("StepOne/Button1"));
  const double tap2 = Tap("StepOne/Button2");
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 1; }, 8));
  EXPECT_NEAR(Player()->time(), ctrl->stepOnePauseTimeList.back(), 0.1);
  EXPECT_FALSE(Shown("StepOne/Button2"));
  Run(7);
  EXPECT_EQ(StartsOf("daddyfinko_pull out").size(), 1u);
  // Three chimes per tap, 5 s, 5.7 s and 6.4 s after it.
  std::vector<double> chimes = StartsOf("bone blink");
  ASSERT_GE(chimes.size(), 3u);
  EXPECT_NEAR(chimes[0] - tap, 5.0, 0.035);
  EXPECT_NEAR(chimes[1] - tap, 5.7, 0.035);
  EXPECT_NEAR(chimes[2] - tap, 6.4, 0.035);
  EXPECT_EQ(chimes.size(), 6u) << "two taps, three chimes each";
  EXPECT_NEAR(chimes[3] - chimes[0], tap2 - tap, 0.05);

  // Step 2: two teeth pulled with the forceps into the box.
  BeginStep(2);
  EXPECT_FALSE(Shown("StepOne"));
  Run(1.6);
  EXPECT_EQ(bus->Count("TipsGlowGuide"), 1);
  EXPECT_NEAR(glm::length(LocalOf("StepTwo/Forceps") - LocalOf("StepTwo/ForcepsPos")), 0, 1);
  PullTooth(2, false);
  EXPECT_EQ(Find("StepTwo/Box")->Get<game::BoxDentalForceps>()->count, 1);
  Run(1);
  EXPECT_EQ(bus->Count("ToothExtraction"), 0) << "the first tooth never ends the step";
  EXPECT_EQ(bus->Count("FinishStep"), 1);
  PullTooth(1, true);
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 2; }, 2));
  EXPECT_EQ(bus->Count("ToothExtraction"), 1);
  EXPECT_FALSE(Shown("StepTwo/Forceps"));
  EXPECT_EQ(StartsOf("teeth pulled").size(), 2u);
  EXPECT_EQ(StartsOf("tusk put in bowl").size(), 2u);

  // Step 3: the wrong teeth are tried and vanish, the Finko tooth ends it.
  BeginStep(3);
  Run(1.1);
  Tap("StepThree/Tray/Human");
  EXPECT_TRUE(Shown("StepThree/HumanTooth"));
  Run(2);
  EXPECT_FALSE(Shown("StepThree/HumanTooth"));
  EXPECT_FALSE(Shown("StepThree/Tray/Human"));
  Tap("StepThree/Tray/Square");
  Run(2);
  EXPECT_FALSE(Shown("StepThree/Tray/Square"));
  EXPECT_TRUE(Shown("StepThree/Tray/Finko")) << "only the Finko tooth is left";
  EXPECT_EQ(StartsOf("wrong").size(), 2u);
  EXPECT_EQ(bus->Count("FinishStep"), 2);
  Tap("StepThree/Tray/Finko");
  EXPECT_TRUE(Shown("StepThree/FinkoTooth"));
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == 3; }, 3));
  EXPECT_TRUE(Shown("StepThree/Stars"));
  EXPECT_EQ(StartsOf("walrus_which good").size(), 1u);
  for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The tool taken early, before the video has loaded or reached its first
// pause point, starts the segments from wherever the video is.
TEST_F(DaddyTreatment, ToolTakenBeforeTheFirstPausePointStillPlaysOn) {
  BeginStep(1);  // the video hasn't even loaded yet
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 10));
  EXPECT_NEAR(Player()->time(), ctrl->stepOnePauseTimeList[1], 0.1);
}

TEST_F(DaddyTreatment, ToolTakenWhileTheVideoPlaysToTheFirstPausePoint) {
  ASSERT_TRUE(RunUntil([&] { return Player()->isPlaying() && Player()->time() > 0.5; }, 8));
  ASSERT_EQ(ctrl->countPauseNum, 0);
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 10));
}

// "FinishStepOne" and the normal end together send one "FinishStep".
TEST_F(DaddyTreatment, FinishStepOneAndTheLastPausePointEndTheStepOnce) {
  ReachFirstPause();
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 8));
  Tap("StepOne/Button1");
  game::Msg::Send("FinishStepOne");
  EXPECT_EQ(bus->Count("FinishStep"), 1);
  Run(8);  // the video would reach its later pause points
  game::Msg::Send("FinishStepOne");
  game::Msg::Send("Pause");
  Run(1);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
}

// A second "Pause" while the video plays on arms nothing: three chimes.
TEST_F(DaddyTreatment, ASecondPauseTapDoesNotRearmTheChimes) {
  ReachFirstPause();
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return Shown("StepOne/Button1"); }, 8));
  game::Msg::Send("Pause");
  Frame();
  game::Msg::Send("Pause");
  Run(2);
  game::Msg::Send("Pause");
  Run(5);
  EXPECT_EQ(StartsOf("bone blink").size(), 3u);
  EXPECT_EQ(ctrl->pauseIndex, 2) << "the video went on to the second button, once";
}

// Between heights 70 and 90 the forceps keep their last orientation.
TEST_F(DaddyTreatment, ForcepsTurnTheirJawsByHeight) {
  PlayStepOne();
  BeginStep(2);
  Run(1);
  SceneObject* node = Find("StepTwo/Forceps/Node");
  auto* collider = Find("StepTwo/Forceps")->Get<BoxCollider>();
  struct Case {
    float y;
    bool down;
  };
  for (Case c : {Case{50, true}, Case{80, true}, Case{100, false}, Case{80, false}, Case{60, true}}) {
    DragForcepsTo({900, c.y});
    const float z = node->rect().localEulerAngles().z;
    const float expectZ = c.down ? game::ForcepsPose::kDownRotation : 0.f;
    EXPECT_NEAR(std::remainder(z - expectZ, 360.f), 0, 0.1) << "at y " << c.y;
    const glm::vec2 expectOffset = c.down ? game::ForcepsPose::kDownOffset : game::ForcepsPose::kUpOffset;
    EXPECT_NEAR(glm::length(collider->offset - expectOffset), 0, 0.01) << "at y " << c.y;
  }
}

// While one tooth is being pulled the other can't be gripped.
TEST_F(DaddyTreatment, TheOtherToothWaitsWhileOneIsPulled) {
  PlayStepOne();
  BeginStep(2);
  Run(1);
  ASSERT_TRUE(DragForcepsTo(LocalOf("StepTwo/decayed_2Grip"), [&] { return Tooth(2)->bePulledOut; }));
  Frame();
  EXPECT_FALSE(Find("StepTwo/decayed_1")->Get<BoxCollider>()->enabled());
  EXPECT_FALSE(Find("StepTwo/decayed_2/Glow")->activeSelf());
  EXPECT_EQ(bus->Count("CloseTipsGuide"), 1);
  Release();
  ASSERT_TRUE(RunUntil([&] { return bus->Count("OpenDentalForceps") == 1; }, 5));
  EXPECT_FALSE(Find("StepTwo/decayed_1")->Get<BoxCollider>()->enabled()) << "off until the forceps are back";
  ASSERT_TRUE(RunUntil([&] { return !Extraction()->busy(); }, 3));
  EXPECT_TRUE(Find("StepTwo/decayed_1")->Get<BoxCollider>()->enabled());
  EXPECT_FALSE(Tooth(1)->bePulledOut);
}

}  // namespace
}  // namespace daddy_test
