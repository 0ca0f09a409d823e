/*
 * Opens, closes and covers pages through routines hosted on the manager. OpenUI looks up the table
 * record, then shows the loaded instance or has LoadPage create it, hang it under its layer canvas
 * and enter it in pageDic; CloseUI undoes this by releasing or hiding. Transitions take their own
 * path, which loads the loading page without touching the page history. Init must have found the
 * canvases before a page is loaded. The rest serves input: the button lock, the drag rectangle and
 * the banner test.
 */
#include "game/ui/ui_mgr.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/ads_mgr.h"
#include "game/base/asset_loader.h"
#include "game/base/drag_area.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/base/tool_util.h"
#include "game/ui/game_mgr.h"
#include "game/ui/loading_page.h"

namespace game {
namespace {

// Drags everywhere ask the page manager for their area.
[[maybe_unused]] const bool kDragAreaInstalled = DragArea::SetSource([]() -> engine::UiRect* {
  // The manager is looked up when a drag asks, because this is installed during static
  // initialisation, before a manager need exist.
  UIMgr* ui = UIMgr::Instance();
  return ui ? ui->GetDragRect() : nullptr;
});

using LeaveHospitalFn = void (*)();
LeaveHospitalFn& LeaveHospital() {
  // A static inside a function is ready on first call, so SetLeaveHospital works from another
  // file's static initialiser whatever the order.
  static LeaveHospitalFn leave = nullptr;
  return leave;
}

}  // namespace

void UIMgr::Init() {
  currentPage = UIInfo::MainPage;
  engine::Runtime* rt = engine::Runtime::Current();

  // The main page belongs to the scene, so it gets a record of its own, separate from the table's.
  // OpenUI finds it in pageDic and shows the scene object instead of loading an asset.
  auto main = std::make_shared<UIInfoValue>();
  main->uiInfo = UIInfo::MainPage;
  main->uiName = "MainPage";
  main->path = "MainPage";
  main->uiDepth = UIDepth::Page;
  main->isRecover = false;
  main->canvasType = CanvasType::Middle;
  main->obj = rt ? rt->FindObject("MainPage", true) : nullptr;
  pageDic[UIInfo::MainPage] = main;

  for (UIDepth depth : {UIDepth::Page, UIDepth::SubPage, UIDepth::Pop, UIDepth::Pop2}) {
    const std::string name = UIDepthName(depth);
    engine::SceneObject* canvas = rt ? rt->FindObject(name, true) : nullptr;
    if (!canvas) {
      engine::Log::Error("UIMgr.Init: the main scene has no layer canvas \"" + name + "\"");
      return;
    }
    // Assignment replaces the canvas of an earlier run, which matters when the main scene is
    // reloaded.
    layerCanvasDic[*UIDepthFromName(canvas->name())] = canvas;
  }
  if (!eventsRegistered_) {  // once, though a reload of the main scene runs Init again
    eventsRegistered_ = true;
    Msg::Add("AddBannerRect", this, &UIMgr::AddBannerRect);
  }
}

engine::Routine UIMgr::OpenUI(UIInfo page) {
  loadState = LoadUIState::Loading;
  uIInfoPri = page;
  std::shared_ptr<UIInfoValue> value = UIDefine::GetUIInfoValue(page);
  uiInfoValuePri = value;
  if (!value) {
    engine::Log::Error("Dev Error: Missing Type");
    loadState = LoadUIState::Free;
    co_return;
  }
  // Recorded before currentPage changes. Opening MainPage from TreatmentRoomPage gives lastPage
  // TreatmentRoomPage and currentPage MainPage; opening a SubPage from there leaves currentPage
  // alone and makes both equal.
  lastPage = currentPage;
  if (value->uiDepth == UIDepth::Page) currentPage = page;

  auto it = pageDic.find(page);
  if (it != pageDic.end() && !it->second->obj) {
    // The instance went away without a close (its scene was unloaded): load
    // it again rather than keep a page that can never be shown.
    pageDic.erase(it);
    it = pageDic.end();
  }
  if (it == pageDic.end())
    co_await LoadPage(value);
  else
    it->second->obj->SetActive(true);

  // The caller resumes a frame later, so a page it closes next goes only after the new one has
  // been active.
  co_await engine::NextFrame{};
  loadState = LoadUIState::Free;
}

engine::Routine UIMgr::LoadPage(std::shared_ptr<UIInfoValue> value) {
  std::shared_ptr<InstantiateOperation> op = AssetLoader::InstantiateAsync(value->uiName);
  co_await engine::WaitOperation(op);
  engine::SceneObject* instance = op->object();
  // A failed load leaves pageDic untouched, so the next OpenUI tries again.
  if (!instance) co_return;

  // A fresh treatment room stays hidden until the interstitial after the
  // patient video has closed; that sequence shows it.
  if (value->uiInfo == UIInfo::TreatmentRoomPage) instance->SetActive(false);
  if (value->uiInfo == UIInfo::LoadingPage) {
    loadingObj = instance;
    loadingPage = instance->Get<LoadingPage>();
  }

  auto canvas = layerCanvasDic.find(value->uiDepth);
  if (canvas == layerCanvasDic.end() || !canvas->second) {
    engine::Log::Error("要打开的UI 父节点设置错误");
    // Nobody could close a page that was never registered: it would stay
    // on the screen for good. It goes back at once instead.
    if (loadingObj.get() == instance) {
      loadingObj = nullptr;
      loadingPage = nullptr;
    }
    AssetLoader::ReleaseInstance(instance);
    co_return;
  }
  instance->SetParent(canvas->second.get(), false);
  ToolUtil::SetLocalAndPivotToFullScreen(instance->rect());
  value->obj = instance;
  // emplace does not overwrite, but a leftover entry made here holds this same shared table record
  // and already sees the new `obj`.
  pageDic.emplace(value->uiInfo, value);
}

// Ends with loadState Free, whatever it was before the call.
void UIMgr::CloseUI(UIInfo page) {
  loadState = LoadUIState::Loading;
  auto it = pageDic.find(page);
  if (it != pageDic.end()) {
    std::shared_ptr<UIInfoValue> value = it->second;
    if (value->isRecover) {
      AssetLoader::ReleaseInstance(value->obj.get());
      // The table keeps this record after the erase, so its reference is cleared here; the next
      // OpenUI finds no entry and loads a new instance.
      value->obj.reset();
      pageDic.erase(it);
    } else if (page == UIInfo::LoadingPage) {
      // Hide only starts the uncovering, so loadState is Free again while the transition may still
      // be on screen.
      if (LoadingPage* lp = loadingPage.get()) lp->Hide(false);
    } else if (engine::SceneObject* o = value->obj.get()) {
      o->SetActive(false);
    }
  }
  loadState = LoadUIState::Free;
}

void UIMgr::CloseAdLoading() {
  loadState = LoadUIState::Loading;
  if (pageDic.count(UIInfo::LoadingPage))
    if (LoadingPage* lp = loadingPage.get()) lp->Hide(true);
  loadState = LoadUIState::Free;
}

void UIMgr::OpenLoading(LoadingType kind, std::function<void()> then) {
  StartRoutine(LoadingRoutine(kind, std::move(then)));
}

engine::Routine UIMgr::OpenLoadingRoutine(LoadingType kind) { return LoadingRoutine(kind, nullptr); }

engine::Routine UIMgr::LoadingRoutine(LoadingType kind, std::function<void()> then) {
  // A transition already on screen ends here: deactivating the page stops
  // its animation routines, and the new kind starts from scratch.
  if (engine::SceneObject* o = loadingObj.get()) o->SetActive(false);
  // Calls LoadPage directly rather than OpenUI, so currentPage, lastPage and loadState stay as
  // they are during a transition.
  if (!loadingObj) co_await LoadPage(UIDefine::GetUIInfoValue(UIInfo::LoadingPage));
  LoadingPage* page = loadingPage.get();
  if (!page) {
    engine::Log::Error("UIMgr: the loading page could not be loaded; transition " + std::to_string(int(kind)) +
                       " skipped");
    // The action usually carries the page change, so it runs even when there is no transition to
    // cover it.
    if (then) then();
    co_return;
  }
  if (then)
    page->ShowLoadingType(kind, std::move(then));
  else
    co_await page->ShowLoadingType(kind);
}

void UIMgr::CustomOpenUI(UIInfo page) {
  // This method never sets the state back itself; OpenUI, CloseUI and CloseAdLoading set it to
  // Free when they end.
  if (loadState == LoadUIState::Loading) return;
  loadState = LoadUIState::Loading;
  switch (page) {
    case UIInfo::MainPage:
      if (LeaveHospital()) LeaveHospital()();
      StartRoutine(OpenMainPageThenCloseLast());
      break;
    case UIInfo::CinemaPanel:
      StartRoutine(OpenThenClose(UIInfo::CinemaPanel, UIInfo::VideoPanel));
      break;
    case UIInfo::ConsultationRoomPage: {
      GameData* gameData = GameData::Instance();
      if (gameData && gameData->isSetCurClickHomeBtnCount) {
        if (GameMgr* flow = GameMgr::Instance()) flow->OpenStep();
      } else {
        // Without the flag the next step waits until the curtain covers the screen; with it the
        // step runs at once. The flow manager is looked up again when the action runs.
        OpenLoading(LoadingType::Curtain, [] {
          if (GameMgr* flow = GameMgr::Instance()) flow->OpenStep();
        });
      }
      break;
    }
    default:
      break;
  }
}

bool UIMgr::SetLeaveHospital(void (*leave)()) {
  LeaveHospital() = leave;
  // The result lets a namespace-scope constant make this call as its initialiser.
  return true;
}

engine::Routine UIMgr::OpenMainPageThenCloseLast() {
  co_await OpenUI(UIInfo::MainPage);
  // lastPage is read after OpenUI has set it: coming from the treatment room, this destroys that
  // room once the main page is showing.
  CloseUI(lastPage);
}

engine::Routine UIMgr::OpenThenClose(UIInfo open, UIInfo close) {
  co_await OpenUI(open);
  CloseUI(close);
}

// Looks at the treatment room alone, not at currentPage, and also returns a room that is loaded
// but still hidden.
engine::SceneObject* UIMgr::GetCurPage() const {
  auto it = pageDic.find(UIInfo::TreatmentRoomPage);
  return it == pageDic.end() ? nullptr : it->second->obj.get();
}

bool UIMgr::CurPageIsTreatmentRoomPage() const { return GetCurPage() != nullptr; }

engine::UiRect* UIMgr::GetDragRect() const {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return nullptr;
  AdsMgr* ads = AdsMgr::Instance();
  const char* name = ads && ads->IsCurrShowBanner() ? "AdRect" : "FullRect";
  engine::SceneObject* o = rt->FindObject(name);
  return o ? &o->rect() : nullptr;
}

void UIMgr::AddBannerRect(engine::Ref<engine::SceneObject> banner) { adBannerRect = banner; }

bool UIMgr::IsAdBlock(const engine::UiRect& rect) const {
  engine::SceneObject* banner = adBannerRect.get();
  engine::Runtime* rt = engine::Runtime::Current();
  if (!banner || !rt) return false;
  const float bannerTop = banner->rect().WorldCorners()[1].y;
  float bottom = 0;
  bool first = true;
  // Taking the lowest of the corners finds the bottom edge even of a rotated rectangle.
  for (const glm::vec3& c : rect.WorldCorners()) {
    bottom = first ? c.y : std::min(bottom, c.y);
    first = false;
  }
  const glm::vec2 screen = rt->pointer().position();
  const engine::Camera* camera = engine::Camera::Main();
  const float pointerHeight = camera ? camera->ScreenToWorld(screen).y : screen.y;
  // The banner is compared in world units, the movement in screen units. With a banner top of 100
  // and a bottom of 80, a pointer at world height 120 blocks while it rests or moves down, but not
  // while it rises from screen y 200 to 205.
  return bottom < bannerTop && (pointerHeight <= bannerTop || screen.y <= lastY);
}

void UIMgr::OnFrame(float dt) {
  // May end slightly below zero, which IsLock reads as unlocked: 0.5 with steps of 0.2 goes 0.3,
  // 0.1, -0.1.
  if (lockTime > 0) lockTime -= dt;
}

void UIMgr::OnLateFrame(float dt) {
  // Stored late in the frame, so until then IsAdBlock compares against the previous frame's
  // position.
  if (engine::Runtime* rt = engine::Runtime::Current()) lastY = rt->pointer().position().y;
}

}  // namespace game
