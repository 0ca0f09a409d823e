// Mom Finko treated from the first step to the last with one finger (the
// demo's play script: grinder, irrigator, suction tube and gel applicator
// meet their targets through real presses, moves and trigger contacts), and
// the cases around her pieces: deposits ground in bits and only by the
// grinder's head, flakes washed with water that always ends full whatever
// their number, gel zones covered in bits, the applicator's idle hint, and
// the counts that come from what her content holds. The piece cases place
// tools on their targets directly, which is enough for what they check.
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/vibration.h"
#include "engine/physics/collider.h"
#include "engine/prefab/prefab.h"
#include "game/patients/momFinko/mom_finko_ctrl.h"
#include "game/patients/momFinko/mom_finko_tools.h"
#include "game/treatment/gel_kit.h"
#include "game/treatment/oral_irrigator.h"
#include "game/treatment/water_absorption_trigger.h"
#include "tests/game/patients/patient_fixture.h"

namespace mom_finko_test {
namespace {

using namespace engine;

class MomFinkoTest : public patient_test::PatientTest {
 protected:
  MomFinkoTest() : PatientTest("momFinko") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e :
         {"TeetherMachineFinishListen", "TeetherMachineFinish", "StopClearTrigger", "OralIrrigatorFinishListen",
          "OralIrrigatorFinish", "WaterAbsorptionWorkOver", "ShowGerm", "MomFinkoDentalFilerFinish", "GlowGuideOver"})
      bus->Listen(e);
    bus->ListenInt("TipsGlowGuide");
    game::Msg::Add("ClearTrigger", game::Callback<Ref<SceneObject>>([this](Ref<SceneObject>) { ++sprays; }), bus);
    Vibration::ResetForTests();
  }
  // Places the patient and lets its painting surfaces set themselves up.
  void Place() {
    ctrl = PlacePatient<game::MomFinkoCtrl>();
    ASSERT_NE(ctrl, nullptr);
    Run(0.1);
  }
  // Places a changed copy of the patient's content, as the room would.
  void PlaceVariant(const Json& document) {
    auto prefab = Prefab::FromJson(document, "momFinkoPatient (variant)");
    ASSERT_TRUE(prefab.ok()) << prefab.error().message();
    patient = prefab.value()->Instantiate(page);
    ASSERT_NE(patient, nullptr);
    ctrl = patient->Get<game::MomFinkoCtrl>();
    ASSERT_NE(ctrl, nullptr);
    play = std::make_unique<game::autoplay::PatientPlay>(rt, patient);
    Frame();
    game::Msg::Send("OpenPatientMask");
  }
  static Json Content() {
    std::ifstream in(std::string(DENTIST_SOURCE_DIR) + "/assets/patients/momFinko/momFinkoPatient.json");
    return Json::parse(in);
  }

  // Moves `tool` so that the centre of `collider` rests on `target`'s world
  // position (a few passes: the tools swap their parts by half of the mouth).
  void PlaceOn(SceneObject* tool, Collider* collider, SceneObject* target) {
    for (int i = 0; i < 3; ++i) {
      const Bounds2 b = collider->WorldBounds();
      glm::vec3 d = target->rect().position() - glm::vec3((b.min + b.max) * 0.5f, 0);
      d.z = 0;
      tool->rect().SetPosition(tool->rect().position() + d);
      Frame();
    }
  }
  // Takes a tool back off the mouth, to its place beside it.
  void Away(SceneObject* tool, const std::string& home) {
    tool->rect().SetLocalPosition(Find(home)->rect().localPosition());
    Run(0.04);  // the contacts end at the next physics step
  }
  Collider* ColliderOf(const std::string& path) const { return Find(path)->Get<Collider>(); }
  // Plays step 1 with the script (it shows step 2's glow at its end).
  void GrindAway() {
    BeginStep(1);
    PlayStep(1);
  }
  // Starts step 2 and waits for the irrigator to slide in.
  void BringIrrigator() {
    BeginStep(2);
    ASSERT_TRUE(RunUntil([&] { return bus->Count("GlowGuideOver") >= 2; }, 4));
    Run(1.6);
  }

