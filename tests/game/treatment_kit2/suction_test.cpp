// The suction tool's mouth (WaterAbsorptionTrigger) and the held-tool sound
// trigger (TriggerCtrl), played with the pointer and the 2D trigger contacts.
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/treatment/drag.h"
#include "game/treatment/trigger_ctrl.h"
#include "game/treatment/water_absorption_trigger.h"
#include "kit2_fixture.h"

namespace kit2 {
namespace {

class SuctionTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    PutEffect("absorbing water", 0.25);
    bus->Listen("WaterAbsorptionWorkOver");
    tool = Box("suction", {0, 0}, {200, 400});
    drag = tool->Add<game::Drag>();
    tube = Box("tube", {0, 0}, {100, 100}, tool, false)->Add<SkeletonImage>();
    pool = Box("pool", {0, -700}, {400, 200}, nullptr, false)->Add<SkeletonImage>();
    SceneObject* dip = Box("dipTo", {0, -520}, {10, 10}, nullptr, false);
    SceneObject* mouth = Box("mouth", {0, -150}, {50, 50}, tool, false);
    BoxCollider* mouthShape = mouth->Add<BoxCollider>();
    mouthShape->size = {50, 50};
    mouthShape->isTrigger = true;
    mouthTrigger = mouth->Add<game::WaterAbsorptionTrigger>();
    mouthTrigger->waterAnim = pool;
    mouthTrigger->waterAbsorptionAnim = tube;
    mouthTrigger->dragObj = drag;
    mouthTrigger->waitTime = 1.0f;
    mouthTrigger->dragMoveTime = 0.3f;
    mouthTrigger->dragDownPos = dip;
    SceneObject* water = Box("water", {0, -600}, {400, 100}, nullptr, false);
    water->Add<BoxCollider>()->size = {400, 100};
    Frame();
  }
  // Holds the tool at its top and drags the finger down until the mouth is
  // in the water; returns the game time of the contact.
  double DipIntoWater() {
    Press({0, 100});
    for (int i = 1; i <= 45 && !mouthTrigger->triggerLock; ++i) Move({0, 100 - 10.f * i});
    return RunUntil([&] { return mouthTrigger->triggerLock; }, 2) ? now() : -1;
  }

  SceneObject* tool = nullptr;
  game::Drag* drag = nullptr;
  SkeletonImage* tube = nullptr;
  SkeletonImage* pool = nullptr;
  game::WaterAbsorptionTrigger* mouthTrigger = nullptr;
};

TEST_F(SuctionTest, SucksByItselfAndReturnsHomeAfterWaitPlusHalfASecond) {
  const glm::vec3 home = tool->rect().localPosition();
  EXPECT_EQ(mouthTrigger->startPos, home);
  const double contact = DipIntoWater();
  ASSERT_GT(contact, 0) << "the mouth never reached the water";
  EXPECT_FALSE(drag->enabled()) << "taken out of the child's hand";
  EXPECT_FALSE(drag->refreshPos);
  const float heldX = tool->rect().localPosition().x;

  // The finger keeps dragging sideways; the tool dips by itself.
  for (int i = 0; i < 20; ++i) Move({300.f + 10 * i, -200});
  Run(0.4 - (now() - contact));
  EXPECT_NEAR(tool->rect().localPosition().y, -520, 0.01) << "dipped to dragDownPos within dragMoveTime";
  EXPECT_NEAR(tool->rect().localPosition().x, heldX, 0.01);
  EXPECT_TRUE(EffectPlaying("absorbing water"));
  Release({500, -200});

  ASSERT_TRUE(RunUntil([&] { return bus->Count("WaterAbsorptionWorkOver") > 0; }, 3));
  EXPECT_NEAR(bus->TimeOf("WaterAbsorptionWorkOver") - contact, 1.5, 1.5 * kFrame);
  EXPECT_NEAR(glm::distance(tool->rect().localPosition(), home), 0, 0.01f);
  EXPECT_FALSE(EffectPlaying("absorbing water"));
  EXPECT_FALSE(tube->object()->activeSelf());
  EXPECT_FALSE(pool->object()->activeSelf());
}

