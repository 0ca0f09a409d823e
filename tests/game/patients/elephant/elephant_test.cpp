// The elephant treated from the first step to the last with one finger: the
// demo's play script drags every tool through the runtime's pointer, so the
// drill, jet, suction, gel pen and light meet their targets through real
// presses, moves, releases and trigger contacts, and the masks are erased by
// the pen's own tips. The edge cases below place tools directly on their
// targets, which is enough for what they check.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/base/bone_anim_util.h"
#include "game/patients/elephant/elephant_patient_ctrl.h"
#include "game/patients/elephant/elephant_tools.h"
#include "game/treatment/water_absorption_trigger.h"
#include "tests/game/patients/patient_fixture.h"

namespace elephant_test {
namespace {

using namespace engine;

class ElephantTest : public patient_test::PatientTest {
 protected:
  ElephantTest() : PatientTest("elephant") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e : {"BigTriggerCtrlElephant", "SmallTriggerCtrlElephant", "IvoryIlluminatorEnd", "DrawIvoryEnd",
                          "HideGuide", "DrawEnd", "WaterAbsorptionWorkOver"})
      bus->Listen(e);
    bus->ListenInt("TipsStep2GlowNoAudio");
    ctrl = PlacePatient<game::ElephantPatientCtrl>();
    ASSERT_NE(ctrl, nullptr);
  }

  // Moves `tool` so that the centre of `collider`'s shape (its own, or a
  // child's) rests on `target`'s world position; a few passes, since the
  // drill moves its collider by quadrant.
  void PlaceOn(SceneObject* tool, Collider* collider, SceneObject* target) {
    for (int i = 0; i < 4; ++i) {
      const Bounds2 b = collider->WorldBounds();
      glm::vec3 d = target->rect().position() - glm::vec3((b.min + b.max) * 0.5f, 0);
      d.z = 0;
      tool->rect().SetPosition(tool->rect().position() + d);
      Frame();
    }
  }
  void Away(SceneObject* tool) {
    tool->rect().SetPosition(tool->rect().position() + glm::vec3(0, 40, 0));
    Frame();
  }

  SceneObject* Drill() const { return Find("drillObj"); }
  game::DrillDragElephant* DrillCtrl() const { return Drill()->Get<game::DrillDragElephant>(); }
  std::string Lump(int i) const { return "MouthCavity/StepOne/BigTartar" + std::to_string(i); }
  // Holds the drill on lump i for `seconds` of contact, then takes it off.
  void DrillLump(int i, double seconds) {
    PlaceOn(Drill(), Drill()->Get<PolygonCollider>(), Find(Lump(i) + "/Hit"));
    Run(seconds);
    Away(Drill());
  }
  // Drills the lumps from..to until each has crumbled and reported.
  void CrumbleLumps(int from, int to) {
    for (int i = from; i <= to; ++i) {
      const int before = bus->Count("BigTriggerCtrlElephant");
      DrillLump(i, 0.9);
      Run(1.2);
      ASSERT_EQ(bus->Count("BigTriggerCtrlElephant"), before + 1) << "lump " << i;
      EXPECT_FALSE(Find(Lump(i) + "/Hit")->activeSelf());
    }
  }

  game::ElephantPatientCtrl* ctrl = nullptr;
};

