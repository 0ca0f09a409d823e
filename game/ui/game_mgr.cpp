#include "game/ui/game_mgr.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/ads/ads_mgr.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/ui/game_step.h"
#include "game/ui/ui_mgr.h"

namespace game {

engine::Routine GameMgr::Init() {
  index = 0;
  step.clear();
  // The manager outlives a reload of the main scene, which runs this again:
  // a second registration would start two ad sequences per video, and the
  // spare one would take the next ad's close from whoever waits for it.
  if (!eventsRegistered_) {
    eventsRegistered_ = true;
    Msg::Add("PlayPatientVideoPageShowInterstitialAd", this, &GameMgr::PlayPatientVideoPageShowInterstitialAd);
  }
  co_await LoadNpcData();
}

engine::Routine GameMgr::LoadNpcData() {
  auto op = AssetLoader::LoadAssetAsync<GameStep>("GameStep");
  co_await engine::WaitOperation(op);
  gameStepAsset_ = op;
  std::shared_ptr<GameStep> data = op->Result();
  if (!data) co_return;
  if (const std::vector<UIInfo>* list = data->GetGameStepList()) step.insert(step.end(), list->begin(), list->end());
}

void GameMgr::OpenStep() {
  index = 0;
  if (stepRoutine) StopRoutine(stepRoutine);
  stepRoutine = StartRoutine(StepCtrl());
}

engine::Routine GameMgr::StepCtrl() {
  uIInfoStep = UIInfo::None;
  for (size_t i = 0; i < step.size(); ++i) {
    const int wanted = int(i);
    co_await engine::Until([this, wanted] { return index == wanted; });
    uIInfoStep = step[i];
    UIMgr* ui = UIMgr::Instance();
    if (!ui) co_return;
    if (step[i] == UIInfo::EndingRoomPage)
      ui->OpenLoading(LoadingType::Tooth, [this] { Function(); });
    else
      co_await ui->OpenUI(step[i]);
    // The treatment room stays open under the ending room's transition; the
    // ending-room sequence closes it.
    if (i > 0 && step[i - 1] != UIInfo::TreatmentRoomPage) ui->CloseUI(step[i - 1]);
  }
}

void GameMgr::Function() { StartRoutine(EndingRoomRoutine()); }

engine::Routine GameMgr::EndingRoomRoutine() {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) co_return;
  co_await ui->OpenUI(uIInfoStep);
  ui->CloseUI(UIInfo::TreatmentRoomPage);
}

void GameMgr::PlayPatientVideoPageShowInterstitialAd() { StartRoutine(PlayPatientVideoPageShowInterstitialAdRout()); }

engine::Routine GameMgr::PlayPatientVideoPageShowInterstitialAdRout() {
  UIMgr* ui = UIMgr::Instance();
  AdsMgr* ads = AdsMgr::Instance();
  if (!ui || !ads) co_return;
  co_await ui->OpenLoadingRoutine(LoadingType::BrushTeeth);
  ui->CloseUI(UIInfo::PlayPatientVideoPage);
  // The step routine is opening the treatment room meanwhile; the page
  // manager keeps it hidden until this sequence shows it.
  co_await engine::Until([ui] { return ui->CurPageIsTreatmentRoomPage(); });
  ads->ShowAdsStyle(AdsStyle::Interstitial);
  co_await engine::Until([ads] { return ads->isCloseInterstitialAd; });
  ui->CloseAdLoading();
  if (engine::SceneObject* room = ui->GetCurPage()) room->SetActive(true);
  ui->isInit = true;
  ads->isCloseInterstitialAd = false;
  ads->SetAdsStyle(AdsStyle::Interstitial);
}

engine::Routine GameMgr::DownloadGroup(std::string groupName, std::function<void(float)> progressAction,
                                       std::function<void()> completionAction) {
  std::optional<uint64_t> size = AssetLoader::GetDownloadSize(groupName);
  if (size && *size == 0) {
    engine::Log::Info("All assets are already downloaded");
    if (completionAction) completionAction();
    co_return;
  }
  std::shared_ptr<DownloadOperation> download = AssetLoader::DownloadDependenciesAsync(groupName);
  while (true) {
    if (download->IsDone()) {
      if (download->succeeded()) {
        engine::Log::Info("Download completed");
        if (completionAction) completionAction();
      } else {
        engine::Log::Error("Download failed: " + download->error());
      }
      co_return;
    }
    if (progressAction) progressAction(download->Progress());
    co_await engine::NextFrame{};
  }
}

}  // namespace game
