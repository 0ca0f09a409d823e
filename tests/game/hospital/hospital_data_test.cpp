// The rooms, the waiting list and the current patient's data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_packer.h"
#include "engine/content/content_store.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/prefab.h"
#include "engine/resources/resources.h"
#include "game/base/current_patient.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/patient_roster.h"

using engine::Log;
using game::HospitalData;
using game::HospitalDataLoad;
using game::HospitalDataMgr;
using game::HospitalInfo;
using game::NpcDataInfo;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// A data asset with one room entry per given room, each naming `npc`.
std::shared_ptr<HospitalData> DataFor(const std::string& npc, const Names& rooms, int steps = 3) {
  auto data = std::make_shared<HospitalData>();
  for (const std::string& room : rooms) {
    HospitalInfo info;
    info.consultationRoomName = room;
    NpcDataInfo n;
    n.npcName = npc;
    // The steps are blank; tests tell records apart by how many there are, 3 unless the caller
    // asks for another number.
    n.therapeuticStepList.resize(size_t(steps));
    info.npcDataInfoList.push_back(n);
    data->HospitalInfoList.push_back(info);
  }
  return data;
}

// Data assets served from memory; a load may take some frames. Every load
// and release is written to `events` in order.
class FakeAssets {
 public:
  // One load under way or finished. Release() writes into the owner through a raw pointer, so the
  // FakeAssets has to outlive the loads it hands out.
  class Load : public HospitalDataLoad {
   public:
    Load(FakeAssets* owner, std::string key, std::shared_ptr<const HospitalData> data, int frames)
        : owner_(owner), key_(std::move(key)), data_(std::move(data)), doneAt_(frames) {}
    // Counts polls, not time: the first doneAt_ calls answer false and the next one true. With 3,
    // polls_ is 0, 1 and 2 for the calls that fail, and the fourth call succeeds; with 0 the first
    // call does. polls_ is mutable because the method is const.
    bool IsDone() const override { return polls_++ >= doneAt_; }
    // Hands out the data whether or not the load is done, so waiting for IsDone() is up to the
    // caller. Null means that the key had no asset.
    std::shared_ptr<const HospitalData> result() const override { return data_; }
    // Only notes the release and keeps data_, so a record given back twice would show as two
    // events and a count of 2.
    void Release() override {
      owner_->events.push_back("release " + key_);
      ++owner_->releases;
    }

   private:
    FakeAssets* owner_;
    std::string key_;
    std::shared_ptr<const HospitalData> data_;
    int doneAt_;
    mutable int polls_ = 0;
  };

  // The returned loader holds `this` and works as long as the FakeAssets exists. It reads assets
  // and loadFrames when it is called, so a test can change either between two picks and alter just
  // the later load.
  game::HospitalDataLoader Loader() {
    return [this](const std::string& key) -> std::shared_ptr<HospitalDataLoad> {
      events.push_back("load " + key);
      auto it = assets.find(key);
      // An unknown key still gives a Load, one that ends with a null result, so an asset that
      // isn't there takes the same waiting path as one that is.
      return std::make_shared<Load>(this, key, it == assets.end() ? nullptr : it->second, loadFrames);
    };
  }

  // Keyed by the patient's name plus "Data": lion's record is under "lionData".
  std::map<std::string, std::shared_ptr<const HospitalData>> assets;
  std::vector<std::string> events;
  int releases = 0;
  // How many polls a new load answers with false. The number is copied into the Load when it is
  // made, so a change does not touch loads already under way.
  int loadFrames = 0;
};

