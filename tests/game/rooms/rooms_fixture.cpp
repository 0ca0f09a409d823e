/*
 * Prepares the waiting-room tests on the real assets and plays them by taps, as a child would.
 * SetUp() resets the shared state and sets the asset folders, and a test then calls Boot() to
 * build the scene roots, the main page and the managers. From there EnterHospital() opens a room,
 * and Treat() takes a patient through PickPatient() and FinishTreatment() and back. The helpers
 * find pages through the managers' singletons and wait on page state, so they depend on the flow
 * having reached the step before.
 */
#include "tests/game/rooms/rooms_fixture.h"

#include <unistd.h>

#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"
#include "engine/render/sprite_cache.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/hospital/consultation_book_cut_to_page.h"
#include "game/hospital/consultation_room_ctrl.h"
#include "game/hospital/consultation_room_page.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/main_page.h"
#include "game/services/ky_language_manager.h"
#include "game/ui/game_data_ads.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/support/globals.h"

// The component has nothing to list here. It serves as the owner of the tests' message
// subscriptions and routines.
ENGINE_COMPONENT(rooms_test::Listener) {}

namespace rooms_test {

namespace fs = std::filesystem;

namespace {

// A patient record as the patients' data assets give it: one room entry with
// the patient and its two faces.
class FakeLoad : public game::HospitalDataLoad {
 public:
  // Done from the start, so code that polls the load finds its result at the first look.
  explicit FakeLoad(std::shared_ptr<const game::HospitalData> data) : data_(std::move(data)) {}
  bool IsDone() const override { return true; }
  std::shared_ptr<const game::HospitalData> result() const override { return data_; }