  game::MomFinkoCtrl* ctrl = nullptr;
  int sprays = 0;  // "ClearTrigger"s heard
};

TEST_F(MomFinkoTest, IsTreatedFromTheFirstStepToTheLastWithOneFinger) {
  Place();
  Run(1.2);
  EXPECT_EQ(SoundCount("mommyfinko_rid tartar"), 1);
  int mostFinished = 0;
  auto oneFinishPerStep = [&](int step) {
    return [&, step] {
      mostFinished = std::max(mostFinished, bus->Count("FinishStep"));
      EXPECT_LE(bus->Count("FinishStep"), step);
    };
  };

  // Step 1: the glow flashes twice, then the grinder slides in; four deposits.
  SceneObject* grinder = Find("TeetherMachine");
  const glm::vec3 grinderHome = grinder->rect().localPosition();
  BeginStep(1);
  Frame();
  EXPECT_EQ(bus->Count("TipsGlowGuide", 2), 1);
  Run(1.5);
  EXPECT_EQ(grinder->rect().localPosition(), grinderHome) << "the tool waits for the glow";
  ASSERT_TRUE(RunUntil([&] { return bus->Count("GlowGuideOver") > 0; }, 2));
  PlayStep(1, oneFinishPerStep(1));
  EXPECT_EQ(bus->Count("TeetherMachineFinishListen"), 4);
  EXPECT_EQ(bus->Count("TeetherMachineFinish"), 1);
  EXPECT_FALSE(grinder->activeSelf());
  EXPECT_GT(SoundCount("drilling"), 0);
  EXPECT_GT(Vibration::count(), 0) << "the head grinding shakes the phone";
  EXPECT_FALSE(Shown("Glows/Step1Glow"));
  EXPECT_TRUE(Shown("Glows/Step2Glow"));
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Shown("StepOne/Tartar" + std::to_string(i)));
  Run(1.0);
  EXPECT_EQ(SoundCount("mommyfinko_wash flake"), 1);

  // Step 2: the irrigator washes the four flakes; the step ends once the
  // water stands full (4 s of its animation).
  auto* level = Find("WaterRoot/water")->Get<game::WaterLevel>();
  double fullAt = -1;
  BeginStep(2);
  PlayStep(2, [&] {
    oneFinishPerStep(2)();
    if (fullAt < 0 && level->level() >= 4.f - 1e-3f) fullAt = now();
  });
  EXPECT_EQ(bus->Count("OralIrrigatorFinishListen"), 4);
  ASSERT_GE(fullAt, 0);
  EXPECT_GE(bus->TimeOf("OralIrrigatorFinish"), fullAt - 1e-6) << "not before the water is full";
  EXPECT_FLOAT_EQ(level->level(), 4.f);
  EXPECT_FALSE(Shown("OralIrrigator"));
  EXPECT_GT(SoundCount("squirt"), 0);
  Run(1.0);
  EXPECT_EQ(SoundCount("mommyfinko_water out"), 1);

  // Step 3: the tube slides in, a hand shows the way, the tube sucks the water.
  auto* tip = Find("HandTip")->Get<game::HandTip>();
  BeginStep(3);
  EXPECT_TRUE(Find("WaterRoot/water")->Get<BoxCollider>()->enabled());
  Run(1.1);
  EXPECT_EQ(tip->tipType, game::HandTipType::SameDraw);
  PlayStep(3, oneFinishPerStep(3));
  EXPECT_EQ(bus->Count("WaterAbsorptionWorkOver"), 1);
  EXPECT_EQ(bus->Count("ShowGerm"), 1);
  EXPECT_FALSE(Shown("WaterRoot/water"));
  EXPECT_EQ(tip->tipType, game::HandTipType::None) << "the suction's hint does not come back over the gel";
  Run(1.0);
  for (int i = 1; i <= 4; ++i) {
    SceneObject* germ = Find("Germs/Germ" + std::to_string(i) + "/Germ");
    EXPECT_TRUE(germ->Get<SkeletonImage>()->enabled()) << i;
    EXPECT_NEAR(germ->rect().localScale().x, 0.8f, 1e-3) << i;
  }
  EXPECT_EQ(SoundCount("germ come"), 4);
  EXPECT_EQ(SoundCount("mommyfinko_dental gel"), 1);

  // Step 4: the markers blink, gel over every sore spot kills its germs.
  BeginStep(4);
  Run(0.3);
  EXPECT_GT(Find("StepFour/Ring1")->Get<Image>()->alpha(), 0.5f) << "the markers blink as the step shows";
  PlayStep(4, oneFinishPerStep(4));
  EXPECT_EQ(bus->Count("MomFinkoDentalFilerFinish"), 1);
  EXPECT_NEAR(bus->TimeOf("FinishStep", 3) - bus->TimeOf("MomFinkoDentalFilerFinish"), 0.5, 0.02);
  EXPECT_TRUE(Shown("EndingStar"));
  EXPECT_FALSE(Shown("StepFour/DentalFiler"));
  EXPECT_GT(SoundCount("apply gel"), 0);
  EXPECT_EQ(SoundCount("germ killed"), 4);
  Run(2.0);
  for (int i = 1; i <= 4; ++i) {
    const std::string g = "Germs/Germ" + std::to_string(i);
    EXPECT_FALSE(Shown(g + "/SwollenGum")) << i;
    EXPECT_FALSE(Shown(g + "/DirtyTooth")) << i;
  }
  EXPECT_EQ(mostFinished, 4);

  // Late or repeated announcements end nothing more.
  for (const char* e :
       {"TeetherMachineFinish", "OralIrrigatorFinish", "WaterAbsorptionWorkOver", "MomFinkoDentalFilerFinish"})
    game::Msg::Send(e);
  Run(1.0);
  EXPECT_EQ(bus->Count("FinishStep"), 4);
  EXPECT_FALSE(Log::Contains("couldn't be started")) << "every routine of the treatment could start";
}