// Runs the real HospitalDataMgr on a bare runtime, with FakeAssets behind its loader. The tests
// move it by hand: Enter() chooses the room, Pick() loads a patient, and frames pass through
// rt.Step().
class HospitalDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is a singleton, so what an earlier test left in it would leak into this one. The
    // reset has to come before Instance() below.
    game::ResetSingletonsForTests();
    Log::SetEcho(false);
    // Some tests count log messages, so the count has to start from nothing.
    Log::Clear();
    // Makes twelve records, one per patient, each with the single room that patient belongs to.
    // "sealData", for example, gets one AnimalRoom entry for seal with 3 steps.
    for (const auto& [room, patients] : kRooms)
      for (const std::string& p : patients) fake.assets[p + "Data"] = DataFor(p, {room});
    mgr = HospitalDataMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    mgr->Init();
    mgr->SetDataLoader(fake.Loader());
  }
  void TearDown() override { game::ResetSingletonsForTests(); }

  // Runs SetInfo to its end, as the consultation room does behind its curtain.
  void Pick(const std::string& npc) {
    engine::RoutineHandle h = mgr->StartRoutine(mgr->SetInfo(npc));
    // SetInfo is a routine and moves on only as frames are stepped. A hundred steps are far more
    // than the 10 polls of the slowest fake load, and the bound turns a routine that never ends
    // into a failed test instead of a hang.
    for (int i = 0; i < 100 && h.running(); ++i) rt.Step(1.f / 60.f);
    ASSERT_FALSE(h.running());
  }
  // One whole visit: pick, treat, leave through the ending room.
  bool Treat(const std::string& npc) {
    Pick(npc);
    // Set by hand, since no treatment is played here.
    mgr->currentPatientFinish = true;
    // The answer says whether patients remain in the room. It is taken before Clear(), in the
    // order a visit ends: first the patient leaves the list, then the loaded record goes.
    bool remain = mgr->DeletePatient();
    mgr->Clear();
    return remain;
  }
  void Enter(const std::string& room) {
    // The name has to be set first: GetRoomPatients() takes no argument and fills the list for the
    // room named in this field.
    mgr->currentConsultationRoomName = room;
    mgr->GetRoomPatients();
  }
  // The list is optional. Having no list reads as "(nothing)", which keeps it apart from an empty
  // room, Names{}.
  Names Waiting() const { return mgr->currentRoomPatientDataList.value_or(Names{"(nothing)"}); }

  // Serves twice: SetUp() makes the fake records from it, and the tests expect the manager's
  // rosters to equal it, order included. A change to who is in which room, or in what order, has
  // to be made here too.
  const std::map<std::string, Names> kRooms = {
      {"AnimalRoom", {"elephant", "crocodile", "flytrap", "lion", "seal", "hippo"}},
      {"FinkoFamilyRoom", {"momFinko", "brotherFinko", "daddyFinko", "sisterFinko", "grandmaFinko", "grandpaFinko"}}};
  engine::Runtime rt;
  FakeAssets fake;
  HospitalDataMgr* mgr = nullptr;
};

TEST_F(HospitalDataTest, InitBuildsBothRostersInOrderAndEnteringShowsAllSix) {
  EXPECT_EQ(mgr->hospitalPatientDic, kRooms);
  // Before a room is entered the list is there but empty; a list without a value would read
  // "(nothing)" and fail here.
  EXPECT_EQ(Waiting(), Names{});
  for (const auto& [room, patients] : kRooms) {
    Enter(room);
    EXPECT_EQ(Waiting(), patients);
  }
}

TEST_F(HospitalDataTest, TreatedPatientsLeaveTheListInRosterOrder) {
  Enter("AnimalRoom");
  // Hippo is last on the roster and elephant first, so removing these two in this order shows that
  // the four between them keep their places.
  EXPECT_TRUE(Treat("hippo"));
  EXPECT_TRUE(Treat("elephant"));
  EXPECT_EQ(Waiting(), (Names{"crocodile", "flytrap", "lion", "seal"}));
}

TEST_F(HospitalDataTest, TheLastPatientEmptiesTheRoomAndTheNextEntryRefillsIt) {
  Enter("FinkoFamilyRoom");
  const Names order = {"grandpaFinko", "momFinko", "sisterFinko", "brotherFinko", "grandmaFinko", "daddyFinko"};
  // The comparison is true for i from 0 to 4 and false for daddyFinko at i = 5, when nobody is
  // left. The order differs from the roster's, so the answer can't depend on who comes last there.
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(Treat(order[i]), i + 1 < order.size()) << order[i];
  EXPECT_EQ(Waiting(), Names{});
  // Leaving the room resets both names and the finish flag that Treat() set. The roster is
  // untouched, which is why the next entry brings back all six.
  mgr->ClearRoomName();
  EXPECT_EQ(mgr->currentConsultationRoomName, "");
  EXPECT_EQ(mgr->currentPatientName, "");
  EXPECT_FALSE(mgr->currentPatientFinish);
  Enter("FinkoFamilyRoom");
  EXPECT_EQ(Waiting(), kRooms.at("FinkoFamilyRoom"));
}

