#pragma once
// UIMgr: opens and closes pages by page id on the four layer canvases of the
// main scene ("Page", "SubPage", "Pop", "Pop2"). A page is instantiated from
// its asset (key = its uiName) on first use and remembered; closing destroys
// it when the page table says isRecover, else hides it. The manager also
// owns the loading page that plays the screen transitions, the global
// double-tap lock of the buttons, the banner rectangle that drags must keep
// clear of, and the page changes of the home buttons.
//
// Bus: handles "AddBannerRect" (engine::Ref<engine::SceneObject>: the banner
// backdrop, whose UI rectangle is the banner area), registered at Init.
#include <functional>
#include <map>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "game/base/singleton.h"
#include "game/ui/ui_define.h"

namespace game {

class LoadingPage;

class UIMgr : public Singleton<UIMgr> {
 public:
  // Seconds the double-tap lock holds after a button acted.
  static constexpr float kLockSeconds = 0.5f;

  // Pages loaded and not destroyed (shown or hidden).
  std::map<UIInfo, std::shared_ptr<UIInfoValue>> pageDic;
  // The layer canvases found at Init.
  std::map<UIDepth, engine::Ref<engine::SceneObject>> layerCanvasDic;
  // The transition page, once loaded.
  engine::Ref<LoadingPage> loadingPage;
  engine::Ref<engine::SceneObject> loadingObj;
  // The last page of layer Page that was opened (MainPage at start), and the
  // value it had before the last OpenUI. Only OpenUI changes them.
  UIInfo currentPage = UIInfo::MainPage;
  UIInfo lastPage = UIInfo::None;
  // Loading while a page operation runs; serialises the home buttons only.
  LoadUIState loadState = LoadUIState::Free;
  // The banner backdrop announced by "AddBannerRect"; its rectangle is the banner.
  engine::Ref<engine::SceneObject> adBannerRect;
  // The pointer's screen y at the end of the previous frame.
  float lastY = 0;
  // Remaining seconds of the double-tap lock.
  float lockTime = 0;
  // The page being opened.
  UIInfo uIInfoPri = UIInfo::None;
  std::shared_ptr<UIInfoValue> uiInfoValuePri;
  // The treatment room may start: set by the interstitial sequence after the
  // patient video, cleared by the treatment room.
  bool isInit = false;

  // Registers the main page (the scene object "MainPage"), finds the layer
  // canvases and registers "AddBannerRect". A missing layer canvas is logged
  // and stops the set-up there.
  void Init();

  // Opens a page, or shows it again when it is loaded; ends once it is shown.
  // An id without a record logs "Dev Error: Missing Type" and opens nothing.
  engine::Routine OpenUI(UIInfo page);
  // Destroys (isRecover) or hides a loaded page; the loading page hides its
  // transition instead. Pages that are not loaded are left alone.
  void CloseUI(UIInfo page);
  // Closes the transition after an ad (the loading page's Hide(true)).
  void CloseAdLoading();

  // Starts the transition `kind`, hosted on this manager; `then` runs once the
  // screen is covered.
  void OpenLoading(LoadingType kind, std::function<void()> then);
  // Starts the transition `kind` and ends when it has covered the screen
  // (InfusionBag, Curtain) or as soon as it has started (Tooth, BrushTeeth).
  engine::Routine OpenLoadingRoutine(LoadingType kind);

  // The page change of a home button. Ignored while another one runs.
  void CustomOpenUI(UIInfo page);
  // What going home to the main page does to the hospital above the pages
  // (it forgets its room and patient): the hospital data installs it when it
  // is linked (a static initialiser may call this); without it the home
  // button only changes pages.
  static bool SetLeaveHospital(void (*leave)());

  // The treatment room's object when it is loaded, else nullptr.
  engine::SceneObject* GetCurPage() const;
  bool CurPageIsTreatmentRoomPage() const;

  // The double-tap lock shared by every button.
  bool IsLock() const { return lockTime > 0; }
  void SetLockTime() { lockTime = kLockSeconds; }

  // The rectangle drags must stay in: "AdRect" while a banner shows, else
  // "FullRect"; nullptr when that object does not exist. The drag area
  // (DragArea) answers with it.
  engine::UiRect* GetDragRect() const;
  // "AddBannerRect" handler: remembers the banner backdrop.
  void AddBannerRect(engine::Ref<engine::SceneObject> banner);
  // Whether a dragged rectangle runs into the banner: its bottom is below the
  // banner's top, and the pointer is at or below the banner's top or not
  // moving up. False while no banner was announced.
  bool IsAdBlock(const engine::UiRect& rect) const;

  // Kept for the page assets that call them; they do nothing.
  void SetCanvasType(engine::UiRect& rect, CanvasType kind) {}
  void ForceFitter(engine::UiRect& rect, bool active) {}

  void OnFrame(float dt) override;
  void OnLateFrame(float dt) override;

 private:
  bool eventsRegistered_ = false;
  engine::Routine LoadPage(std::shared_ptr<UIInfoValue> value);
  engine::Routine LoadingRoutine(LoadingType kind, std::function<void()> then);
  engine::Routine OpenMainPageThenCloseLast();
  engine::Routine OpenThenClose(UIInfo open, UIInfo close);
  void CloseLoading(bool isAd);
};

}  // namespace game
