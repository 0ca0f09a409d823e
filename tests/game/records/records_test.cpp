// The twelve patients' treatment records as shipped in assets/records: each
// names its room, its faces and its steps in treatment order, with every
// sprite found among the game's art.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_kinds.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "game/hospital/hospital_data.h"
#include "game/hospital/hospital_data_mgr.h"

using game::HospitalData;
using game::HospitalDataMgr;
using game::NpcDataInfo;
using game::SpriteRef;
using game::TherapeuticStep;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// What one treatment step must hold: its tool and the names of its choices. An empty `items` is
// itself checked, so a record that offers choices where none are listed fails.
struct StepCase {
  std::string tool;
  Names items;  // the choices the step offers, in order; empty for most steps
};

// One patient's expected record. `name` also builds the record's key and the paths of the two
// faces, and `room` groups the patients for the comparison with the rosters.
struct PatientCase {
  std::string name;
  std::string room;
  std::vector<StepCase> steps;
};

// Lets gtest show a failing parameter by the patient's name rather than as raw bytes.
void PrintTo(const PatientCase& c, std::ostream* os) { *os << c.name; }

const Names kChoice3 = {"cell1", "cell2", "cell3"};

// Each patient's treatment, step by step: the tool the child takes from the
// toolbox and the items of the steps that offer a choice.
const std::vector<PatientCase> kPatients = {
    {"elephant", "AnimalRoom", {{"dental_drill", {}}, {"water_jet", {}}, {"gel", {}}, {"curing_light", {}}}},
    {"crocodile", "AnimalRoom", {{"syringe", {}}, {"cotton", {}}, {"ointment", {}}}},
    {"flytrap", "AnimalRoom", {{"xray", {}}, {"hammer", {}}, {"therapy", kChoice3}}},
    {"lion", "AnimalRoom", {{"ointment", {}}, {"gel", kChoice3}, {"curing_light", {}}}},
    {"seal", "AnimalRoom", {{"xray", {}}, {"forceps", {}}, {"new_tusks", {"cell1", "cell2"}}}},
    {"hippo", "AnimalRoom", {{"dental_drill", {}}, {"water_jet", {}}, {"suction", {}}, {"tooth_cap", {}}}},
    {"momFinko", "FinkoFamilyRoom", {{"grinder", {}}, {"water_jet", {}}, {"suction", {}}, {"gel", {}}}},
    {"brotherFinko", "FinkoFamilyRoom", {{"tweezers", {}}, {"toothbrush", {}}, {"cup", {}}}},
    {"daddyFinko", "FinkoFamilyRoom", {{"xray", {}}, {"forceps", {}}, {"new_tooth", {}}}},
    {"sisterFinko", "FinkoFamilyRoom", {{"dental_drill", {}}, {"water_jet", {}}, {"filler", {}}, {"curing_light", {}}}},
    {"grandmaFinko", "FinkoFamilyRoom", {{"xray", {}}, {"dentures", kChoice3}}},
    {"grandpaFinko", "FinkoFamilyRoom", {{"syringe", {}}, {"dental_drill", {}}, {"hammer", {}}}},
};

// The game's own resource roots, as the game sets them at start.
void UseGameResources() {
  // The literals are joined at compile time, so both macros must be string literals. Fixtures call
  // this per test, since their TearDown resets Resources.
  engine::Resources::SetRoots({DENTIST_SOURCE_DIR "/assets", DENTIST_GENERATED_DIR});
  engine::InstallEngineAssetKinds();
}

// A sprite field that names a picture which was found and has a size.
::testing::AssertionResult Resolved(const SpriteRef& s, const std::string& what) {
  // The order matters: first whether a path was given, then whether it loaded, and only then is
  // the sprite dereferenced for its size. Swapping the last two would read through a null sprite.
  if (s.empty()) return ::testing::AssertionFailure() << what << " names no sprite";
  if (!s) return ::testing::AssertionFailure() << what << " '" << s.path() << "' was not loaded";
  if (s->size.x <= 0 || s->size.y <= 0)
    return ::testing::AssertionFailure() << what << " '" << s.path() << "' is empty";
  return ::testing::AssertionSuccess();
}

// An icon with its shadow and grey copies: the three must be the variants of
// one picture, or the toolbox shows a shadow or a greyed icon of another tool.
void ExpectIconSet(const SpriteRef& icon, const SpriteRef& shadow, const SpriteRef& gray, const std::string& what) {
  EXPECT_TRUE(Resolved(icon, what + " icon"));
  EXPECT_TRUE(Resolved(shadow, what + " shadow"));
  EXPECT_TRUE(Resolved(gray, what + " grey icon"));
  // The paths are compared as well as the pictures, because a shadow that loads could still belong
  // to another tool. An icon path ending in "gel" needs "gel_shadow" and "gel_gray" beside it.
  EXPECT_EQ(shadow.path(), icon.path() + "_shadow") << what;
  EXPECT_EQ(gray.path(), icon.path() + "_gray") << what;
}