TEST_F(HospitalDataTest, LeavingWithTheHomeButtonKeepsThePatientAndPickingAgainLoadsAgain) {
  Enter("AnimalRoom");
  Pick("lion");
  ASSERT_NE(mgr->GetNpcData("lion"), nullptr);
  mgr->Clear();  // the treatment room is destroyed on the way home
  EXPECT_EQ(mgr->currentPatientData, nullptr);
  // Clear() drops the loaded record but not the place in the queue: DeletePatient() was not
  // called, so lion still waits.
  EXPECT_EQ(Waiting(), kRooms.at("AnimalRoom"));
  Pick("lion");
  // The second pick loads again instead of reusing the first record. Its own release is not in the
  // list because nothing has cleared it yet.
  EXPECT_EQ(fake.events, (Names{"load lionData", "release lionData", "load lionData"}));
  std::shared_ptr<const NpcDataInfo> npc = mgr->GetNpcData("lion");
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->therapeuticStepList.size(), 3u);
}

TEST_F(HospitalDataTest, PickingAnotherPatientReleasesTheFirstBeforeLoadingTheNext) {
  Enter("AnimalRoom");
  fake.loadFrames = 3;
  Pick("hippo");
  Pick("seal");
  EXPECT_EQ(fake.events, (Names{"load hippoData", "release hippoData", "load sealData"}));
  EXPECT_EQ(mgr->currentPatientName, "seal");
  EXPECT_EQ(mgr->GetNpcData("seal")->npcName, "seal");
  mgr->Clear();
  // One release came from the change of patient, the other from this Clear().
  EXPECT_EQ(fake.releases, 2);
  EXPECT_EQ(mgr->hospitalData, nullptr);
}

TEST_F(HospitalDataTest, ThePatientsRecordIsTheEntryOfTheCurrentRoom) {
  // Seal has an entry in both rooms: index 0 for FinkoFamilyRoom with 1 step and index 1 for
  // AnimalRoom with 5. A manager that took the first entry naming seal would show 1 step here.
  auto data = DataFor("seal", {"FinkoFamilyRoom", "AnimalRoom"}, 1);
  data->HospitalInfoList[1].npcDataInfoList[0].therapeuticStepList.resize(5);
  // Replaces the record from SetUp(). The loader looks assets up at the time of the load, so this
  // has to be done before the pick.
  fake.assets["sealData"] = data;
  Enter("AnimalRoom");
  Pick("seal");
  ASSERT_NE(mgr->currentPatientData, nullptr);
  EXPECT_EQ(mgr->currentPatientData->therapeuticStepList.size(), 5u);
}

TEST_F(HospitalDataTest, APickMadeWhileAnotherLoadsWins) {
  Enter("AnimalRoom");
  fake.loadFrames = 10;  // the first pick's data comes in after the second's
  // Started without being run to its end, so it is still waiting for its slow load when the second
  // pick comes in.
  engine::RoutineHandle first = mgr->StartRoutine(mgr->SetInfo("crocodile"));
  // Gives the first pick a frame to ask for its load while loadFrames is still 10.
  rt.Step(1.f / 60.f);
  fake.loadFrames = 1;
  Pick("flytrap");
  // Steps on past the 10 polls of the first load, so a late result that replaced the newer record
  // would be caught below.
  for (int i = 0; i < 20 && first.running(); ++i) rt.Step(1.f / 60.f);
  ASSERT_FALSE(first.running());
  EXPECT_EQ(mgr->currentPatientName, "flytrap");
  ASSERT_NE(mgr->currentPatientData, nullptr);
  EXPECT_EQ(mgr->currentPatientData->npcName, "flytrap");
}

