// The page manager: loading pages by key onto their layer canvases, hiding or
// destroying them at close, the page bookkeeping, the home buttons' page
// changes, the double-tap lock and the banner area.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "game/ads/ads_mgr.h"
#include "game/base/drag_area.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_adaptor.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/pages/pages_fixture.h"

using game::UIInfo;
using game::UIMgr;

namespace pages_test {
namespace {

// Works on a hand-built main scene with UIMgr::Init already run, but without the set-up of GameMgr
// and HospitalDataMgr that BootGame does, so a test that needs steps or room names sets them
// itself.
class PageManagerTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    BuildMainScene();
    // Fetched after the base SetUp, which resets the globals, and initialised after the scene
    // exists, because Init looks up the layer canvases and MainPage there.
    ui = UIMgr::Instance();
    ui->Init();
  }
  // Opens a page as a routine on the manager and steps until it has ended.
  void Open(UIInfo page) {
    engine::RoutineHandle h = ui->StartRoutine(ui->OpenUI(page));
    ASSERT_TRUE(RunUntil([&] { return !h.running(); }, 30));
  }
  engine::SceneObject* Instance(UIInfo page) {
    // Looks up with find, since operator[] would add an empty entry and spoil later pageDic.count
    // checks.
    auto it = ui->pageDic.find(page);
    return it == ui->pageDic.end() ? nullptr : it->second->obj.get();
  }

  UIMgr* ui = nullptr;
};

TEST_F(PageManagerTest, InitFindsTheLayerCanvasesAndRegistersTheMainPage) {
  EXPECT_EQ(ui->currentPage, UIInfo::MainPage);
  ASSERT_EQ(ui->layerCanvasDic.size(), 4u);
  EXPECT_EQ(ui->layerCanvasDic[game::UIDepth::Pop2]->name(), "Pop2");
  ASSERT_TRUE(ui->pageDic.count(UIInfo::MainPage));
  EXPECT_EQ(Instance(UIInfo::MainPage), rt.FindObject("MainPage"));
  EXPECT_FALSE(ui->pageDic[UIInfo::MainPage]->isRecover);
  EXPECT_EQ(game::Msg::Count("AddBannerRect"), 1u);
}

TEST_F(PageManagerTest, AMissingLayerCanvasStopsInit) {
  rt.FindObject("Pop")->SetName("Popup");
  // SetUp has already run Init once. Its listeners and canvases are cleared so that the counts
  // below show what the second run alone did.
  game::Msg::Cleanup();
  ui->layerCanvasDic.clear();
  ui->Init();
  EXPECT_TRUE(engine::Log::Contains("no layer canvas \"Pop\""));
  // Page and SubPage were entered before the search failed at Pop; Pop2 exists but was not
  // reached.
  EXPECT_EQ(ui->layerCanvasDic.size(), 2u);
  EXPECT_EQ(game::Msg::Count("AddBannerRect"), 0u) << "the set-up stopped before the bus";
}

