/*
 * Turns the home screen's bus messages into hospital visits, the cinema panel, the more-apps page
 * and the settings popup. The three entry handlers share isSelect: the first to run sets it and
 * Enable clears it. The more-apps and settings requests both wait for an answer through AskGate.
 * Passing the gate for the settings raises GameData's isOpenPop, which holds RefrashAd back while
 * it is set.
 */
#include "game/hospital/main_page.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/asset_loader.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/hospital_kit.h"
#include "game/services/parental_gate.h"
#include "game/sound/audio_manager.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"

// isSelect and settingPopup are not listed, as they are set only while the page runs.
ENGINE_COMPONENT(game::MainPage) {
  using game::MainPage;
  type.Base<game::UIBase>()
      .Field("downbObj", &MainPage::downbObj)
      .Field("adObj", &MainPage::adObj)
      .Field("moreAppTransform", &MainPage::moreAppTransform)
      .Field("moveClips", &MainPage::moveClips)
      .Field("parentalGate", &MainPage::parentalGate)
      .Field("settingPopupKey", &MainPage::settingPopupKey)
      .Field("settingPopupLayer", &MainPage::settingPopupLayer);
}

namespace game {

void MainPage::OnStart() {
  RegisterEventFun();
  Init();
}

void MainPage::Init() {
  // A child playing must never see the screen dim or lock.
  engine::Application::SetKeepScreenOn(true);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->SetAdsStyle(AdsStyle::Interstitial);
}

void MainPage::RegisterEventFun() {
  Msg::Add("EnterHospitalFinkoFamily", this, &MainPage::EnterHospitalFinkoFamily);
  Msg::Add("EnterHospitalAnimal", this, &MainPage::EnterHospitalAnimal);
  Msg::Add("EnterHospitalVideo", this, &MainPage::EnterHospitalVideo);
  Msg::Add("MoveMoreApps", this, &MainPage::MoveMoreApps);
  Msg::Add("OpenSettingPopup", this, &MainPage::OpenSettingPopup);
  // The strings are the bus keys, so a sender has to use this exact spelling.
  Msg::Add("RefrashAd", this, &MainPage::RefrashAd);
}

void MainPage::Enable() {
  // The engine reports no safe area apart from the screen itself (desktop
  // windows and headless runs have no notch), so the button sits at the edge.
  if (engine::SceneObject* moreApps = moreAppTransform.get()) moreApps->rect().SetAnchoredPosition({kMoreAppsEdgeX, 0});
  // Starting a hospital visit leaves isSelect set, so without this reset no entry button would
  // react once the child is back home.
  isSelect = false;
  RefrashAd();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(audio->GetBgmClip("main bgm"));
}

void MainPage::RefrashAd() {
  GameData* data = GameData::Instance();
  // Keeps the strip and banner hidden behind an open popup. A missing GameData counts as no popup.
  if (data && data->isOpenPop) return;
  if (engine::SceneObject* down = downbObj.get()) down->SetActive(false);
  if (engine::SceneObject* ad = adObj.get()) ad->SetActive(true);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->SetAdsStyle(AdsStyle::Banner);
}

// The flag is taken before anything else, so a second tap on this or another entry button returns
// without logging an event or starting a transition.
void MainPage::EnterHospitalFinkoFamily() {
  if (isSelect) return;
  isSelect = true;
  HospitalKit::LogPlainEvent("select_finko");
  EnterHospital(HospitalDataMgr::kFinkoFamilyRoom);
}

void MainPage::EnterHospitalAnimal() {
  if (isSelect) return;
  isSelect = true;
  HospitalKit::LogPlainEvent("select_animal");
  EnterHospital(HospitalDataMgr::kAnimalRoom);
}

void MainPage::EnterHospitalVideo() {
  if (isSelect) return;
  isSelect = true;
  HospitalKit::LogPlainEvent("enter_video");
  StartRoutine(OpenCinema());
}

engine::Routine MainPage::OpenCinema() {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) co_return;
  co_await ui->OpenUI(UIInfo::CinemaPanel);
  // Hiding the home screen with no video room in its place would leave the
  // child in front of an empty screen, so the page stays when it failed.
  if (ui->pageDic.count(UIInfo::CinemaPanel))
    ui->CloseUI(UIInfo::MainPage);
  else
    isSelect = false;
}

