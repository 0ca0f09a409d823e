// The elephant treated from the first step to the last: the drill, the jet's
// flakes and the light's tusks meet their targets through real trigger
// contacts (the tools are placed on them), while the pieces that the kit's own
// tools report (gel masks, suction) are played through their bus events.
#include <gtest/gtest.h>

#include "tests/game/patients/patient_stage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/asset_kinds.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/physics/collider.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/app/asset_loader.h"
#include "game/app/msg.h"
#include "game/app/singleton.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/elephant/elephant_patient_ctrl.h"
#include "game/patients/elephant/elephant_tools.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_manager.h"

namespace elephant_test {
namespace {

using namespace engine;

class BusLog : public Named<BusLog> {
 public:
  void Listen(const std::string& name) {
    game::Msg::Add(name, game::Callback<>([this, name] {
                     heard.push_back({name, Runtime::Current()->time().time});
                   }),
                   this);
  }
  // Events with one int argument, kept as "name:value".
  void ListenInt(const std::string& name) {
    game::Msg::Add(name, game::Callback<int>([this, name](int v) {
                     heard.push_back({name + ":" + std::to_string(v), Runtime::Current()->time().time});
                   }),
                   this);
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& h : heard) n += h.first == name;
    return n;
  }
  std::vector<std::pair<std::string, double>> heard;
};

int CountOf(const std::vector<std::string>& names, const std::string& name) {
  return int(std::count(names.begin(), names.end(), name));
}

class ElephantTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    const patient_test::PatientStage stage = patient_test::PreparePatientStage(rt, "elephant");
    camera = stage.camera;
    page = stage.page;
    bus = SceneObject::Create("BusLog")->Add<BusLog>();
    for (const char* e : {"FinishStep", "BigTriggerCtrlElephant", "SmallTriggerCtrlElephant", "IvoryIlluminatorEnd",
                          "DrawIvoryEnd", "HideGuide"})
      bus->Listen(e);
    bus->ListenInt("TipsStep2GlowNoAudio");
    game::AudioManager::Instance();

