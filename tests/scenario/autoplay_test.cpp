// The self-playing demo run in-process on the real game, headless: it
// enters the hospital, picks the patient in the waiting room and treats it
// through the pointer only, from the first tool to the ending room. The
// checks are what the treatment leaves behind: the patient's events on the
// bus, the voice lines it asked for, and the visit back in the waiting room
// without the patient.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "game/autoplay/auto_player.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/ui/game_mgr.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/support/bus_recorder.h"

namespace scenario_test {

namespace {

struct Treatment {
  std::string patient;
  int steps;
  std::map<std::string, int> events;  // bus events and how often each came
  std::vector<std::string> voices;    // lines and effects asked for at least once
};

const Treatment kTreatments[] = {
    {"brotherFinko",
     3,
     {{"FinishStep", 3}, {"PickUpTheTweezers", 7}, {"AddGarbage", 7}, {"ShowBubble", 9}},
     {"pello_take out", "pello_let's brush", "pello_rinse mouth", "shining dlingling"}},
    {"daddyFinko",
     3,
     // both decayed teeth dropped in the box, which ends step 2 once
     {{"FinishStep", 3}, {"OpenDentalForceps", 2}, {"ToothExtraction", 1}},
     {"daddyfinko_pull out", "walrus_which good", "teeth pulled"}},
    {"elephant",
     4,
     // ten lumps, eight flakes, the water, four teeth groups and two tusks under gel, both tusks lit
     {{"FinishStep", 4},
      {"BigTriggerCtrlElephant", 10},
      {"SmallTriggerCtrlElephant", 8},
      {"WaterAbsorptionWorkOver", 1},
      {"DrawEnd", 6},
      {"IvoryIlluminatorEnd", 2}},
     {"elephant_remove tartar", "elephant_wash flakes", "mommyfinko_water out", "elephant_cover teeth",
      "elephant_lasers vibrant"}},
    {"flytrap",
     3,
     // two x-ray buttons, five hammer taps; the tray comes in once for the
     // step and again after each of the two wrong therapies tried first
     {{"FinishStep", 3}, {"Pause", 2}, {"ClickHammer", 5}, {"MoveCellIn", 3}},
     {"fly trap_put jaw", "one hit", "hammer half", "fly trap_jaw back", "chin swollen", "fly trap_treat chin",
      "microphone choice", "sing song choice", "that's warm", "sing to heart's content"}},
    {"grandmaFinko",
     2,
     // the tray comes in with step 2 and once more after the jewelled set (wrong); the plain set is right
     {{"FinishStep", 2}, {"MoveCellIn", 2}},
     {"grandma_let's x-ray", "grandma_give dentures", "grandma_which denture", "jewel teeth", "wrong",
      "correct choose"}},
    {"seal",
     3,
     // both tusks in the bowl; the tray comes in for step 3, and again after the ice cream
     {{"FinishStep", 3}, {"OpenDentalForceps", 2}, {"ToothExtraction", 1}, {"MoveCellIn", 2}},
     {"walrus_pull tusks", "bone blink", "teeth pulled", "walrus_put tusks", "chew ice cream", "tusk chosen put",
      "walrus_tusks again", "wohohoho"}},
    {"sisterFinko",
     4,
     // both teeth drilled, washed once, the water sucked up, both filled and hardened
     {{"FinishStep", 4},
      {"SisterDentalDrillUseSucceed", 2},
      {"OralIrrigatorFinish", 1},
      {"WaterAbsorptionWorkOver", 1},
      {"SisterResinFillerSucceed", 2},
      {"SisterPhotocuringMachineSucceed", 2}},
     {"sisterfinko_pointy drill", "sisterfinko_let's away", "sisterfinko_let's put", "sisterfinko_let's harden",
      "germ killed", "filling hole", "bibibi light"}},
    {"momFinko",
     4,
     // four deposits ground, four flakes washed, the water sucked up, the germs shown and killed under gel
     {{"FinishStep", 4},
      {"TeetherMachineFinishListen", 4},
      {"OralIrrigatorFinishListen", 4},
      {"WaterAbsorptionWorkOver", 1},
      {"ShowGerm", 1},
      {"MomFinkoDentalFilerFinish", 1}},
     {"mommyfinko_rid tartar", "mommyfinko_wash flake", "mommyfinko_water out", "mommyfinko_dental gel", "drilling",
      "squirt", "germ killed"}},
    {"hippo",
     4,
     // both teeth drilled, washed once, the water sucked up, both caps on their own teeth
     {{"FinishStep", 4},
      {"SisterDentalDrillUseSucceed", 2},
      {"OralIrrigatorFinish", 1},
      {"WaterAbsorptionWorkOver", 1},
      {"SuccessInstallingTooth", 2}},
     {"hippo_let's remove", "hippo_wash flakes", "mommyfinko_water out", "orangealien_treat cavity",
      "hippo_which shape", "tooth cap applied"}},
    {"grandpaFinko",
     3,
     // both injections, both gums drilled open, both implants hammered in
     {{"FinishStep", 3}, {"SuccessSyring", 1}, {"GrandpaGumComplete", 2}, {"GrandpaHammerComplete", 2}},
     {"grandpa_give injection", "grandpa_create holes", "grandpa_put teeth", "prick+push med", "drilling", "hammer",
      "shining dlingling"}},
    {"crocodile",
     3,
     // five pustules drained (one "SuccessSyring"), five pads laid and picked off, five germs killed under ointment
     {{"FinishStep", 3},
      {"PushSyring", 5},
      {"SuccessSyring", 1},
      {"SuccessCotton", 1},
      {"PickUpTheTweezers", 5},
      {"AddGarbage", 5},
      {"MomFinkoDentalFilerFinish", 1}},
     {"crocodile_remove fluid", "crocodile_put gauze", "crocodile_remove gauze", "crocodile_apply ointment",
      "extrack swollen", "stick gauze", "dirty on tweezer", "germ jump", "germ killed"}},
    {"lion",
     3,
     // two sore areas, two gel masks, one light switched on and held until the teeth are white
     {{"FinishStep", 3}, {"DrawEnd", 4}, {"MoveCellIn", 1}, {"RayLionWork", 1}, {"LionLightInspectionEnd", 1}},
     {"lion_put ointment", "apply gum ointment", "lion_which color", "touch green gel", "lion_will shine",
      "harden light", "shining dlingling"}},
};

class AutoPlayTest : public GameScenario {
 protected:
  void SetUp() override {
    StartGame("en");
    events = test_support::BusRecorder::Create();
    for (const char* e : {"FinishStep",
                          "AddGarbage",
                          "ShowBubble",
                          "PickUpTheTweezers",
                          "ToothExtraction",
                          "OpenDentalForceps",
                          "BigTriggerCtrlElephant",
                          "SmallTriggerCtrlElephant",
                          "WaterAbsorptionWorkOver",
                          "DrawEnd",
                          "IvoryIlluminatorEnd",
                          "MoveCellIn",
                          "SisterDentalDrillUseSucceed",
                          "OralIrrigatorFinish",
                          "SisterResinFillerSucceed",
                          "SisterPhotocuringMachineSucceed",
                          "Pause",
                          "ClickHammer",
                          "TeetherMachineFinishListen",
                          "OralIrrigatorFinishListen",
                          "ShowGerm",
                          "MomFinkoDentalFilerFinish",
                          "SuccessInstallingTooth"})
      events->Listen(e);
    // Every event a patient's row counts is heard, so a new row needs no other edit.
    for (const Treatment& t : kTreatments)
      for (const auto& [name, count] : t.events) events->Listen(name);
  }
  // Runs the demo on `patients` until it ends (at most `seconds` of game time).
  bool Play(std::vector<std::string> patients, float seconds, float stepLimit = 240) {
    game::autoplay::AutoPlaySettings settings;
    settings.patients = std::move(patients);
    settings.stepLimit = stepLimit;
    settings.quitWhenDone = false;
    settings.print = [this](const std::string& line) { lines.push_back(line); };
    player = game::autoplay::AutoPlayer::Start(settings);
    return StepUntil([&] { return player && player->done(); }, seconds);
  }
  int Count(const std::string& event) { return events->Count(event); }
  int Voiced(const std::string& clip) const {
    std::vector<std::string> names = sounds.names();
    return int(std::count(names.begin(), names.end(), clip));
  }
  // The visit is back in the waiting room and the patient has gone home.
  void ExpectWentHome(const std::string& patient) {
    game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
    EXPECT_EQ(game::GameMgr::Instance()->index, 0);
    ASSERT_TRUE(data->currentRoomPatientDataList);
    const auto& waiting = *data->currentRoomPatientDataList;
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), patient), 0) << patient << " still waits";
    EXPECT_EQ(waiting.size(), 5u);
  }
  static std::vector<std::string> StepLines(const std::string& patient, int steps) {
    std::vector<std::string> out;
    for (int i = 1; i <= steps; ++i) out.push_back(patient + " step " + std::to_string(i) + " done");
    out.push_back("autoplay: 1 patient treated");
    return out;
  }

  engine::SoundStartRecorder sounds;
  test_support::BusRecorder* events = nullptr;
  std::vector<std::string> lines;
  engine::Ref<game::autoplay::AutoPlayer> player;
};