TEST_F(MomFinkoTest, ADepositIsGroundInBitsAndOnlyByTheGrindersHead) {
  Place();
  BeginStep(1);
  ASSERT_TRUE(RunUntil([&] { return bus->Count("GlowGuideOver") > 0; }, 3));
  Run(1.6);
  SceneObject* grinder = Find("TeetherMachine");
  SceneObject* deposit = Find("StepOne/Tartar1");
  auto* ground = deposit->Get<game::MomFinkoTartarStepOne>();
  auto* dust = Find("StepOne/Tartar1/Grind")->Get<SkeletonImage>();

  // Another tool over the deposit neither grinds it nor shakes the phone.
  SceneObject* irrigator = Find("OralIrrigator");
  PlaceOn(irrigator, ColliderOf("OralIrrigator/WaterJet/oralIrrigatorCollider"), deposit);
  Run(0.5);
  EXPECT_EQ(Vibration::count(), 0);
  EXPECT_FLOAT_EQ(ground->clearTimeCount, 0.f);
  Away(irrigator, "OralIrrigatorPos");

  // The head: 0.5 s, away, then 0.3 s more clears it (the time adds up).
  PlaceOn(grinder, ColliderOf("TeetherMachine/Up/Head/TeetherMachineHead"), deposit);
  Run(0.5);
  EXPECT_TRUE(dust->enabled()) << "dust while it grinds";
  EXPECT_GT(Vibration::count(), 20) << "a buzz on every contact step";
  Away(grinder, "TeetherMachinePos");
  EXPECT_FALSE(dust->enabled()) << "no dust once the head has left";
  EXPECT_NEAR(ground->clearTimeCount, 0.55f, 0.06f) << "its contact steps, placing and leaving included";
  EXPECT_FALSE(ground->isSuccessful);
  PlaceOn(grinder, ColliderOf("TeetherMachine/Up/Head/TeetherMachineHead"), deposit);
  ASSERT_TRUE(RunUntil([&] { return ground->isSuccessful; }, 0.4));
  const double done = now();
  EXPECT_NEAR(ground->clearTimeCount, 0.75f, 0.021f);
  Away(grinder, "TeetherMachinePos");
  Run(1.2);
  const std::vector<double> chimes = StartsOf("shining dlingling");
  ASSERT_EQ(chimes.size(), 1u);
  EXPECT_NEAR(chimes[0] - done, 0.6, 0.05) << "0.4 s before the fade ends";
  EXPECT_NEAR(bus->TimeOf("TeetherMachineFinishListen") - done, 1.0, 0.05) << "when it has faded";
  EXPECT_FALSE(deposit->activeSelf());
  EXPECT_EQ(bus->Count("FinishStep"), 0) << "one deposit of four";
}