    auto op = game::AssetLoader::InstantiateAsync("elephantPatient", page);
    ASSERT_TRUE(op->succeeded()) << op->error();
    patient = op->object();
    ASSERT_NE(patient, nullptr);
    ctrl = patient->Get<game::ElephantPatientCtrl>();
    ASSERT_NE(ctrl, nullptr);
    Frame();
  }

  void TearDown() override {
    game::Msg::Cleanup();
    game::AssetLoader::ResetForTests();
    AssetResolver::Global().ClearCache();
    Resources::ResetForTests();
    StoredSettings::Get().DeleteAll();
    game::ResetSingletonsForTests();
  }

  void BeginStep(int n) {
    game::Msg::Send("ClosePatientMask");
    game::Msg::Send("BeginStep", n);
  }
  SceneObject* Find(const std::string& path) const {
    SceneObject* o = patient->FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  void Frame() { rt.Step(kFrame); }
  void Run(double seconds) {
    const double end = now() + seconds - 1e-6;
    while (now() < end) Frame();
  }
  double now() const { return rt.time().time; }

  // Moves `tool` so that the centre of `collider` (its own, or a child's)
  // rests on `target`'s world position; a few passes, since the drill moves
  // its collider by quadrant.
  void PlaceOn(SceneObject* tool, Collider* collider, SceneObject* target) {
    for (int i = 0; i < 4; ++i) {
      glm::vec3 centre = collider->object()->rect().TransformPoint(glm::vec3(collider->offset, 0));
      glm::vec3 d = target->rect().position() - centre;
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

  Runtime rt;
  UiSystem ui{rt};
  SoundStartRecorder sounds;
  Camera* camera = nullptr;
  SceneObject* page = nullptr;
  BusLog* bus = nullptr;
  SceneObject* patient = nullptr;
  game::ElephantPatientCtrl* ctrl = nullptr;
};

TEST_F(ElephantTest, IsTreatedFromTheFirstStepToTheLast) {
  Run(1.2);
  EXPECT_EQ(CountOf(sounds.names(), "elephant_remove tartar"), 1);

  // Step 1: ten lumps drilled.
  BeginStep(1);
  Run(1.1);
  EXPECT_TRUE(Drill()->activeSelf());
  EXPECT_TRUE(Find(Lump(1) + "/Guide")->activeSelf());
  Run(2.5);
  EXPECT_FALSE(ctrl->isStopPlayGuide) << "the idle glow is on 2 s after the drill shows";
  EXPECT_EQ(bus->Count("TipsStep2GlowNoAudio:2"), 1) << "one flash as the drill shows";
  Run(3.0);
  EXPECT_EQ(bus->Count("TipsStep2GlowNoAudio:2"), 2) << "and one after 3 s without a touch";
  CrumbleLumps(1, 10);
  EXPECT_EQ(ctrl->bigTartarCount, 10);
  EXPECT_EQ(bus->Count("FinishStep"), 1);
  EXPECT_FALSE(Drill()->activeSelf());
  EXPECT_TRUE(ctrl->isStopPlayGuide);
  EXPECT_TRUE(Find("MouthCavity/StepTwo/SmallTartar1")->activeSelf()) << "a lump leaves its flake";
  Run(0.6);
  EXPECT_EQ(CountOf(sounds.names(), "elephant_wash flakes"), 1);

  // Step 2: the jet washes eight flakes; the water rises a slice each.
  BeginStep(2);
  Run(1.1);
  SceneObject* jet = Find("RushMachine");
  Collider* nozzle = Find("RushMachine/Rush_machineNode")->Get<BoxCollider>();
  ASSERT_TRUE(nozzle->enabled()) << "the jet's collider works once it has slid in";
  auto* jetCtrl = jet->Get<game::RushMachineElephant>();
  for (int i = 1; i <= 8; ++i) {
    PlaceOn(jet, nozzle, Find("MouthCavity/StepTwo/SmallTartar" + std::to_string(i)));
    Run(1.1);
    Away(jet);
    ASSERT_EQ(bus->Count("SmallTriggerCtrlElephant"), i) << "flake " << i;
    EXPECT_FLOAT_EQ(jetCtrl->lastSliceStart, 2.f + 0.25f * float(i - 1));
    EXPECT_FLOAT_EQ(jetCtrl->lastSliceEnd, std::min(2.f + 0.25f * float(i), 4.f));
  }
  EXPECT_EQ(ctrl->smallTartarCount, 8);
  Run(1.1);
  EXPECT_FALSE(jet->activeSelf());
  EXPECT_TRUE(Find("AbsorbMachine")->activeSelf());
  EXPECT_TRUE(Find("MouthCavity/StepTwo/water")->Get<BoxCollider>()->enabled());
  EXPECT_EQ(Find("MouthCavity/Zones/RushTriggerLeft")->rect().localPosition(), glm::vec3(220, 0, 0));
  EXPECT_EQ(CountOf(sounds.names(), "mommyfinko_water out"), 1);
  EXPECT_EQ(Find("HandTip")->Get<game::HandTip>()->tipType, game::HandTipType::SameDraw) << "the suction's slide hint";
  EXPECT_TRUE(Find("AbsorbMachine")->Get<game::Drag>()->enabled());
  EXPECT_EQ(bus->Count("FinishStep"), 1) << "the suction ends step 2, not the last flake";
  game::Msg::Send("WaterAbsorptionWorkOver");
  EXPECT_EQ(bus->Count("FinishStep"), 2);
  EXPECT_FALSE(Find("AbsorbMachine")->activeSelf());
  Run(1.6);
  EXPECT_EQ(CountOf(sounds.names(), "elephant_cover teeth"), 1);

  // Step 3: four gel masks, the whole elephant, then the two tusks.
  BeginStep(3);
  EXPECT_TRUE(Find("MouthCavity/StepThree")->activeSelf());
  EXPECT_TRUE(Find("MouthCavity/StepThree/UpperGuide")->activeSelf());
  EXPECT_TRUE(ctrl->isStopPlayGuide);
  for (int i = 0; i < 4; ++i) game::Msg::Send("DrawEnd");
  EXPECT_TRUE(Find("MouthCavity/EndingObj")->activeSelf());
  EXPECT_FALSE(Find("ElephantBg")->activeSelf());
  Run(2.1);
  EXPECT_TRUE(Find("ElephantBg")->activeSelf()) << "the fourth mask changes the view to the whole elephant";
  EXPECT_FALSE(Find("MouthCavity")->activeSelf());
  Run(1.1);
  EXPECT_NEAR(Find("ElephantBg/ElephantTrans")->rect().localScale().x, 1.f, 1e-3);
  EXPECT_NEAR(Find("ElephantBg/ElephantTrans")->rect().localPosition().y, 59.f, 1e-2);
  EXPECT_TRUE(Find("ElephantBg/ElephantTrans/IvoryLeft/Guide")->activeSelf());
  game::Msg::Send("DrawEnd");
  EXPECT_EQ(bus->Count("FinishStep"), 2) << "the fifth mask does nothing";
  EXPECT_EQ(bus->Count("DrawIvoryEnd"), 0);
  game::Msg::Send("DrawEnd");
  EXPECT_EQ(bus->Count("FinishStep"), 3);
  EXPECT_EQ(bus->Count("DrawIvoryEnd"), 1);
  EXPECT_FALSE(Find("MouthCavity/Zones/RushTriggerLeft")->activeSelf());
  Run(0.6);
  EXPECT_EQ(CountOf(sounds.names(), "elephant_lasers vibrant"), 1);

  // Step 4: the light on both tusks.
  BeginStep(4);
  Run(1.1);
  SceneObject* light = Find("RayMachine");
  EXPECT_TRUE(light->activeSelf());
  Collider* beam = Find("RayMachine/Ray_machineLight")->Get<CircleCollider>();
  PlaceOn(light, beam, Find("ElephantBg/ElephantTrans/IvoryLeft"));
  Away(light);
  Run(2.1);
  EXPECT_EQ(bus->Count("IvoryIlluminatorEnd"), 1);
  EXPECT_EQ(bus->Count("FinishStep"), 3) << "one tusk lit does not end step 4";
  PlaceOn(light, beam, Find("ElephantBg/ElephantTrans/IvoryRight"));
  Away(light);
  Run(2.1);
  EXPECT_EQ(bus->Count("IvoryIlluminatorEnd"), 2);
  EXPECT_TRUE(Find("ElephantBg/ElephantTrans/FinishEnd")->activeSelf());
  EXPECT_FALSE(light->activeSelf());
  EXPECT_EQ(bus->Count("FinishStep"), 3);
  Run(1.5);
  EXPECT_EQ(bus->Count("FinishStep"), 4) << "1.5 s after the sparkle";
  PlaceOn(light, beam, Find("ElephantBg/ElephantTrans/IvoryRight"));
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