// Runs once per row of `kPatients` against the shipped files, with the resource roots set before
// and the resource state reset after, so one patient's load doesn't carry over into the next.
class PatientRecordTest : public ::testing::TestWithParam<PatientCase> {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    UseGameResources();
  }
  void TearDown() override { engine::Resources::ResetForTests(); }
};

TEST_P(PatientRecordTest, NamesItsRoomFacesAndStepsWithEverySpriteFound) {
  const PatientCase& c = GetParam();
  // The key has no extension: the elephant is asked for as "records/elephantData".
  std::shared_ptr<HospitalData> data = engine::Resources::Load<HospitalData>("records/" + c.name + "Data");
  ASSERT_NE(data, nullptr) << "records/" << c.name << "Data didn't load";
  // A patient's record holds exactly one room with one patient in it. These size checks are fatal
  // because element 0 is read right after them.
  ASSERT_EQ(data->HospitalInfoList.size(), 1u);
  EXPECT_EQ(data->HospitalInfoList[0].consultationRoomName, c.room);
  ASSERT_EQ(data->HospitalInfoList[0].npcDataInfoList.size(), 1u);
  const NpcDataInfo& npc = data->HospitalInfoList[0].npcDataInfoList[0];
  EXPECT_EQ(npc.npcName, c.name);
  EXPECT_TRUE(Resolved(npc.cutToSadIcon, "sad face"));
  EXPECT_TRUE(Resolved(npc.cutToHappyIcon, "happy face"));
  EXPECT_EQ(npc.cutToSadIcon.path(), "art/rooms/" + c.name + "_sad");
  EXPECT_EQ(npc.cutToHappyIcon.path(), "art/rooms/" + c.name + "_happy");

  // Fatal, since the loop below indexes both lists with the same `i`; a shorter record would be
  // read past its end.
  ASSERT_EQ(npc.therapeuticStepList.size(), c.steps.size());
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const TherapeuticStep& step = npc.therapeuticStepList[i];
    const std::string where = "step " + std::to_string(i + 1);
    EXPECT_EQ(step.therapeuticToolName, c.steps[i].tool) << where;
    // Records that the tool's icon, shadow and grey copy belong together; the glow is checked on
    // its own below and only has to load, with no rule about its name.
    ExpectIconSet(step.therapeuticSprite, step.shadowSprite, step.therapeuticGraySprite, where);
    EXPECT_TRUE(Resolved(step.glowSprite, where + " glow"));

    // Gathers the choice names in record order, so the comparison after the loop catches a
    // missing, extra or swapped choice at once. For the seal's third step it must give cell1,
    // cell2; for the hippo's steps it stays empty.
    Names items;
    for (const game::TherapeuticStepItem& item : step.therapeuticStepItemList) {
      items.push_back(item.therapeuticToolItemName);
      const std::string itemWhere = where + " " + item.therapeuticToolItemName;
      ExpectIconSet(item.therapeuticItemSprite, item.therapeuticItemSprite_shadow, item.therapeuticItemSprite_gray,
                    itemWhere);
      EXPECT_TRUE(Resolved(item.SelectSprite, itemWhere + " chosen sprite"));
    }
    EXPECT_EQ(items, c.steps[i].items) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(AllPatients, PatientRecordTest, ::testing::ValuesIn(kPatients),
                         [](const ::testing::TestParamInfo<PatientCase>& info) { return info.param.name; });

// Every patient of the rosters has its record, and nothing else is shipped as
// a patient record.
TEST(PatientRecordsTest, TheTableCoversTheRostersAndTheShippedFiles) {
  // Starts from a fresh manager, so that `hospitalPatientDic` holds what `Init` puts there and
  // nothing from an earlier test.
  game::ResetSingletonsForTests();
  engine::Runtime rt;
  HospitalDataMgr* mgr = HospitalDataMgr::Instance();
  mgr->Init();
  // The map makes the order of rooms irrelevant, but the order of patients within a room counts:
  // the rows of `kPatients` must follow the roster's order.
  std::map<std::string, Names> fromTable;
  for (const PatientCase& c : kPatients) fromTable[c.room].push_back(c.name);
  EXPECT_EQ(fromTable, mgr->hospitalPatientDic);
  game::ResetSingletonsForTests();

  std::set<std::string> files, expected;
  // Takes the name of whatever lies directly in the folder, so a stray file or subfolder fails the
  // test too. Sets are used because directory order is unspecified.
  for (const auto& e : fs::directory_iterator(fs::path(DENTIST_SOURCE_DIR) / "assets/records"))
    files.insert(e.path().filename().string());
  for (const PatientCase& c : kPatients) expected.insert(c.name + "Data.json");
  EXPECT_EQ(files, expected);
}

// Drives the manager the way a pick in a room does, with its built-in loader. The resource roots
// are left to each test, which must set them before calling `Pick`.
class PatientDataLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ResetSingletonsForTests();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    mgr = HospitalDataMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    mgr->Init();
    // Set after the singletons are reset, because the loader belongs to the manager instance just
    // fetched.
    mgr->SetDataLoader(HospitalDataMgr::BuiltInLoader());
  }
  void TearDown() override {
    game::ResetSingletonsForTests();
    engine::Resources::ResetForTests();
  }
  // Chooses the room, then runs the `SetInfo` routine to its end, for at most 100 frames of 1/60
  // s, about 1.7 s. A failed ASSERT here leaves only `Pick`, not the calling test.
  void Pick(const std::string& room, const std::string& npc) {
    mgr->currentConsultationRoomName = room;
    mgr->GetRoomPatients();
    engine::RoutineHandle h = mgr->StartRoutine(mgr->SetInfo(npc));
    for (int i = 0; i < 100 && h.running(); ++i) rt.Step(1.f / 60.f);
    ASSERT_FALSE(h.running());
  }
  // Built before SetUp and destroyed after TearDown, so it is there for the whole life of the
  // routine that `Pick` starts.
  engine::Runtime rt;
  HospitalDataMgr* mgr = nullptr;
};