TEST_F(MomFinkoTest, AFlakeClearsOnOneTouchOfTheHeldJetAndNotOfAJetLyingOnIt) {
  Place();
  GrindAway();
  BringIrrigator();
  SceneObject* irrigator = Find("OralIrrigator");
  SceneObject* flake = Find("StepTwo/Flake2");
  auto* washed = flake->Get<game::MomFinkoTartarStepTwo>();
  Collider* jet = ColliderOf("OralIrrigator/WaterJet/oralIrrigatorCollider");
  PlaceOn(irrigator, jet, flake);
  Run(1.0);
  EXPECT_FALSE(washed->isFirstUse) << "the jet is not held";
  EXPECT_EQ(sprays, 0);
  Away(irrigator, "OralIrrigatorPos");

  // Held, brought onto the flake, then let go and taken away at once.
  std::function<glm::vec2()> spray = [&] { return play->ScreenOfCollider(*jet); };
  std::function<bool()> touched = [&] { return washed->isFirstUse; };
  RoutineHandle bring =
      bus->StartRoutine(play->BringPoint(irrigator, spray, play->ScreenOfPivot(*flake), 4, 4, touched));
  ASSERT_TRUE(RunUntil([&] { return washed->isFirstUse; }, 4));
  const double touch = now();
  bus->StopRoutine(bring);
  Release();
  Away(irrigator, "OralIrrigatorPos");
  EXPECT_EQ(sprays, 1);
  EXPECT_EQ(bus->Count("StopClearTrigger"), 1);
  auto* level = Find("WaterRoot/water")->Get<game::WaterLevel>();
  EXPECT_FALSE(level->rising()) << "the water holds while the jet sprays nothing";
  ASSERT_TRUE(RunUntil([&] { return !flake->activeSelf(); }, 2));
  EXPECT_NEAR(now() - touch, washed->clearTime, 0.05) << "it clears by itself";
  EXPECT_FLOAT_EQ(washed->clearTime, 1.f) << "a quarter of the water's 4 s";
  EXPECT_EQ(bus->Count("OralIrrigatorFinishListen"), 1);
  EXPECT_EQ(bus->Count("FinishStep"), 1) << "only step 1's";
}