// What each patient's treatment must leave behind.

class PatientTreatment : public AutoPlayTest, public ::testing::WithParamInterface<Treatment> {};

TEST_P(PatientTreatment, IsPlayedThroughTouchesOnly) {
  const Treatment& t = GetParam();
  ASSERT_TRUE(Play({t.patient}, 500));
  EXPECT_EQ(player->exitCode(), 0);
  EXPECT_EQ(lines, StepLines(t.patient, t.steps));
  for (const auto& [event, count] : t.events) EXPECT_EQ(Count(event), count) << event;
  for (const std::string& voice : t.voices) EXPECT_GE(Voiced(voice), 1) << voice;
  ExpectWentHome(t.patient);
}

INSTANTIATE_TEST_SUITE_P(Patients, PatientTreatment, ::testing::ValuesIn(kTreatments),
                         [](const auto& info) { return info.param.patient; });

// A step nobody plays is reported by name, and the run ends with code 1.
TEST_F(AutoPlayTest, AStepThatNeverEndsIsReportedAsStalled) {
  const game::autoplay::StepPlay real = game::autoplay::FindPatientPlay("brotherFinko");
  ASSERT_NE(real, nullptr);
  game::autoplay::RegisterPatientPlay("brotherFinko", [](game::autoplay::PatientPlay&, int) -> engine::Routine {
    co_return;  // takes the tool and does nothing with it
  });
  const bool ended = Play({"brotherFinko"}, 200, 20);
  game::autoplay::RegisterPatientPlay("brotherFinko", real);
  ASSERT_TRUE(ended);
  EXPECT_EQ(player->exitCode(), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "autoplay: stalled: brotherFinko step 1");
  EXPECT_EQ(Count("FinishStep"), 0);
}

}  // namespace
}  // namespace scenario_test