TEST_F(PatientDataLoadTest, PickingTheHippoMakesItsShippedRecordCurrent) {
  UseGameResources();
  Pick("AnimalRoom", "hippo");
  std::shared_ptr<const NpcDataInfo> npc = mgr->GetNpcData("hippo");
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(mgr->currentPatientName, "hippo");
  Names tools;
  for (const TherapeuticStep& s : npc->therapeuticStepList) tools.push_back(s.therapeuticToolName);
  EXPECT_EQ(tools, (Names{"dental_drill", "water_jet", "suction", "tooth_cap"}));
  EXPECT_TRUE(Resolved(npc->cutToSadIcon, "sad face"));
  mgr->Clear();
}

// A record under "records/" wins over one at the bare key, and a faulty one
// there is reported rather than replaced by the other.
TEST_F(PatientDataLoadTest, RecordsFolderIsAskedFirstAndAFaultyRecordThereIsNotMasked) {
  // The process id keeps test processes running side by side out of each other's folder; whatever
  // an earlier run with the same id left is removed next.
  const fs::path root = fs::temp_directory_path() / ("records_test_" + std::to_string(::getpid()));
  fs::remove_all(root);
  // The tool's name is spliced between two raw strings and marks the file a record came from, so
  // the test can tell which of two lion records was loaded.
  auto record = [](const std::string& tool) {
    return R"({"record": "HospitalData", "fields": {"HospitalInfoList": [{"consultationRoomName": "AnimalRoom",
      "npcDataInfoList": [{"npcName": "lion", "therapeuticStepList": [{"therapeuticToolName": ")" +
           tool + R"("}]}]}]}})";
  };
  ASSERT_TRUE(engine::WriteFileAtomic((root / "records/lionData.json").string(), record("from_records")));
  ASSERT_TRUE(engine::WriteFileAtomic((root / "lionData.json").string(), record("from_key")));
  // Broken off after the comma, so it can't be parsed. The sound sealData.json written next, at
  // the bare key, is the one that must not be taken instead.
  ASSERT_TRUE(engine::WriteFileAtomic((root / "records/sealData.json").string(), R"({"record": "HospitalData",)"));
  ASSERT_TRUE(engine::WriteFileAtomic((root / "sealData.json").string(), record("from_key")));
  engine::Resources::SetRoots({root.string()});

  Pick("AnimalRoom", "lion");
  ASSERT_NE(mgr->currentPatientData, nullptr);
  EXPECT_EQ(mgr->currentPatientData->therapeuticStepList.at(0).therapeuticToolName, "from_records");
  mgr->Clear();

  // Empties the log, so the "sealData" found below can only come from the seal's pick.
  engine::Log::Clear();
  Pick("AnimalRoom", "seal");
  // If the load had gone on to the bare key, this would hold the record marked "from_key".
  EXPECT_EQ(mgr->currentPatientData, nullptr);
  EXPECT_TRUE(engine::Log::Contains("sealData"));
  mgr->Clear();
  fs::remove_all(root);
}

}  // namespace