TEST_F(SuctionTest, TouchingTheWaterASecondTimeDoesNothing) {
  ASSERT_GT(DipIntoWater(), 0);
  Release({0, -350});
  ASSERT_TRUE(RunUntil([&] { return bus->Count("WaterAbsorptionWorkOver") > 0; }, 3));
  Frames(3);
  // Back into the water and out again, twice.
  for (int round = 0; round < 2; ++round) {
    tool->rect().SetAnchoredPosition({0, -450});
    Run(0.3);
    tool->rect().SetAnchoredPosition({0, 0});
    Run(0.3);
  }
  Run(2);
  EXPECT_EQ(bus->Count("WaterAbsorptionWorkOver"), 1);
  int starts = 0;
  for (const std::string& n : rec.names()) starts += n == "absorbing water";
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(drag->enabled()) << "the tool stays disabled";
}

TEST_F(SuctionTest, DisablingTheMouthStopsTheSound) {
  ASSERT_GT(DipIntoWater(), 0);
  Frames(2);
  ASSERT_TRUE(EffectPlaying("absorbing water"));
  mouthTrigger->SetEnabled(false);
  EXPECT_FALSE(EffectPlaying("absorbing water"));
}

// A drill whose tip loops "drilling" while it is held over the tooth.
class TriggerCtrlTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    PutEffect("drilling", 0.25);
    drill = Box("drill", {-600, 0}, {200, 200});
    drill->Add<game::Drag>();
    SceneObject* tip = Box("tip", {0, 0}, {50, 50}, drill, false);
    BoxCollider* shape = tip->Add<BoxCollider>();
    shape->size = {50, 50};
    shape->isTrigger = true;
    ctrl = tip->Add<game::TriggerCtrl>();
    ctrl->triggerName = "tooth";
    ctrl->soundNames = "drilling";
    ctrl->dragObj = drill;
    Box("tooth", {500, 0}, {100, 100}, nullptr, false)->Add<BoxCollider>()->size = {100, 100};
    Frame();
  }
  int Starts() const {
    int n = 0;
    for (const std::string& name : rec.names()) n += name == "drilling";
    return n;
  }
  SceneObject* drill = nullptr;
  game::TriggerCtrl* ctrl = nullptr;
};

TEST_F(TriggerCtrlTest, SoundsOnlyWhileHeldOverTheTarget) {
  // Hovering in without a finger on the tool: silence.
  drill->rect().SetAnchoredPosition({500, 0});
  Run(0.3);
  EXPECT_EQ(Starts(), 0);
  EXPECT_FALSE(ctrl->ctrlEffect);

  // Grabbed while still inside: the sound starts on the next contact step, once.
  Press({500, 50});
  Run(0.1);
  EXPECT_EQ(Starts(), 1);
  EXPECT_TRUE(ctrl->ctrlEffect);
  Run(0.5);
  EXPECT_EQ(Starts(), 1) << "a held contact starts the sound once";
  EXPECT_TRUE(EffectPlaying("drilling"));

  // Let go over the tooth: the next contact step stops it.
  Release({500, 50});
  Run(0.1);
  EXPECT_FALSE(EffectPlaying("drilling"));
  EXPECT_FALSE(ctrl->ctrlEffect);

  // Held again, then dragged off the tooth: leaving stops it.
  Press({500, 50});
  Run(0.1);
  EXPECT_EQ(Starts(), 2);
  for (int i = 1; i <= 30; ++i) Move({500.f - 40 * i, 50});
  Run(0.5);
  EXPECT_LT(drill->rect().anchoredPosition().x, 0) << "the drill followed the finger";
  EXPECT_FALSE(EffectPlaying("drilling"));
  EXPECT_EQ(Starts(), 2);
}

}  // namespace
}  // namespace kit2