 private:
  std::shared_ptr<const game::HospitalData> data_;
};

game::SpriteRef Face(const std::string& patient, const char* mood) {
  const std::string path = "art/rooms/" + patient + "_" + mood + ".svg";
  return game::SpriteRef(path, engine::SpriteCache::Shared().LoadSprite(path));
}

// Stands in for the asset load of one patient, building the record from the manager's rosters at
// the moment of the call. A name that is in no roster still gives a finished load, with an empty
// list.
std::shared_ptr<game::HospitalDataLoad> LoadPatient(const std::string& key) {
  // Cuts the last four characters without checking them: "elephantData" becomes "elephant". Keys
  // must therefore end in that suffix.
  const std::string patient = key.substr(0, key.size() - 4);  // "<name>Data"
  auto data = std::make_shared<game::HospitalData>();
  game::HospitalDataMgr* mgr = game::HospitalDataMgr::Instance();
  for (const auto& [roomName, roster] : mgr->hospitalPatientDic)
    for (const std::string& name : roster)
      if (name == patient) {
        game::NpcDataInfo npc;
        npc.npcName = patient;
        npc.cutToSadIcon = Face(patient, "sad");
        npc.cutToHappyIcon = Face(patient, "happy");
        data->HospitalInfoList.push_back({roomName, {npc}});
      }
  return std::make_shared<FakeLoad>(data);
}

constexpr const char* kEmptyPage = R"({"prefab": 1, "root": {"name": "%s"}})";

}  // namespace

void RoomsTest::SetUp() {
  // Goes first, so that nothing set below is wiped again and no manager from an earlier test is
  // carried over.
  test_support::ResetGlobals();
  game::GameDataAds::SetReturnTriggerAdCountReader(nullptr);
  // A contents language stored by an earlier test would otherwise decide the language of this one.
  // The system language is fixed next, so the machine's own setting does not matter either.
  engine::StoredSettings::Get().DeleteAll();
  engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  temp = folder.path();
  // The folder has to exist before WriteAsset() puts the empty pages into it.
  fs::create_directories(temp / "pages");
  const std::string assets = std::string(DENTIST_SOURCE_DIR) + "/assets";
  engine::Resources::SetRoots({temp.string(), assets, std::string(DENTIST_GENERATED_DIR)});
  engine::Application::SetDataPath(assets);
  engine::SpriteCache::Shared().ClearSearchFolders();
  engine::SpriteCache::Shared().AddSearchFolder(assets);
  // The pages after the consultation book are other rooms' business.
  for (const char* page : {"PlayPatientVideoPage", "TreatmentRoomPage", "EndingRoomPage"}) {
    // Large enough for the names above: the longest has 20 characters, which makes 55 with the
    // template, plus the terminator.
    char json[128];
    std::snprintf(json, sizeof json, kEmptyPage, page);
    WriteAsset(std::string("pages/") + page, json);
  }
  // The same 16:9 shape as the 2560 by 1440 roots made in Boot(), at 0.75 pixels per unit.
  rt.SetScreenSize(1920, 1080);
  ui = std::make_unique<engine::UiSystem>(rt);
}

void RoomsTest::TearDown() {
  // The UI system was built on the runtime after the reset in SetUp(), so it is taken down before
  // the globals are reset.
  ui.reset();
  engine::StoredSettings::Get().DeleteAll();
  test_support::ResetGlobals();
}

void RoomsTest::WriteAsset(const std::string& path, const std::string& json) {
  ASSERT_TRUE(engine::WriteFileAtomic((temp / (path + ".json")).string(), json)) << path;
  // Both caches are emptied so that a path loaded earlier is read again from the file just
  // written.
  engine::AssetResolver::Global().ClearCache();
  engine::Resources::ClearCache();
}

void RoomsTest::Boot() {
  engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
  camera->rect().SetLocalPosition({0, 0, -10});
  camera->Add<engine::Camera>();
  // The main page is placed under "Page" below, and Find() relies on that name as well.
  for (const char* name : {"Page", "SubPage", "Pop", "Pop2", "FullRect", "AdRect"})
    engine::SceneObject::Create(name)->rect().SetSizeDelta({2560, 1440});
  listener = engine::SceneObject::Create("TestListener")->Add<Listener>();

  auto main = engine::InstantiatePrefab("pages/MainPage", rt.FindObject("Page"));
  ASSERT_TRUE(main) << main.error().message();

  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  data->Init();
  // LoadPatient reads the manager's rosters whenever it is called, so the manager is initialised
  // before the loader is handed over.
  data->SetDataLoader(&LoadPatient);
  game::UIMgr::Instance()->Init();
  game::GameMgr* flow = game::GameMgr::Instance();
  flow->StartRoutine(flow->Init());
  // The carousel lays itself out 0.1 s after it starts.
  RunSeconds(0.2);
}

glm::vec2 RoomsTest::ScreenPointOf(const engine::SceneObject* object) const {
  return test_support::Finger::On(*object);
}

void RoomsTest::Tap(glm::vec2 at) { finger.Tap(at); }

void RoomsTest::Tap(const engine::SceneObject* object) {
  // A failed ASSERT leaves just this helper, not the test that called it, so the test carries on
  // with its next line after the failure is recorded.
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(object->activeInHierarchy()) << object->Path() << " is not shown";
  Tap(ScreenPointOf(object));
}

void RoomsTest::TapAndSettle(const engine::SceneObject* object) {
  Tap(object);
  RunSeconds(0.6);
}

game::MainPage* RoomsTest::mainPage() const {
  engine::SceneObject* o = Find("MainPage");
  return o ? o->Get<game::MainPage>() : nullptr;
}

engine::SceneObject* RoomsTest::PageObject(int uiInfo) const {
  game::UIMgr* uiMgr = game::UIMgr::Instance();
  // Looked up with find(), so asking for a page that was never opened gives null and adds no entry
  // to the dictionary.
  auto it = uiMgr->pageDic.find(game::UIInfo(uiInfo));
  return it == uiMgr->pageDic.end() ? nullptr : it->second->obj.get();
}

game::ConsultationRoomPage* RoomsTest::roomPage() const {
  engine::SceneObject* o = PageObject(int(game::UIInfo::ConsultationRoomPage));
  return o ? o->Get<game::ConsultationRoomPage>() : nullptr;
}

// Null while the page is missing or has no such room, which lets a RunUntil() condition ask for a
// room before it has been opened.
game::ConsultationRoomCtrl* RoomsTest::room(const std::string& roomName) const {
  game::ConsultationRoomPage* page = roomPage();
  if (!page) return nullptr;
  auto it = page->consultationRoomCtrlDic.find(roomName);
  return it == page->consultationRoomCtrlDic.end() ? nullptr : it->second.get();
}

game::ConsultationBookCutToPage* RoomsTest::book() const {
  engine::SceneObject* o = PageObject(int(game::UIInfo::ConsultationBookCutToPage));
  return o ? o->Get<game::ConsultationBookCutToPage>() : nullptr;
}

engine::SceneObject* RoomsTest::Find(const std::string& path) const {
  // The path is tried as given and then below "Page", so tests can write "MainPage/..." without
  // naming the root.
  if (engine::SceneObject* o = rt.FindObject(path, true)) return o;
  return rt.FindObject("Page/" + path, true);
}

// Works for the hospital in the middle of the carousel; the shrunk ones ignore the tap, and the
// wait below would then fail.
void RoomsTest::EnterHospital(const std::string& buttonName) {
  engine::SceneObject* button = Find("MainPage/Carousel/Content/" + buttonName + "/Button");
  ASSERT_NE(button, nullptr) << buttonName;
  Tap(button);
  ASSERT_TRUE(RunUntil([&] {
    game::ConsultationRoomPage* page = roomPage();
    return page && page->check && page->object()->activeInHierarchy();
  })) << "the waiting room did not open";
  RunSeconds(0.6);
}

// The patient must still be waiting and be on the screen now in view: the tap lands where the
// figure is, and nothing here scrolls to it.
void RoomsTest::PickPatient(const std::string& name) {
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  game::ConsultationRoomCtrl* r = room(data->currentConsultationRoomName);
  ASSERT_NE(r, nullptr);
  Tap(r->Patient(name));
  // The book may not exist yet at the first pick, so both its existence and its being shown are
  // waited for.
  ASSERT_TRUE(RunUntil([&] {
    game::ConsultationBookCutToPage* b = book();
    return b && b->object()->activeInHierarchy();
  })) << "the book did not open for "
      << name;
}

// Call it once the flow's index has reached 2 for this patient. It waits for the sad-face book to
// close, presents the ending room as the current page, and opens the book again for the stamp.
void RoomsTest::FinishTreatment(const std::string& name) {
  game::UIMgr* uiMgr = game::UIMgr::Instance();
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  ASSERT_EQ(data->currentPatientName, name);
  // The patient video's step closes the sad-face book first.
  ASSERT_TRUE(RunUntil([&] { return book() && !book()->object()->activeInHierarchy(); }, 120));
  // The ending room is the page shown when the book comes for the stamp.
  uiMgr->currentPage = game::UIInfo::EndingRoomPage;
  listener->StartRoutine(uiMgr->OpenUI(game::UIInfo::ConsultationBookCutToPage));
  ASSERT_TRUE(RunUntil([&] { return book() && !book()->object()->activeInHierarchy(); }, 1200))
      << "the stamp did not finish for " << name;
}

// Leaves the room open again if others still wait, or the main page after the last one.
void RoomsTest::Treat(const std::string& name) {
  PickPatient(name);
  // The sad face, then the (stand-in) patient video.
  ASSERT_TRUE(RunUntil([&] { return game::GameMgr::Instance()->index == 2; }, 400));
  FinishTreatment(name);
  RunSeconds(0.6);
}

}  // namespace rooms_test