TEST_F(ElephantTest, IsTreatedFromTheFirstStepToTheLastWithOneFinger) {
  Run(1.2);
  EXPECT_EQ(SoundCount("elephant_remove tartar"), 1);

  // Step 1: the drill held on each of the ten lumps until it crumbles.
  BeginStep(1);
  Run(1.1);
  EXPECT_TRUE(Drill()->activeSelf());
  EXPECT_TRUE(Find(Lump(1) + "/Guide")->activeSelf());
  Run(2.5);
  EXPECT_FALSE(ctrl->isStopPlayGuide) << "the idle glow is on 2 s after the drill shows";
  EXPECT_EQ(bus->Count("TipsStep2GlowNoAudio", 2), 1) << "one flash as the drill shows";
  Run(3.0);
  EXPECT_EQ(bus->Count("TipsStep2GlowNoAudio", 2), 2) << "and one after 3 s without a touch";
  // What the bus has heard by the frames the ninth lump is the last one down.
  int finishedAtNine = -1;
  PlayStep(1, [&] {
    if (ctrl->bigTartarCount == 9) finishedAtNine = std::max(finishedAtNine, bus->Count("FinishStep"));
  });
  EXPECT_EQ(finishedAtNine, 0) << "the ninth lump ends step 1 (-1: no frame had nine lumps down)";
  EXPECT_EQ(ctrl->bigTartarCount, 10);
  EXPECT_EQ(bus->Count("BigTriggerCtrlElephant"), 10);
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(Find(Lump(i) + "/Hit")->activeSelf()) << "lump " << i;
  EXPECT_FALSE(Drill()->activeSelf());
  EXPECT_GT(SoundCount("drilling"), 0) << "the drill sounds while it is dragged";
  EXPECT_TRUE(ctrl->isStopPlayGuide);
  EXPECT_TRUE(Find("MouthCavity/StepTwo/SmallTartar1")->activeSelf()) << "a lump leaves its flake";
  Run(0.6);
  EXPECT_EQ(SoundCount("elephant_wash flakes"), 1);

  // Step 2: the jet washes eight flakes, the water rising a slice each; then
  // the suction, dragged onto the water, sucks it up by itself.
  SceneObject* jet = Find("RushMachine");
  auto* jetCtrl = jet->Get<game::RushMachineElephant>();
  auto* water = Find("MouthCavity/StepTwo/water")->Get<SkeletonImage>();
  auto* suction = Find("AbsorbMachine")->Get<game::Drag>();
  std::vector<std::pair<float, float>> slices;
  float highest = 0;
  bool sprayed = false, suctionReady = false, sucking = false;
  BeginStep(2);
  // Registered after the jet (woken as it slides in), so it hears each flake after it.
  game::Msg::Add("SmallTriggerCtrlElephant", game::Callback<>([&] {
                   slices.push_back({jetCtrl->lastSliceStart, jetCtrl->lastSliceEnd});
                 }),
                 bus);
  PlayStep(2, [&] {
    if (jetCtrl->refreshPos && jet->activeSelf()) {
      auto* entry = jetCtrl->boneAnim->state()->GetCurrent(0);
      sprayed = sprayed || (entry && entry->animation().name == "pengshui");
    }
    if (water->enabled() && water->skeleton() && !sucking)
      highest =
          std::max(highest, water->skeleton()->pose().bones[size_t(water->skeletonData()->FindBone("level"))].scaleY);
    if (!suctionReady && suction->enabled()) {
      suctionReady = true;
      EXPECT_FALSE(jet->activeSelf());
      EXPECT_TRUE(water->object()->Get<BoxCollider>()->enabled());
      EXPECT_EQ(Find("MouthCavity/Zones/RushTriggerRight")->rect().localPosition(), glm::vec3(220, 0, 0));
      EXPECT_EQ(Find("MouthCavity/Zones/RushTriggerLeft")->rect().localPosition(), glm::vec3(-220, 0, 0));
      EXPECT_EQ(SoundCount("mommyfinko_water out"), 1);
      EXPECT_EQ(Find("HandTip")->Get<game::HandTip>()->tipType, game::HandTipType::SameDraw) << "the suction's hint";
      EXPECT_EQ(bus->Count("FinishStep"), 1) << "the suction ends step 2, not the last flake";
    }
    if (!sucking && Find("AbsorbMachine")->Get<game::WaterAbsorptionTrigger>()->triggerLock) {
      sucking = true;
      EXPECT_FALSE(suction->enabled()) << "the suction is taken out of the finger";
      auto playing = [](SkeletonImage* g) {
        auto* entry = g && g->state() ? g->state()->GetCurrent(0) : nullptr;
        return entry ? entry->animation().name : std::string();
      };
      EXPECT_EQ(playing(Find("AbsorbMachine")->Get<SkeletonImage>()), "xishui");
      EXPECT_EQ(playing(water), "small") << "the pool drains";
    }
  });
  EXPECT_TRUE(suctionReady) << "the suction never came";
  EXPECT_TRUE(sprayed) << "the jet sprays while it is held";
  EXPECT_GT(SoundCount("squirt"), 0);
  EXPECT_EQ(SoundCount("absorbing water"), 1);
  ASSERT_EQ(slices.size(), 8u);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_FLOAT_EQ(slices[size_t(i - 1)].first, 2.f + 0.25f * float(i - 1)) << "flake " << i;
    EXPECT_FLOAT_EQ(slices[size_t(i - 1)].second, std::min(2.f + 0.25f * float(i), 4.f)) << "flake " << i;
  }
  EXPECT_NEAR(highest, 1.f, 0.02f) << "the last slice fills the mouth";
  EXPECT_FLOAT_EQ(game::BoneAnimUtil::Duration(water, "big"), 4.f);
  EXPECT_EQ(ctrl->smallTartarCount, 8);
  EXPECT_TRUE(sucking);
  EXPECT_EQ(bus->Count("WaterAbsorptionWorkOver"), 1);
  EXPECT_FALSE(Find("AbsorbMachine")->activeSelf());
  EXPECT_FALSE(water->object()->activeSelf()) << "the water is gone";
  Run(1.6);
  EXPECT_EQ(SoundCount("elephant_cover teeth"), 1);

  // Step 3: the pen paints the four teeth groups, the view changes to the
  // whole elephant, then the pen paints the two tusks.
  SceneObject* whole = Find("ElephantBg");
  double wholeShownAt = -1, fourthAt = -1;
  int finishedAtFifth = -1, ivoryEndedAtFifth = -1;
  BeginStep(3);
  EXPECT_TRUE(Find("MouthCavity/StepThree")->activeSelf());
  EXPECT_TRUE(Find("MouthCavity/StepThree/UpperGuide")->activeSelf());
  EXPECT_TRUE(ctrl->isStopPlayGuide);
  PlayStep(3, [&] {
    if (ctrl->drawTeethCount == 4 && fourthAt < 0) {
      fourthAt = now();
      EXPECT_TRUE(Find("MouthCavity/EndingObj")->activeSelf());
      EXPECT_FALSE(whole->activeSelf());
    }
    if (whole->activeSelf() && wholeShownAt < 0) {
      wholeShownAt = now();
      EXPECT_FALSE(Find("MouthCavity")->activeSelf());
    }
    if (ctrl->drawTeethCount == 5) {
      finishedAtFifth = std::max(finishedAtFifth, bus->Count("FinishStep"));
      ivoryEndedAtFifth = std::max(ivoryEndedAtFifth, bus->Count("DrawIvoryEnd"));
    }
  });
  EXPECT_GE(fourthAt, 0) << "no frame had four masks done";
  EXPECT_GE(wholeShownAt, 0) << "the whole elephant never showed";
  // -1: no frame had five masks done.
  EXPECT_EQ(finishedAtFifth, 2) << "the fifth mask does nothing";
  EXPECT_EQ(ivoryEndedAtFifth, 0);
  EXPECT_EQ(bus->Count("DrawEnd"), 6) << "six masks erased through the pen";
  EXPECT_GT(SoundCount("apply gel"), 0) << "a tip over its mask while the pen is held";
  EXPECT_NEAR(wholeShownAt - fourthAt, 2.0, 0.05) << "the whole elephant 2 s after the fourth mask";
  for (int i = 1; i <= 4; ++i)
    EXPECT_FALSE(Find("MouthCavity/StepThree/GelMask" + std::to_string(i))->activeSelf()) << "mask " << i;
  for (const char* side : {"IvoryLeft", "IvoryRight"}) {
    EXPECT_FALSE(Find(std::string("ElephantBg/ElephantTrans/") + side + "/Guide/Mask")->activeSelf()) << side;
    EXPECT_FALSE(Find(std::string("ElephantBg/ElephantTrans/") + side + "/Guide/White")->activeSelf())
        << side << ": the gel layer goes with \"DrawIvoryEnd\"";
  }
  EXPECT_NEAR(Find("ElephantBg/ElephantTrans")->rect().localScale().x, 1.f, 1e-3);
  EXPECT_NEAR(Find("ElephantBg/ElephantTrans")->rect().localPosition().y, 59.f, 1e-2);
  EXPECT_EQ(bus->Count("DrawIvoryEnd"), 1);
  EXPECT_FALSE(Find("DrawPen")->activeSelf());
  EXPECT_FALSE(Find("MouthCavity/Zones/RushTriggerLeft")->activeSelf());
  Run(0.6);
  EXPECT_EQ(SoundCount("elephant_lasers vibrant"), 1);

  // Step 4: the light shone on both tusks.
  BeginStep(4);
  int finishedAtOneTusk = -1;
  PlayStep(4, [&] {
    if (ctrl->lightInspectionCount == 1) finishedAtOneTusk = std::max(finishedAtOneTusk, bus->Count("FinishStep"));
  });
  EXPECT_EQ(finishedAtOneTusk, 3) << "one tusk does not end step 4 (-1: no frame had one tusk lit)";
  EXPECT_EQ(bus->Count("IvoryIlluminatorEnd"), 2);
  EXPECT_EQ(bus->Count("FinishStep"), 4);
  EXPECT_TRUE(Find("ElephantBg/ElephantTrans/FinishEnd")->activeSelf());
  EXPECT_FALSE(Find("RayMachine")->activeSelf());
  EXPECT_GT(SoundCount("harden light"), 0) << "the light switched on by the press";
  EXPECT_NEAR(bus->TimeOf("FinishStep", 3) - bus->TimeOf("IvoryIlluminatorEnd", 1), 1.5, 0.02)
      << "1.5 s after the sparkle";
  Run(1.0);
  EXPECT_EQ(bus->Count("FinishStep"), 4);
}