TEST_F(HospitalDataTest, FaultsAreLoggedAndLeaveTheRecordAsItWas) {
  Enter("AnimalRoom");
  // Two ways of having nothing for AnimalRoom: a record with no rooms, and one whose single entry
  // is for another room.
  fake.assets["emptyData"] = std::make_shared<HospitalData>();
  fake.assets["strangerData"] = DataFor("stranger", {"FinkoFamilyRoom"});

  Pick("elephant");
  Pick("empty");
  // The logged text is Chinese for "the data is empty".
  EXPECT_EQ(Log::Count("数据为空"), 1);
  EXPECT_EQ(mgr->currentPatientData->npcName, "elephant") << "a record without rooms changes nothing";

  Pick("stranger");
  EXPECT_EQ(mgr->currentPatientData->npcName, "elephant") << "no entry of this room: the record stays";
  // The same pick once more, now with no older record to keep, so the field has to be null instead
  // of elephant's.
  mgr->Clear();
  Pick("stranger");
  EXPECT_EQ(mgr->currentPatientData, nullptr) << "nothing after a Clear()";

  Log::Clear();
  EXPECT_EQ(mgr->GetNpcData("stranger"), nullptr);
  EXPECT_EQ(Log::Count("currentPatientData is NULL"), 1);
  Pick("elephant");
  // Elephant's record is loaded here, yet asking for lion gives null and logs the same message as
  // having no record at all, so the count rises to 2.
  EXPECT_EQ(mgr->GetNpcData("lion"), nullptr);
  EXPECT_EQ(Log::Count("currentPatientData is NULL"), 2);

  // No room lists this name, so false means "not found" here, not "room emptied", and the six stay
  // in the list.
  mgr->currentPatientName = "stranger";
  EXPECT_FALSE(mgr->DeletePatient());
  EXPECT_EQ(Log::Count("Error:No Find Patient"), 1);
  EXPECT_EQ(Waiting(), kRooms.at("AnimalRoom"));

  Log::Clear();
  // The fake answers an unknown key with a null result; the log has to name the key so that the
  // asset can be found.
  Pick("ghost");  // no such asset
  EXPECT_TRUE(Log::Contains("ghostData"));
}

TEST_F(HospitalDataTest, DisablingTheManagerDropsThePatientAndTheList) {
  Enter("AnimalRoom");
  Pick("hippo");
  mgr->object()->SetActive(false);
  EXPECT_EQ(mgr->currentPatientData, nullptr);
  EXPECT_EQ(fake.releases, 1);
  // Disabling takes the list away altogether, unlike the last patient leaving, which gives an
  // empty one.
  EXPECT_FALSE(mgr->currentRoomPatientDataList.has_value());
  // DeletePatient() has to cope with there being no list and answer false, even for a name that is
  // on the roster.
  mgr->currentPatientName = "hippo";
  EXPECT_FALSE(mgr->DeletePatient());
  mgr->object()->SetActive(true);
  // The roster survives being disabled: the room fills again without the test calling Init() a
  // second time.
  Enter("AnimalRoom");
  EXPECT_EQ(Waiting(), kRooms.at("AnimalRoom"));
}

TEST_F(HospitalDataTest, RefreshRoomIgnoresAnEmptyName) {
  mgr->RefreshRoom("AnimalRoom");
  mgr->RefreshRoom("");
  EXPECT_EQ(mgr->currentConsultationRoomName, "AnimalRoom");
}

// Sound, hints and the ad bands read the current patient below the hospital:
// it is the manager's field, and it ends with the manager, so a name can't
// outlive the run that picked it.
TEST_F(HospitalDataTest, TheGameWideCurrentPatientIsTheManagersAndEndsWithIt) {
  Enter("AnimalRoom");
  Pick("seal");
  EXPECT_EQ(game::CurrentPatient::Name(), "seal");
  // Name() follows the manager's field with no copy to keep in step: clearing the room empties it,
  // and a direct write shows at once.
  mgr->ClearRoomName();
  EXPECT_EQ(game::CurrentPatient::Name(), "");
  mgr->currentPatientName = "hippo";
  EXPECT_EQ(game::CurrentPatient::Name(), "hippo");
  mgr->object()->Destroy();
  // One frame is stepped so that the destruction has been carried out before the name is read
  // again.
  rt.Step(1.f / 60.f);
  EXPECT_EQ(game::CurrentPatient::Name(), "");
}

// --- Rosters from the patients' own entries ----------------------------------------