// The water's part per flake is computed in floats: with any number of
// flakes it rises k/n of the way at the k-th and ends at 4 s, where the step
// ends (an integer 4 / n gave 1, 2, 3 s for three flakes and nothing at all
// for five or more).
class WaterByFlakes : public MomFinkoTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaterByFlakes, RisesOnePartPerFlakeAndEndsFull) {
  const int n = GetParam();
  Json doc = Content();
  Json* flakes = nullptr;
  for (Json& child : doc["root"]["children"])
    if (child["name"] == "StepTwo") flakes = &child["children"];
  ASSERT_NE(flakes, nullptr);
  const Json first = (*flakes)[0];
  const std::vector<glm::vec2> more = {{-400, 150}, {400, 150}, {-400, -150}, {400, -150}};
  while (int(flakes->size()) > n) flakes->erase(flakes->end() - 1);
  for (int i = int(flakes->size()); i < n; ++i) {
    Json extra = first;
    const std::string name = "Flake" + std::to_string(i + 1);
    extra["name"] = name;
    extra["rect"]["anchoredPosition"] = {more[size_t(i - 4)].x, more[size_t(i - 4)].y};
    for (Json& c : extra["components"])
      if (c["type"] == "MomFinkoTartarStepTwo") c["fields"]["img"] = "StepTwo/" + name;
    flakes->push_back(extra);
  }
  PlaceVariant(doc);
  auto* jet = Find("OralIrrigator")->Get<game::OralIrrigator>();
  auto* level = Find("WaterRoot/water")->Get<game::WaterLevel>();
  EXPECT_EQ(jet->finishNum, n);
  for (int i = 1; i <= n; ++i)
    EXPECT_FLOAT_EQ(Find("StepTwo/Flake" + std::to_string(i))->Get<game::MomFinkoTartarStepTwo>()->clearTime,
                    4.f / float(n));
  std::vector<float> stops;
  game::Msg::Add("ClearTrigger", game::Callback<Ref<SceneObject>>([&](Ref<SceneObject>) {
                   if (jet->checkList.size() > stops.size()) stops.push_back(jet->waterStopTime);
                 }),
                 bus);
  float levelAtFinish = -1;
  game::Msg::Add("OralIrrigatorFinish", game::Callback<>([&] { levelAtFinish = level->level(); }), bus);
  GrindAway();
  BeginStep(2);
  PlayStep(2);
  ASSERT_EQ(int(stops.size()), n);
  for (int k = 1; k <= n; ++k) EXPECT_NEAR(stops[size_t(k - 1)], 4.f * float(k) / float(n), 1e-4) << "flake " << k;
  EXPECT_FLOAT_EQ(stops.back(), 4.f);
  EXPECT_NEAR(levelAtFinish, 4.f, 1e-3) << "the step ends with the water full";
  EXPECT_EQ(bus->Count("OralIrrigatorFinishListen"), n);
  EXPECT_EQ(bus->Count("FinishStep"), 2);
}

INSTANTIATE_TEST_SUITE_P(Flakes, WaterByFlakes, ::testing::Values(1, 3, 4, 5, 8));

TEST_F(MomFinkoTest, AGelZoneNeedsOneSecondInAllAndTheGermsGoOnlyAfterAllZones) {
  Place();
  BeginStep(4);
  Run(1.6);
  SceneObject* filer = Find("StepFour/DentalFiler");
  Collider* nib = ColliderOf("StepFour/DentalFiler/dental_fillerTrigger");
  auto* target = Find("GelSpots/Pill2")->Get<game::PillTriggerCtrl>();
  auto* zone1 = Find("GelSpots/Pill2/Zone1")->Get<game::PillTrigger>();
  EXPECT_FLOAT_EQ(target->posNum, 2.f) << "the zones it holds";
  PlaceOn(filer, nib, zone1->object());
  Run(0.6);
  Away(filer, "TeetherMachinePos");
  EXPECT_FALSE(zone1->lockBool);
  PlaceOn(filer, nib, zone1->object());
  ASSERT_TRUE(RunUntil([&] { return zone1->lockBool; }, 0.5));
  EXPECT_NEAR(zone1->timeCount, 1.f, 0.03f);
  EXPECT_FALSE(zone1->object()->activeSelf()) << "a covered zone goes";
  Run(1.5);
  EXPECT_FALSE(target->done()) << "one zone of two";
  EXPECT_TRUE(Shown("Germs/Germ2/SwollenGum"));
  PlaceOn(filer, nib, Find("GelSpots/Pill2/Zone2"));
  ASSERT_TRUE(RunUntil([&] { return target->done(); }, 1.1));
  Away(filer, "TeetherMachinePos");
  auto* applicator = filer->Get<game::MomFinkoDentalFiler>();
  ASSERT_TRUE(RunUntil([&] { return applicator->finishCount == 1; }, 1.5));
  EXPECT_EQ(applicator->pillRtList.size(), 3u);
  EXPECT_TRUE(Find("StepFour/Ring2")->Get<game::PillRt>()->isLock);
  Run(1.0);
  EXPECT_FALSE(Shown("Germs/Germ2/SwollenGum")) << "the swelling has gone down";
  EXPECT_FALSE(Shown("Germs/Germ2/DirtyTooth"));
  EXPECT_TRUE(Shown("Germs/Germ1/SwollenGum")) << "the other spots are untouched";
  EXPECT_EQ(bus->Count("MomFinkoDentalFilerFinish"), 0);
}