TEST_F(ElephantTest, TheNinthLumpDoesNotEndStepOneTheTenthDoes) {
  BeginStep(1);
  Run(1.1);
  CrumbleLumps(1, 9);
  EXPECT_EQ(bus->Count("FinishStep"), 0);
  EXPECT_TRUE(Drill()->activeSelf());
  CrumbleLumps(10, 10);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
}

TEST_F(ElephantTest, ALumpCrumblesAtThreeQuartersOfASecondSummedOverContactsAndOnlyOnce) {
  BeginStep(1);
  Run(1.1);
  auto* lump = Find(Lump(3) + "/Hit")->Get<game::BigTartarCtrlElephant>();
  DrillLump(3, 0.4);
  DrillLump(3, 0.2);
  EXPECT_FALSE(lump->isFirst);
  EXPECT_LT(lump->triggerTimeCount, 0.75f);
  DrillLump(3, 0.3);
  EXPECT_TRUE(lump->isFirst);
  Run(1.5);
  EXPECT_EQ(bus->Count("BigTriggerCtrlElephant"), 1);
}

TEST_F(ElephantTest, DebrisIsRecycledThroughThePool) {
  BeginStep(1);
  Run(1.1);
  game::DrillDragElephant* drill = DrillCtrl();
  // Long enough on one lump (without crumbling it) for several debris.
  Find(Lump(5) + "/Hit")->Get<game::BigTartarCtrlElephant>()->triggerTime = 100.f;
  PlaceOn(Drill(), Drill()->Get<PolygonCollider>(), Find(Lump(5) + "/Hit"));
  Run(2.0);
  EXPECT_FALSE(drill->list.empty());
  const size_t made = drill->objPool.poolList.size() + drill->objPool.inUseList.size();
  EXPECT_GT(made, 1u);
  // Spawning (every 0.2 s) outpaces recycling (every 0.5 s); off the lump it all goes back.
  Away(Drill());
  Run(0.5 * double(made) + 0.6);
  EXPECT_TRUE(drill->list.empty());
  EXPECT_TRUE(drill->objPool.inUseList.empty()) << "every debris was given back to the pool";
  EXPECT_EQ(drill->objPool.poolList.size(), made);
  for (const auto& d : drill->objPool.poolList) {
    ASSERT_TRUE(d) << "idle debris is alive, not destroyed";
    EXPECT_FALSE(d->activeSelf());
  }
  // Drilling again reuses the idle debris instead of cloning.
  PlaceOn(Drill(), Drill()->Get<PolygonCollider>(), Find(Lump(5) + "/Hit"));
  Run(0.5);
  EXPECT_FALSE(drill->list.empty());
  EXPECT_EQ(drill->objPool.poolList.size() + drill->objPool.inUseList.size(), made);
}

TEST_F(ElephantTest, ReleasingTheLightMidSweepFadesTheImagesBackwardsFromTheLast) {
  BeginStep(4);
  Run(1.1);
  auto* ray = Find("RayMachine")->Get<game::RayMachineElephant>();
  ASSERT_TRUE(Find("HandTip")->activeSelf());
  ray->TouchBegan();
  Run(1.05);  // two images lit, the third fading in
  EXPECT_EQ(bus->Count("HideGuide"), 1);
  EXPECT_FALSE(Find("HandTip")->activeSelf()) << "switching the light on hides the hand";
  EXPECT_NEAR(ray->colorList[0]->alpha(), 1.f, 1e-3);
  EXPECT_NEAR(ray->colorList[1]->alpha(), 1.f, 1e-3);
  ray->TouchEnd();
  Run(0.21);
  EXPECT_NEAR(ray->colorList[2]->alpha(), 0.f, 1e-3);
  EXPECT_GT(ray->colorList[0]->alpha(), 0.9f) << "the first image fades last";
  Run(0.4);
  for (const auto& img : ray->colorList) EXPECT_NEAR(img->alpha(), 0.f, 1e-3);
  EXPECT_FALSE(ray->showing());
}

}  // namespace
}  // namespace elephant_test