// Each patient's folder enters it in a room; the entries build the rosters.
TEST(PatientRosterTest, TheRegisteredEntriesAreFaultless) {
  std::vector<std::string> faults;
  game::PatientRoster::RoomsOf(game::PatientRoster::Entries(), &faults);
  // faults.front() on an empty list would be undefined, but the streamed part of a gtest check is
  // evaluated only when the check fails, and then there is a fault to show.
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(PatientRosterTest, RoomsListTheirPatientsByPlaceWhateverTheRegistrationOrder) {
  using Rooms = std::map<std::string, Names>;
  // One set of entries with the rosters and fault texts expected from it. An entry gives the
  // patient, the room and the place in that room.
  struct Case {
    const char* what;
    std::vector<game::RosterEntry> entries;
    Rooms rooms;
    Names faults;
  };
  // In the first case room A has places 0, 1 and 2 taken by elephant, seal and lion, whatever
  // their order in the list. In the second, seal's earlier entry (A 3) wins although B 0 is the
  // lower place, and B, left without patients, does not appear. In the third, the tie at place 0
  // is settled by name, and the fault is still reported.
  const Case cases[] = {
      {"by place",
       {{"lion", "A", 2}, {"hippo", "B", 0}, {"elephant", "A", 0}, {"seal", "A", 1}},
       {{"A", {"elephant", "seal", "lion"}}, {"B", {"hippo"}}},
       {}},
      {"entered twice: the first place counts",
       {{"seal", "A", 3}, {"lion", "A", 1}, {"seal", "B", 0}},
       {{"A", {"lion", "seal"}}},
       {"Roster: seal is entered twice (A 3, B 0)"}},
      {"one place, two patients: both, by name",
       {{"seal", "A", 0}, {"lion", "A", 0}},
       {{"A", {"lion", "seal"}}},
       {"Roster: lion and seal share place 0 of A"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    EXPECT_EQ(game::PatientRoster::RoomsOf(c.entries, &faults), c.rooms) << c.what;
    EXPECT_EQ(faults, c.faults) << c.what;
  }
}

// --- Data assets as content --------------------------------------------------------

constexpr const char* kElephantData = R"({
  "record": "HospitalData",
  "fields": {
    "HospitalInfoList": [
      { "consultationRoomName": "AnimalRoom",
        "npcDataInfoList": [
          { "npcName": "elephant",
            "cutToSadIcon": "faces/elephant_sad",
            "therapeuticStepList": [
              { "therapeuticToolName": "dental_drill", "glowSprite": "tools/drill_glow" },
              { "therapeuticToolName": "gel",
                "therapeuticStepItemList": [
                  { "therapeuticToolItemName": "cell1", "SelectSprite": "items/cell1" },
                  { "therapeuticToolItemName": "cell2" } ] } ] } ] } ] } })";

TEST(HospitalDataRecordTest, ReadsEveryLevelWithSpritesByPath) {
  engine::AssetResolver assets;
  std::vector<std::string> asked;
  // Answers each sprite request with a blank sprite and notes the key, so the test needs no image
  // files and can check what was asked for.
  assets.SetLoader(std::string(engine::AssetKindOf<engine::Sprite>()),
                   [&asked](const std::string& key, const std::type_info&, std::string&) {
                     asked.push_back(key);
                     return engine::AnyAsset::Of(std::make_shared<engine::Sprite>());
                   });
  auto r = engine::ParseRecord<HospitalData>(kElephantData, "elephantData.json", &assets);
  ASSERT_TRUE(r) << r.error().message();
  const NpcDataInfo& npc = r.value()->HospitalInfoList.at(0).npcDataInfoList.at(0);
  EXPECT_EQ(npc.npcName, "elephant");
  EXPECT_EQ(npc.cutToSadIcon.path(), "faces/elephant_sad");
  // path() is the text from the record, while the bool tells that a sprite was really loaded.
  // cutToHappyIcon is not in the JSON, so it stays empty and that is no error.
  EXPECT_TRUE(npc.cutToSadIcon);
  EXPECT_TRUE(npc.cutToHappyIcon.empty());
  ASSERT_EQ(npc.therapeuticStepList.size(), 2u);
  EXPECT_EQ(npc.therapeuticStepList[0].therapeuticToolName, "dental_drill");
  EXPECT_TRUE(npc.therapeuticStepList[0].therapeuticStepItemList.empty()) << "a new step has no items";
  const auto& items = npc.therapeuticStepList[1].therapeuticStepItemList;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].therapeuticToolItemName, "cell1");
  EXPECT_EQ(items[0].SelectSprite.path(), "items/cell1");
  // Three paths are given and three are asked for, in the order of the JSON. Sprite fields that
  // were left out, such as the one of cell2, ask for nothing.
  EXPECT_EQ(asked, (Names{"faces/elephant_sad", "tools/drill_glow", "items/cell1"}));
}

