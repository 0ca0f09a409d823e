// The game flow: the visit's pages opened one by one as the pages advance
// GameMgr.index, its restart, the interstitial between the patient video and
// the treatment room, the ending room behind its transition, the main
// scene's start-up, and content-group downloads.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/content_store.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/scene_loader.h"
#include "engine/resources/resources.h"
#include "game/ads/ads_mgr.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/routine_host.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/ui/game_mgr.h"
#include "game/ui/loading_page.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/pages/pages_fixture.h"

using game::GameMgr;
using game::UIInfo;
using game::UIMgr;

namespace pages_test {
namespace {

// The trace without the main page's entries.
std::vector<std::string> PageTrace() {
  // BuildMainScene puts a StepPage on MainPage as well, so its show and hide entries would mix
  // with those of the visit. Matching ":MainPage" with the colon ties the filter to the page name
  // after the event word.
  std::vector<std::string> out;
  for (const std::string& t : Trace())
    if (t.find(":MainPage") == std::string::npos) out.push_back(t);
  return out;
}

// Compares whole entries, where TraceOf matches a prefix, and counts over the entire test, so a
// second showing of a page gives 2.
size_t Count(const std::string& entry) { return size_t(std::count(Trace().begin(), Trace().end(), entry)); }

class GameFlowTest : public PagesTest {};

TEST_F(GameFlowTest, TheVisitWalksItsPagesInOrder) {
  WriteVisitPages();
  BootGame();
  GameMgr* flow = GameMgr::Instance();
  UIMgr* ui = UIMgr::Instance();
  ASSERT_EQ(flow->step,
            (std::vector<UIInfo>{UIInfo::ConsultationRoomPage, UIInfo::ConsultationBookCutToPage,
                                 UIInfo::PlayPatientVideoPage, UIInfo::TreatmentRoomPage, UIInfo::EndingRoomPage}));
  EXPECT_EQ(flow->uIInfoStep, UIInfo::None);

  flow->OpenStep();
  ASSERT_TRUE(RunUntil([] { return Count("show:EndingRoomPage") == 1; }));
  // Destruction takes effect at the end of a frame, so the treatment room's last entry needs these
  // frames to reach the trace.
  RunFrames(2);
  EXPECT_EQ(PageTrace(), (std::vector<std::string>{
                             "show:ConsultationRoomPage", "show:ConsultationBookCutToPage", "hide:ConsultationRoomPage",
                             "show:PlayPatientVideoPage", "hide:ConsultationBookCutToPage",
                             // the video ends: behind the brushing transition the video page closes,
                             // the treatment room arrives hidden and is shown once the ad has closed
                             "hide:PlayPatientVideoPage", "show:TreatmentRoomPage", "hide:TreatmentRoomPage",
                             "show:TreatmentRoomPage",
                             // behind the tooth the ending room opens, then the treatment room goes
                             "show:EndingRoomPage", "hide:TreatmentRoomPage", "destroy:TreatmentRoomPage"}));
  // Four pages add one apiece, taking the index from 0 to 4. EndingRoomPage is written with
  // advanceFrames 0 and leaves it there.
  EXPECT_EQ(flow->index, 4);
  EXPECT_EQ(flow->uIInfoStep, UIInfo::EndingRoomPage);
  EXPECT_FALSE(flow->stepRoutine.running()) << "the step routine ends after the last page";
  EXPECT_EQ(ui->currentPage, UIInfo::EndingRoomPage);
  EXPECT_EQ(ui->lastPage, UIInfo::TreatmentRoomPage);
  EXPECT_FALSE(ui->isInit) << "the treatment room took its start signal";
  EXPECT_EQ(game::AdsMgr::Instance()->interstitialShowRequests, 1);
  EXPECT_EQ(game::AdsMgr::Instance()->adsStyle, game::AdsStyle::Interstitial) << "the next one was asked for";
  ASSERT_TRUE(ui->loadingPage);
  EXPECT_EQ(ui->loadingPage->currentType, game::LoadingType::Tooth) << "the ending room uncovers it";
}

TEST_F(GameFlowTest, OpenStepRestartsTheVisitWhileTheStepRoutineWaitsAtALaterStep) {
  // With advanceFrames 0 the pages leave the index alone, so the test decides when a step is
  // reached.
  for (const char* page : {"ConsultationRoomPage", "ConsultationBookCutToPage", "PlayPatientVideoPage",
                           "TreatmentRoomPage", "EndingRoomPage"})
    WriteStepPage(page, 0);
  BootGame();
  GameMgr* flow = GameMgr::Instance();
  flow->OpenStep();
  // The count is cumulative: the second pass has to ask for 2 where the first asked for 1. A
  // failed ASSERT inside the lambda leaves the lambda, not the test.
  auto advanceTo = [&](int i, const std::string& shown, size_t times) {
    flow->index = i;
    ASSERT_TRUE(RunUntil([&] { return Count(shown) == times; }, 60)) << shown;
  };
  advanceTo(0, "show:ConsultationRoomPage", 1);
  advanceTo(1, "show:ConsultationBookCutToPage", 1);
  advanceTo(2, "show:PlayPatientVideoPage", 1);
  RunFrames(3);  // the routine now waits for the video page to advance
  // OpenStep puts a new handle in stepRoutine, so a copy is kept to check that the earlier routine
  // has stopped.
  engine::RoutineHandle old = flow->stepRoutine;

  flow->OpenStep();
  EXPECT_EQ(flow->index, 0);
  EXPECT_FALSE(old.running());
  ASSERT_TRUE(RunUntil([] { return Count("show:ConsultationRoomPage") == 2; }, 60)) << "back at the first page";
  advanceTo(1, "show:ConsultationBookCutToPage", 2);
  flow->index = 2;  // the video page is still open from the first pass: it is only re-activated
  // No new show entry appears for a page that is already open, so the wait is on uIInfoStep
  // instead of the trace.
  ASSERT_TRUE(RunUntil([&] { return flow->uIInfoStep == UIInfo::PlayPatientVideoPage; }, 60));
  advanceTo(3, "show:TreatmentRoomPage", 1);
  // Time for a leftover routine to react to index 3 as well, which would add a second show entry.
  RunFrames(10);
  EXPECT_EQ(Count("show:TreatmentRoomPage"), 1u) << "only the new routine opened the treatment room";
}

// The step routine waits for the exact next index, not for one at least as large. Here it has
// opened step 0 and waits for 1; a jump to 2 passes that value by, so neither the second nor the
// third page opens.
TEST_F(GameFlowTest, AStepCounterThatJumpsIsNeverMatched) {
  for (const char* page : {"ConsultationRoomPage", "ConsultationBookCutToPage", "PlayPatientVideoPage"})
    WriteStepPage(page, 0);
  BootGame();
  GameMgr* flow = GameMgr::Instance();
  flow->OpenStep();
  ASSERT_TRUE(RunUntil([] { return Count("show:ConsultationRoomPage") == 1; }, 30));
  flow->index = 2;
  RunFrames(30);
  EXPECT_EQ(Count("show:ConsultationBookCutToPage"), 0u);
  EXPECT_EQ(Count("show:PlayPatientVideoPage"), 0u);
  EXPECT_TRUE(flow->stepRoutine.running()) << "it waits for the next OpenStep";
}

TEST_F(GameFlowTest, AGameStepWithoutPagesIsLoggedAndTheVisitHasNoPages) {
  // The temp folder is first among the resource roots, so this empty list is found in place of the
  // game's own GameStep. It has to be written before BootGame, which runs GameMgr::Init.
  WriteAsset("pages/GameStep", R"({"record": "GameStep", "fields": {"GameStepList": []}})");
  // The page itself could be loaded, so an empty trace comes from the empty step list and not from
  // a missing asset.
  WriteStepPage("ConsultationRoomPage", 0);
  BootGame();
  GameMgr* flow = GameMgr::Instance();
  EXPECT_TRUE(engine::Log::Contains("GameStepList数据为空"));
  EXPECT_TRUE(flow->step.empty());
  flow->OpenStep();
  RunFrames(10);
  EXPECT_TRUE(PageTrace().empty()) << "the game stays on the main page";
  EXPECT_FALSE(flow->stepRoutine.running());
}

TEST_F(GameFlowTest, TheMainSceneStartsFromItsAssets) {
  // Replaces the consultation room with a StepPage so that its showing is traced; the scene itself
  // comes from the game's assets instead of BuildMainScene.
  WriteStepPage("ConsultationRoomPage", 0);
  rt.SetSceneSource(engine::MakeSceneSource(engine::Resources::roots()));
  ASSERT_TRUE(rt.LoadScene("GameScene"));
  RunFrames(5);
  ASSERT_TRUE(rt.FindObject("LoadMain")) << "LoadDll instantiated the loader";
  UIMgr* ui = UIMgr::Instance();
  EXPECT_EQ(ui->layerCanvasDic.size(), 4u);
  EXPECT_EQ(ui->pageDic[UIInfo::MainPage]->obj.get(), rt.FindObject("MainPage"));
  EXPECT_EQ(GameMgr::Instance()->step.size(), 5u);
  EXPECT_EQ(game::HospitalDataMgr::Instance()->hospitalPatientDic.size(), 2u);

  // The placeholder main page starts a visit in the chosen hospital.
  game::Msg::Send("EnterHospitalAnimal");
  game::Msg::Send("EnterHospitalFinkoFamily");  // a second choice is ignored
  EXPECT_EQ(game::HospitalDataMgr::Instance()->currentConsultationRoomName, "AnimalRoom");
  ASSERT_TRUE(RunUntil([] { return Count("show:ConsultationRoomPage") == 1; }, 120));
  EXPECT_EQ(ui->currentPage, UIInfo::ConsultationRoomPage);
  EXPECT_EQ(rt.FindObject("ConsultationRoomPage")->parent(), rt.FindObject("Page"));
}

// A built-in catalogue with one group on the device and one that must be fetched.
class DownloadGroupTest : public PagesTest {
 protected:
  // The base SetUp has to run first because it sets temp, from which the content and cache paths
  // are made.
  void SetUp() override {
    PagesTest::SetUp();
    const std::filesystem::path content = temp / "content";
    // roomA is a folder group whose one file is really written here, so it counts as present;
    // roomB.pack is named in the catalogue but not written, so it would have to be fetched.
    std::filesystem::create_directories(content / "roomA");
    ASSERT_TRUE(engine::WriteFileAtomic((content / "roomA" / "note.txt").string(), "hello"));
    ASSERT_TRUE(engine::WriteFileAtomic((content / "catalog.json").string(), R"({
      "format": 1,
      "groups": [
        {"name": "roomA", "file": "roomA", "folder": true, "assets": ["note.txt"]},
        {"name": "roomB", "file": "roomB.pack", "size": 100,
         "sha256": "0000000000000000000000000000000000000000000000000000000000000000", "assets": ["b.txt"]}
      ]
    })"));
    store = std::make_unique<engine::ContentStore>(
        engine::ContentStoreSettings{.builtInFolder = content.string(), .cacheFolder = (temp / "cache").string()});
    game::AssetLoader::SetStore(store.get());
  }
  void TearDown() override {
    // AssetLoader was given a raw pointer in SetUp, so it is cleared before the store it points to
    // is freed.
    game::AssetLoader::SetStore(nullptr);
    store.reset();
    PagesTest::TearDown();
  }
  // Runs DownloadGroup on a disposable host, as the consultation room does.
  void Download(const std::string& group) {
    auto* host = engine::SceneObject::Create("download")->Add<game::RoutineHost>();
    host->DestroyWhenComplete(GameMgr::Instance()->DownloadGroup(
                                  group, [this](float p) { progress.push_back(p); }, [this] { ++completions; }),
                              false);
    RunFrames(5);
  }

  std::unique_ptr<engine::ContentStore> store;
  std::vector<float> progress;
  // Both records run on across Download calls within a test, so the final 0 in the failure test
  // covers both groups.
  int completions = 0;
};

TEST_F(DownloadGroupTest, AGroupAlreadyOnTheDeviceCompletesAtOnceWithoutProgress) {
  Download("roomA");
  EXPECT_TRUE(engine::Log::Contains("All assets are already downloaded"));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(progress.empty());
  EXPECT_FALSE(rt.FindObject("download")) << "the host went with its routine";
}

TEST_F(DownloadGroupTest, AFailedDownloadIsLoggedAndNeverCompletes) {
  Download("roomB");  // must be fetched, and there is no content server
  EXPECT_TRUE(engine::Log::Contains("Download failed: "));
  EXPECT_FALSE(engine::Log::Contains("Download completed"));
  EXPECT_EQ(completions, 0);

  engine::Log::Clear();
  Download("roomC");  // unknown to the catalogue
  EXPECT_TRUE(engine::Log::Contains("Download failed: no content named \"roomC\""));
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace pages_test