TEST_F(PageManagerTest, APageIsLoadedOntoItsLayerOnceAndShownAgainAfterwards) {
  WriteStepPage("ConsultationRoomPage", 0);
  Open(UIInfo::ConsultationRoomPage);
  engine::SceneObject* room = Instance(UIInfo::ConsultationRoomPage);
  ASSERT_TRUE(room);
  EXPECT_EQ(room->parent(), rt.FindObject("Page"));
  EXPECT_EQ(room->rect().anchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(room->rect().anchorMax(), glm::vec2(1, 1));
  EXPECT_EQ(ui->loadState, game::LoadUIState::Free);

  ui->CloseUI(UIInfo::ConsultationRoomPage);
  EXPECT_FALSE(room->activeSelf()) << "isRecover false: closing hides";
  Open(UIInfo::ConsultationRoomPage);
  EXPECT_EQ(Instance(UIInfo::ConsultationRoomPage), room);
  EXPECT_TRUE(room->activeSelf());
  Open(UIInfo::ConsultationRoomPage);
  // Two entries for three openings: the first load and the return after the close. The third finds
  // the object active, so StepPage::Enable does not run again.
  EXPECT_EQ(TraceOf("show:ConsultationRoomPage").size(), 2u) << "an open page is only re-activated";
}

TEST_F(PageManagerTest, ClosingARecoveredPageDestroysItAndTheNextOpeningLoadsAFreshOne) {
  WriteStepPage("EndingRoomPage", 0);
  Open(UIInfo::EndingRoomPage);
  engine::Ref<engine::SceneObject> first = Instance(UIInfo::EndingRoomPage);
  ASSERT_TRUE(first);
  ui->CloseUI(UIInfo::EndingRoomPage);
  // The entry goes at once while the object lasts until the end of the frame, so a new opening
  // cannot pick up the dying page.
  EXPECT_FALSE(ui->pageDic.count(UIInfo::EndingRoomPage));
  Frame();
  EXPECT_FALSE(first) << "destroyed at the end of the frame";
  EXPECT_EQ(TraceOf("destroy:EndingRoomPage").size(), 1u);

  Open(UIInfo::EndingRoomPage);
  ASSERT_TRUE(Instance(UIInfo::EndingRoomPage));
  EXPECT_NE(Instance(UIInfo::EndingRoomPage), first.get());
  ui->CloseUI(UIInfo::ConsultationRoomPage);  // not loaded: nothing happens
  EXPECT_EQ(ui->loadState, game::LoadUIState::Free);
}

// An opening copies currentPage into lastPage, but currentPage itself changes just for a page on
// the Page layer. Starting from MainPage, the consultation room gives last MainPage and current
// room; the cut-to page on Pop2 then gives last room and current room.
TEST_F(PageManagerTest, OnlyPagesOfThePageLayerBecomeTheCurrentPage) {
  WriteStepPage("ConsultationRoomPage", 0);
  WriteStepPage("ConsultationBookCutToPage", 0);
  Open(UIInfo::ConsultationRoomPage);
  EXPECT_EQ(ui->currentPage, UIInfo::ConsultationRoomPage);
  EXPECT_EQ(ui->lastPage, UIInfo::MainPage);
  Open(UIInfo::ConsultationBookCutToPage);
  EXPECT_EQ(Instance(UIInfo::ConsultationBookCutToPage)->parent(), rt.FindObject("Pop2"));
  EXPECT_EQ(ui->currentPage, UIInfo::ConsultationRoomPage);
  EXPECT_EQ(ui->lastPage, UIInfo::ConsultationRoomPage);
  ui->CloseUI(UIInfo::ConsultationRoomPage);
  EXPECT_EQ(ui->currentPage, UIInfo::ConsultationRoomPage) << "closing never changes them";
}

TEST_F(PageManagerTest, PagesThatCannotBeOpenedLeaveNothingRegistered) {
  // Makes currentPage differ from lastPage, which is still None. An OpenUI that noted the last
  // page before checking the type would then be caught below.
  ui->currentPage = UIInfo::ConsultationRoomPage;
  Open(static_cast<UIInfo>(42));
  EXPECT_TRUE(engine::Log::Contains("Dev Error: Missing Type"));
  EXPECT_EQ(ui->loadState, game::LoadUIState::Free);
  EXPECT_EQ(ui->lastPage, UIInfo::None) << "nothing else was touched";

  WriteStepPage("iphoneOpen", 0);  // layer OpenPage has no canvas
  Open(UIInfo::iphoneOpen);
  EXPECT_TRUE(engine::Log::Contains("要打开的UI 父节点设置错误"));
  EXPECT_FALSE(ui->pageDic.count(UIInfo::iphoneOpen));
  Open(UIInfo::iphoneOpen);
  EXPECT_EQ(TraceOf("show:iphoneOpen").size(), 2u) << "every opening loads another instance";
  rt.Step(0.02f);
  EXPECT_EQ(rt.FindObject("iphoneOpen"), nullptr) << "an unplaced page does not stay on the screen";

  // A page whose asset cannot be made (it names a type nothing registers).
  WriteAsset("pages/CinemaPanel",
             R"({"prefab": 1, "root": {"name": "CinemaPanel", "components": [{"type": "NoSuchPart"}]}})");
  Open(UIInfo::CinemaPanel);
  EXPECT_FALSE(ui->pageDic.count(UIInfo::CinemaPanel));
  EXPECT_TRUE(engine::Log::Contains("Couldn't instantiate \"CinemaPanel\""));
  // A failed load must give the busy state back too, or later calls of CustomOpenUI would be
  // ignored.
  EXPECT_EQ(ui->loadState, game::LoadUIState::Free);
}

TEST_F(PageManagerTest, AFreshTreatmentRoomStartsHidden) {
  WriteStepPage("TreatmentRoomPage", 0);
  EXPECT_FALSE(ui->CurPageIsTreatmentRoomPage());
  // MainPage is current and registered, yet the answer is null, so a null here does not mean that
  // no page is open.
  EXPECT_EQ(ui->GetCurPage(), nullptr);
  Open(UIInfo::TreatmentRoomPage);
  ASSERT_TRUE(ui->CurPageIsTreatmentRoomPage());
  EXPECT_FALSE(ui->GetCurPage()->activeSelf());
}

TEST_F(PageManagerTest, TheDoubleTapLockHoldsForHalfASecond) {
  EXPECT_FALSE(ui->IsLock());
  ui->SetLockTime();
  // 0.45 s is still inside the lock; 0.45 + 0.07 = 0.52 s is past the half second.
  RunSeconds(0.45);
  EXPECT_TRUE(ui->IsLock());
  RunSeconds(0.07);
  EXPECT_FALSE(ui->IsLock());
}

TEST_F(PageManagerTest, TheDragAreaIsTheFullRectWithoutABanner) {
  EXPECT_EQ(ui->GetDragRect(), &rt.FindObject("FullRect")->rect());
  rt.FindObject("FullRect")->Destroy();
  // The object is removed at the end of the frame; after that the manager has to answer null
  // rather than the old rectangle's address.
  Frame();
  EXPECT_EQ(ui->GetDragRect(), nullptr);
}

// World units are screen pixels here (no camera): the banner spans y 0..200.
// The treatment kit asks for its drag area below the pages; the answer is the
// page manager's, banner or not.
TEST_F(PageManagerTest, TheKitsDragAreaIsThePageManagersAdRectWhileABannerShows) {
  game::AdsMgr* ads = game::AdsMgr::Instance();
  ads->adsStyle = game::AdsStyle::Banner;
  EXPECT_EQ(game::DragArea::Get(), &rt.FindObject("AdRect")->rect());
  ads->adsStyle = game::AdsStyle::Interstitial;
  EXPECT_EQ(game::DragArea::Get(), &rt.FindObject("FullRect")->rect());
}

TEST_F(PageManagerTest, IsAdBlockWhenADraggedRectRunsIntoTheBannerUnlessThePointerRisesAboveIt) {
  engine::SceneObject* banner = engine::SceneObject::Create("Banner");
  // With the pivot at the bottom edge and a position of 0, the height of 200 reaches from y 0 to
  // 200.
  banner->rect().SetPivot({0.5f, 0});
  banner->rect().SetSizeDelta({1920, 200});
  engine::SceneObject* tool = engine::SceneObject::Create("Tool");
  tool->rect().SetSizeDelta({100, 100});
  // The pointer at `to` in this frame, having been at `from` in the previous one.
  auto pointer = [&](float from, float to) {
    rt.pointer().Move({500, to});
    Frame();
    // Set after Frame so that a value stored during the frame cannot replace the wanted previous
    // position.
    ui->lastY = from;
  };

  tool->rect().SetAnchoredPosition({500, 150});
  // The same heights as the first case below, which is blocked; the missing banner is the one
  // difference.
  pointer(300, 180);
  EXPECT_FALSE(ui->IsAdBlock(tool->rect())) << "no banner announced";

  game::Msg::Send("AddBannerRect", engine::Ref<engine::SceneObject>(banner));
  struct Case {
    float toolCentre, pointerFrom, pointerTo;
    bool blocked;
  };
  // The tool is 100 high, so its bottom is 50 below its centre: 100, 350, 180, 180 and 100 against
  // a banner top of 200. The third and fourth rows share a tool position and differ in the
  // pointer's direction.
  const Case cases[] = {
      {150, 300, 180, true},   // bottom inside the banner, pointer moving down into it
      {400, 300, 180, false},  // the rectangle is clear of the banner
      {230, 240, 260, false},  // pointer above the banner and moving up
      {230, 260, 240, true},   // pointer above the banner but moving down
      {150, 120, 150, true},   // pointer inside the banner, even moving up
  };
  for (const Case& c : cases) {
    tool->rect().SetAnchoredPosition({500, c.toolCentre});
    pointer(c.pointerFrom, c.pointerTo);
    EXPECT_EQ(ui->IsAdBlock(tool->rect()), c.blocked)
        << "tool at " << c.toolCentre << ", pointer " << c.pointerFrom << " -> " << c.pointerTo;
  }
}

TEST_F(PageManagerTest, TheHomeButtonsPageChangeIgnoresASecondCallWhileOneRuns) {
  WriteStepPage("ConsultationRoomPage", 0);
  // GameMgr::Init has not run here, so the visit gets a one-page step list by hand.
  game::GameMgr::Instance()->step = {UIInfo::ConsultationRoomPage};
  // Going to the main page clears this name at once, so a name that survives shows that the calls
  // were refused.
  game::HospitalDataMgr::Instance()->currentConsultationRoomName = "AnimalRoom";
  ui->CustomOpenUI(UIInfo::ConsultationRoomPage);  // curtain, then the visit
  EXPECT_EQ(ui->loadState, game::LoadUIState::Loading);
  ui->CustomOpenUI(UIInfo::MainPage);
  Frame();
  ui->CustomOpenUI(UIInfo::MainPage);
  EXPECT_EQ(game::HospitalDataMgr::Instance()->currentConsultationRoomName, "AnimalRoom")
      << "the calls towards the main page were ignored";
  ASSERT_TRUE(RunUntil([&] { return ui->pageDic.count(UIInfo::ConsultationRoomPage) > 0; }, 300));
  EXPECT_EQ(ui->currentPage, UIInfo::ConsultationRoomPage) << "the second call was ignored";
  RunFrames(2);
  EXPECT_EQ(ui->loadState, game::LoadUIState::Free) << "the visit's OpenUI ended the busy state";
}

TEST_F(PageManagerTest, HomeToTheMainPageLeavesTheRoomAndClosesThePageItCameFrom) {
  WriteStepPage("TreatmentRoomPage", 0);
  Open(UIInfo::TreatmentRoomPage);
  auto* data = game::HospitalDataMgr::Instance();
  data->currentConsultationRoomName = "AnimalRoom";
  data->currentPatientName = "hippo";
  rt.FindObject("MainPage")->SetActive(false);

  ui->CustomOpenUI(UIInfo::MainPage);
  EXPECT_EQ(data->currentConsultationRoomName, "");
  EXPECT_EQ(data->currentPatientName, "");
  ASSERT_TRUE(RunUntil([&] { return ui->loadState == game::LoadUIState::Free; }, 30));
  EXPECT_TRUE(rt.FindObject("MainPage")->activeSelf());
  EXPECT_EQ(ui->currentPage, UIInfo::MainPage);
  EXPECT_FALSE(ui->CurPageIsTreatmentRoomPage()) << "the treatment room was closed (and destroyed)";
}

TEST_F(PageManagerTest, AspectRatioTests) {
  struct Case {
    int w, h;
    bool ipad, iphone, iphoneX;
    game::CanvasType canvas;
  };
  // 2560x1600 and 1920x1200 have the same ratio of 1.6 but differ in the ipad column, so the ratio
  // alone does not decide that answer. Among the wide screens, 2160/1080 = 2.0 counts as iphoneX
  // while 2000/1080 = 1.852 does not. In these rows the Width canvas goes together with ipad.
  const Case cases[] = {
      {2048, 1536, true, false, false, game::CanvasType::Width},
      {2560, 1600, true, false, false, game::CanvasType::Width},
      {1920, 1200, false, false, false, game::CanvasType::Height},
      {2400, 1080, false, false, true, game::CanvasType::Height},
      {1920, 1080, false, true, false, game::CanvasType::Height},
      {2160, 1080, false, false, true, game::CanvasType::Height},
      {2000, 1080, false, true, false, game::CanvasType::Height},   // 1.852: within 0.1 of 16:9 (1.7778)
      {1800, 1080, false, false, false, game::CanvasType::Height},  // 1.667: neither
  };
  for (const Case& c : cases) {
    rt.SetScreenSize(c.w, c.h);
    EXPECT_EQ(game::UIAdaptor::IsIpadScale(), c.ipad) << c.w << "x" << c.h;
    EXPECT_EQ(game::UIAdaptor::IsIphoneScale(), c.iphone) << c.w << "x" << c.h;
    EXPECT_EQ(game::UIAdaptor::IsIphoneXScale(), c.iphoneX) << c.w << "x" << c.h;
    EXPECT_EQ(game::UIDefine::GetCanvasType(), c.canvas) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace pages_test