// Function takes no room argument, so the choice must be in the manager before the transition runs
// its action.
void MainPage::EnterHospital(const std::string& roomName) {
  if (HospitalDataMgr* data = HospitalDataMgr::Instance()) data->currentConsultationRoomName = roomName;
  // The action runs later, when the page may be gone; the Ref then gives null and the action does
  // nothing.
  engine::Ref<MainPage> self(this);
  if (UIMgr* ui = UIMgr::Instance())
    ui->OpenLoading(LoadingType::BrushTeeth, [self] {
      if (MainPage* page = self.get()) page->Function();
    });
}

void MainPage::Function() {
  if (GameMgr* flow = GameMgr::Instance()) flow->OpenStep();
}

// The answer comes through `then` in both cases. Without a gate it is called at once, before
// AskGate returns; otherwise the gate takes it over.
void MainPage::AskGate(std::function<void(bool)> then) {
  ParentalGate* gate = parentalGate.get();
  if (!gate) {
    engine::Log::Error("MainPage: no parental gate; the grown-ups' pages stay closed");
    then(false);
    return;
  }
  gate->Show(std::move(then));
}

void MainPage::MoveMoreApps() {
  // The more-apps page leaves the game for a store: only past the gate.
  AskGate([](bool passed) {
    if (passed) HospitalKit::MoveToMoreApps();
  });
}

void MainPage::OpenSettingPopup() {
  engine::Ref<MainPage> self(this);
  AskGate([self](bool passed) {
    if (MainPage* page = self.get()) page->OnSettingGate(passed);
  });
}

void MainPage::OnSettingGate(bool passed) {
  if (!passed) {
    RefrashAd();
    return;
  }
  if (engine::SceneObject* ad = adObj.get()) ad->SetActive(false);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  // Raised before the popup starts to load, so a "RefrashAd" message that arrives during the load
  // can't bring the strip and banner back.
  if (GameData* data = GameData::Instance()) data->isOpenPop = true;
  HospitalKit::LogPlainEvent("OpenSettingUI");
  StartRoutine(OpenSettingPopupRoutine());
}

engine::Routine MainPage::OpenSettingPopupRoutine() {
  // The popup goes under the canvas of the layer named by settingPopupLayer. An unknown name, a
  // layer without a canvas or a missing UIMgr leaves this null, and the page's own object is used
  // instead.
  engine::SceneObject* parent = nullptr;
  if (UIMgr* ui = UIMgr::Instance())
    if (auto depth = UIDepthFromName(settingPopupLayer))
      if (auto it = ui->layerCanvasDic.find(*depth); it != ui->layerCanvasDic.end()) parent = it->second.get();
  if (!parent) parent = object();
  auto op = AssetLoader::InstantiateAsync(settingPopupKey, parent);
  co_await engine::WaitOperation(op);
  engine::SceneObject* popup = op->object();
  if (!popup) {
    // Nothing opened: the page must not stay without its ad strip.
    if (GameData* data = GameData::Instance()) data->isOpenPop = false;
    // Works only after isOpenPop is lowered, since RefrashAd returns early while it is set.
    RefrashAd();
    co_return;
  }
  // Anchors on the parent's corners with zero offsets stretch the popup over the whole parent.
  popup->rect().SetAnchors({0, 0}, {1, 1});
  popup->rect().SetOffsetMin({0, 0});
  popup->rect().SetOffsetMax({0, 0});
  popup->SetAsLastSibling();
  settingPopup = popup;
}

void MainPage::PlayMoveClip(size_t index) {
  // The clip list may be short or hold empty entries: with a single clip, the move-right sound
  // (index 1) is silently skipped.
  if (index >= moveClips.size() || !moveClips[index]) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(moveClips[index].shared(), false);
}

void MainPage::PlayMoveLeftAudio() { PlayMoveClip(0); }
void MainPage::PlayMoveRightAudio() { PlayMoveClip(1); }

}  // namespace game