// Uses the same manager and helpers, but swaps the fake loader for the manager's own loaders,
// which read JSON files from a temporary folder.
class HospitalDataSourcesTest : public HospitalDataTest {
 protected:
  void SetUp() override {
    HospitalDataTest::SetUp();
    // The process id keeps test runs going on at the same time apart; the folder is emptied first
    // in case an earlier run left one of the same name.
    root = fs::temp_directory_path() / ("hospital_data_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
  }
  void TearDown() override {
    // A test may have pointed the roots into this folder, so they are reset before it is deleted.
    engine::Resources::ResetForTests();
    fs::remove_all(root);
    HospitalDataTest::TearDown();
  }
  // The elephant's data without sprites (sprites are the renderer's business).
  static std::string PlainElephant() {
    return R"({"record": "HospitalData", "fields": {"HospitalInfoList": [{"consultationRoomName": "AnimalRoom",
      "npcDataInfoList": [{"npcName": "elephant", "therapeuticStepList": [{"therapeuticToolName": "dental_drill"}]}]}]}})";
  }
  fs::path root;
};

TEST_F(HospitalDataSourcesTest, BuiltInRecordsAreFoundByKey) {
  // SetUp() has just removed the folder, so the write also has to create it.
  ASSERT_TRUE(engine::WriteFileAtomic((root / "elephantData.json").string(), PlainElephant()));
  engine::Resources::SetRoots({root.string()});
  // Takes the place of the fake loader. The key elephantData is found as elephantData.json under
  // the root, with no index or catalogue.
  mgr->SetDataLoader(HospitalDataMgr::BuiltInLoader());
  Enter("AnimalRoom");
  Pick("elephant");
  ASSERT_NE(mgr->GetNpcData("elephant"), nullptr);
  EXPECT_EQ(mgr->currentPatientData->therapeuticStepList.at(0).therapeuticToolName, "dental_drill");
}

TEST_F(HospitalDataSourcesTest, ContentStoreRecordsAreGivenBackOnClear) {
  const fs::path content = root / "content";
  ASSERT_TRUE(engine::WriteFileAtomic((content / "patients/elephantData.json").string(), PlainElephant()));
  // Gives the key its file. The group goes by its folder's name, patients, which is what
  // loadedCount() is asked for below.
  ASSERT_TRUE(engine::WriteFileAtomic((content / "patients/group.json").string(),
                                      R"({"keys": {"elephantData": "elephantData.json"}})"));
  std::string error;
  // Indexed after both files are written and before the store opens the folder, so that the index
  // covers them.
  ASSERT_TRUE(engine::IndexContentFolder(content.string(), &error)) << error;
  engine::ContentStore store({.builtInFolder = content.string(), .cacheFolder = (root / "cache").string()});
  mgr->SetDataLoader(HospitalDataMgr::ContentStoreLoader(store));
  Enter("AnimalRoom");
  Pick("elephant");
  ASSERT_NE(mgr->GetNpcData("elephant"), nullptr);
  // The manager holds one loaded record, and Clear() has to bring the count back to 0; a record
  // that was not given back would stay at 1.
  EXPECT_EQ(store.loadedCount("patients"), 1);
  mgr->Clear();
  EXPECT_EQ(store.loadedCount("patients"), 0);

  Pick("lion");  // not in the catalogue
  EXPECT_EQ(mgr->currentPatientData, nullptr);
  EXPECT_TRUE(Log::Contains("lionData"));
  // The store is destroyed at the end of this body, before TearDown() resets the manager, so the
  // manager lets go while the store still exists.
  mgr->Clear();
}

}  // namespace
