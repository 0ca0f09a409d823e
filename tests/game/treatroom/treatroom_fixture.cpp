#include "tests/game/treatroom/treatroom_fixture.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/assets/asset_kinds.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/prefab/type_registry.h"
#include "engine/resources/resources.h"
#include "engine/video/video_player.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/treatment_room_page.h"
#include "game/sound/audio_manager.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/treatroom/test_media.h"
#include "tests/support/globals.h"

// The string is the name a prefab's JSON uses for the field, independent of the C++ member.
ENGINE_COMPONENT(treatroom_test::TestKidCtrl) {
  type.Base<game::PatientBase>().Field("autoFinish", &treatroom_test::TestKidCtrl::autoFinish);
}
// WriteStubVisitPages spells this type and these field names in its JSON, so a rename here has to
// be made there too.
ENGINE_COMPONENT(treatroom_test::StubStepPage) {
  type.Base<game::UIBase>()
      .Field("patient", &treatroom_test::StubStepPage::patient)
      .Field("advanceFrames", &treatroom_test::StubStepPage::advanceFrames)
      .Field("closeLastPage", &treatroom_test::StubStepPage::closeLastPage);
}

namespace treatroom_test {

namespace fs = std::filesystem;

// --- Test patient -------------------------------------------------------------

void TestKidCtrl::Begin(int step) {
  // Recorded before any early return, so `begun` also holds steps that autoFinish leaves open.
  begun.push_back(step);
  if (!autoFinish) return;
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  const auto& steps = data->currentPatientData->therapeuticStepList;
  // Steps count from 1 and the list from 0. Step 2 reads steps[1], finds its three items and waits
  // for a choice; step 1 has none and ends at once.
  if (step <= int(steps.size()) && !steps[step - 1].therapeuticStepItemList.empty()) {
    waitingForItem_ = true;
    return;
  }
  FinishStep();
}

void TestKidCtrl::SelectStep3Item(std::shared_ptr<engine::Sprite>) {
  ++selections;
  // The choice is read from the data manager, so currentStepThreeCell has to be set before this
  // call; the sprite argument is ignored.
  const std::string name = game::HospitalDataMgr::Instance()->currentStepThreeCell;
  chosen.push_back(name);
  // With no step waiting, for instance with autoFinish off, a choice is recorded but ends nothing.
  if (!waitingForItem_) return;
  if (!rightItem.empty() && name != rightItem) {
    // waitingForItem_ stays true here, so the next choice is judged again. With rightItem "cell2",
    // "cell3" brings the tray back and a following "cell2" ends the step.
    StartRoutine(OfferAgain());
    return;
  }
  waitingForItem_ = false;
  FinishStep();
}

engine::Routine TestKidCtrl::OfferAgain() {
  co_await game::WaitHelper::GetWait(1.f);
  game::Msg::Send("MoveCellIn");
}

// --- Stub pages -----------------------------------------------------------------

std::vector<std::string>& Trace() {
  // One list lives for the whole process, so SetUp clears it to keep entries of an earlier test
  // out.
  static std::vector<std::string> trace;
  return trace;
}

void StubStepPage::Enable() {
  Trace().push_back("show:" + object()->name());
  if (closeLastPage) {
    game::UIMgr* ui = game::UIMgr::Instance();
    ui->CloseUI(ui->lastPage);
  }
  // With 0 frames Advance never starts, so `patient` isn't made current either. The home button
  // test relies on this when it expects no current patient.
  if (advanceFrames > 0) StartRoutine(Advance());
}

engine::Routine StubStepPage::Advance() {
  // Waiting for the patient's data first means the index only moves once SetInfo has finished.
  if (!patient.empty()) co_await game::HospitalDataMgr::Instance()->SetInfo(patient);
  for (int i = 0; i < advanceFrames; ++i) co_await engine::NextFrame{};
  ++game::GameMgr::Instance()->index;
}

// --- Bus probe -------------------------------------------------------------------

// --- Fixture -----------------------------------------------------------------------

void TreatroomTest::SetUp() {
  // Comes first so that the managers created below start without state from the previous test.
  test_support::ResetGlobals();
  Trace().clear();
  frames.SetAfterFrame([this] { test_support::LetVideosOpen(rt); });
  temp = folder.path();
  const std::string assets = std::string(DENTIST_SOURCE_DIR) + "/assets";
  engine::InstallEngineAssetKinds();
  engine::Resources::SetRoots({temp.string(), std::string(DENTIST_SOURCE_DIR) + "/tests/game/treatroom/testKid", assets,
                               std::string(DENTIST_GENERATED_DIR)});
  engine::Application::SetDataPath(assets);
  AddVideo(temp.string(), "testKid_video", OneSecondClip());
  AddVideo(temp.string(), "testKid_ending", OneSecondClip());
  for (const char* voice : {"testKid_ko", "testKid_en", "testKid_ending_ko", "testKid_ending_en"})
    AddVoice(temp.string(), voice);

  rt.SetScreenSize(2560, 1440);
  events = std::make_unique<engine::TouchEventSystem>(rt);

  engine::SceneObject* main = engine::SceneObject::Create("MainPage");
  // The default of 3 would let the main page itself add to GameMgr's index.
  main->Add<StubStepPage>()->advanceFrames = 0;
  // As in the main scene: the layers are plain rectangles, each page brings its canvas.
  for (const char* name : {"Page", "SubPage", "Pop", "Pop2", "FullRect", "AdRect"})
    engine::SceneObject::Create(name)->rect().SetSizeDelta({2560, 1440});
  probe = BusProbe::Create();
  host = engine::SceneObject::Create("Host")->Add<Host>();

  game::AudioManager::Instance();
  game::HospitalDataMgr::Instance()->Init();
  // The layer objects above already exist when the page manager initialises.
  game::UIMgr::Instance()->Init();
  game::GameMgr* flow = game::GameMgr::Instance();
  flow->StartRoutine(flow->Init());
  // Gives the routine just started a first frame before the test body begins.
  Frame();
}

void TreatroomTest::TearDown() {
  events.reset();
  test_support::ResetGlobals();
}

std::string TreatroomTest::LogText() {
  std::string out;
  for (const engine::LogLine& line : engine::Log::Lines()) out += line.text + "\n";
  return out;
}

glm::vec2 TreatroomTest::ScreenCenter(const engine::SceneObject* o) const { return test_support::Finger::On(*o); }

void TreatroomTest::Tap(const engine::SceneObject* o) {
  // The assertion leaves only this helper: it keeps a null object away from the finger, but the
  // calling test runs on.
  ASSERT_NE(o, nullptr);
  finger.Tap(o);
}

// The extra 0.05 s carries the wait past the end of the lock instead of stopping right on it.
void TreatroomTest::WaitForButtonLock() { RunSeconds(game::UIMgr::kLockSeconds + 0.05); }

void TreatroomTest::MakePatientCurrent(std::vector<std::string> waiting) {
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  data->currentConsultationRoomName = game::HospitalDataMgr::kAnimalRoom;
  data->currentRoomPatientDataList = std::move(waiting);
  host->StartRoutine(data->SetInfo(kPatient));
  // SetInfo is a routine, so the data may arrive some frames later; on a timeout the log is
  // printed.
  ASSERT_TRUE(RunUntil([data] { return data->currentPatientData != nullptr; })) << LogText();
}

void TreatroomTest::OpenTreatmentRoom() {
  game::UIMgr* ui = game::UIMgr::Instance();
  game::GameMgr* flow = game::GameMgr::Instance();
  // The room's place in the visit: the tests expect 3 while its steps run and 4 once the visit has
  // moved on.
  flow->index = 3;
  host->StartRoutine(ui->OpenUI(game::UIInfo::TreatmentRoomPage));
  flow->PlayPatientVideoPageShowInterstitialAd();
  ASSERT_TRUE(RunUntil([this] {
    auto* room = PageAs<game::TreatmentRoomPage>(game::UIInfo::TreatmentRoomPage);
    return room && room->currentPatient;
  }));
}

void TreatroomTest::WriteAsset(const std::string& path, const std::string& json) {
  ASSERT_TRUE(engine::WriteFileAtomic((temp / (path + ".json")).string(), json)) << path;
  // Both caches are dropped so that an asset loaded earlier under the same path doesn't hide the
  // new file.
  engine::AssetResolver::Global().ClearCache();
  engine::Resources::ClearCache();
}

void TreatroomTest::WriteStubVisitPages(bool advance) {
  WriteAsset("pages/ConsultationRoomPage",
             R"({"prefab": 1, "root": {"name": "ConsultationRoomPage", "components": [{"type": "StubStepPage",
                 "fields": {"patient": "testKid", "closeLastPage": true, "advanceFrames": )" +
                 std::string(advance ? "3" : "0") + "}}]}}");
  WriteAsset(
      "pages/ConsultationBookCutToPage",
      R"({"prefab": 1, "root": {"name": "ConsultationBookCutToPage", "components": [{"type": "StubStepPage"}]}})");
}

game::UIBase* TreatroomTest::Page(game::UIInfo page) const {
  game::UIMgr* ui = game::UIMgr::Instance();
  auto it = ui->pageDic.find(page);
  // A page can be listed while its object is missing or already destroyed; that counts as not
  // open.
  if (it == ui->pageDic.end() || !it->second->obj) return nullptr;
  return it->second->obj->Get<game::UIBase>();
}

engine::SceneObject* TreatroomTest::Find(const std::string& nameOrPath) const { return rt.FindObject(nameOrPath); }

}  // namespace treatroom_test