TEST_F(MomFinkoTest, TheIdleHintBlinksOnlyTargetsLeftAndNeverTwoAtOnce) {
  Place();
  BeginStep(4);
  auto* applicator = Find("StepFour/DentalFiler")->Get<game::MomFinkoDentalFiler>();
  for (int i = 1; i <= 3; ++i) Find("Germs/Germ" + std::to_string(i))->Get<game::MomFinkoDestoryGerm>()->StartRemoval();
  ASSERT_TRUE(RunUntil([&] { return applicator->finishCount == 3; }, 3));
  applicator->waitTimeCount = 0;
  std::vector<double> hintStarts;
  bool wasRunning = false, treatedLit = false, leftLit = false;
  double lastEnd = now();
  const double end = now() + 14;
  while (now() < end) {
    Frame();
    const bool running = applicator->hintRoutine.running();
    if (running && !wasRunning) {
      hintStarts.push_back(now());
      EXPECT_GE(now() - lastEnd, applicator->waitTime - 0.05) << "a hint after waitTime idle seconds";
    }
    if (!running && wasRunning) lastEnd = now();
    wasRunning = running;
    for (int i = 1; i <= 3; ++i)
      treatedLit = treatedLit || Find("StepFour/Ring" + std::to_string(i))->Get<Image>()->alpha() > 0.01f;
    leftLit = leftLit || Find("StepFour/Ring4")->Get<Image>()->alpha() > 0.9f;
  }
  // 3 s idle, two blinks of 1 s, 3 s idle again...
  EXPECT_EQ(hintStarts.size(), 3u) << "at 3, 8 and 13 s";
  EXPECT_FALSE(treatedLit) << "treated markers stay dark";
  EXPECT_TRUE(leftLit) << "the marker left to treat blinks";
}

TEST_F(MomFinkoTest, TheCountsThatMustAgreeComeFromTheContent) {
  // Three deposits and three gel targets instead of four.
  Json doc = Content();
  auto drop = [](Json& list, const std::string& name) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if ((*it).is_string() ? *it == name : (*it)["name"] == name) {
        list.erase(it);
        return;
      }
  };
  for (Json& child : doc["root"]["children"]) {
    if (child["name"] == "StepOne") drop(child["children"], "Tartar4");
    if (child["name"] == "GelSpots") drop(child["children"], "Pill4");
    if (child["name"] == "Germs") drop(child["children"], "Germ4");
    if (child["name"] == "StepFour") {
      drop(child["children"], "Ring4");
      for (Json& c : child["children"])
        if (c["name"] == "DentalFiler") drop(c["components"][1]["fields"]["pillRtList"], "StepFour/Ring4");
    }
  }
  Json& fields = doc["root"]["components"][0]["fields"];
  drop(fields["pillRts"], "StepFour/Ring4");
  drop(fields["pillList"], "GelSpots/Pill4");
  PlaceVariant(doc);
  EXPECT_EQ(Find("TeetherMachine")->Get<game::TeetherMachine>()->finishNum, 3);
  EXPECT_EQ(Find("OralIrrigator")->Get<game::OralIrrigator>()->finishNum, 4);
  Run(1.2);
  for (int step = 1; step <= 4; ++step) {
    BeginStep(step);
    PlayStep(step);
  }
  EXPECT_EQ(bus->Count("TeetherMachineFinishListen"), 3);
  EXPECT_EQ(Find("StepFour/DentalFiler")->Get<game::MomFinkoDentalFiler>()->finishNum, 3);
  EXPECT_EQ(bus->Count("MomFinkoDentalFilerFinish"), 1);
  EXPECT_EQ(bus->Count("FinishStep"), 4);
}

}  // namespace
}  // namespace mom_finko_test
