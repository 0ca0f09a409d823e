/*
 * Counts home-button clicks and decides when one of them shows an interstitial. AddClickCount
 * raises the shared counter in GameData, ShowAd compares it with the trigger value, and
 * ShowInterstitialAd waits for the ad to close before it resets the counter.
 */
#include "game/ui/game_data_ads.h"

#include "game/ads/ads_mgr.h"
#include "game/base/game_data.h"
#include "game/ui/ui_mgr.h"

namespace game {
namespace {

std::function<int()>& Reader() {
  // Created on first use, so a reader can be installed at any point of start-up.
  static std::function<int()> reader;
  return reader;
}

}  // namespace

int GameDataAds::ReturnTriggerAdCount() { return Reader() ? Reader()() : kDefaultReturnTriggerAdCount; }

void GameDataAds::SetReturnTriggerAdCountReader(std::function<int()> reader) { Reader() = std::move(reader); }

engine::Routine GameDataAds::AddClickCount(bool isShow) {
  co_await engine::NextFrame{};
  GameData* data = GameData::Instance();
  if (!data) co_return;
  data->isSetCurClickHomeBtnCount = false;
  ++data->curClickHomeBtnCount;
  co_await ShowAd(isShow);
}

engine::Routine GameDataAds::ShowAd(bool isShow) {
  GameData* data = GameData::Instance();
  if (!data) co_return;
  // With a trigger of 3, a third click with isShow false only counts; the next one with isShow
  // true finds 4 and shows the ad.
  if (isShow && data->curClickHomeBtnCount >= ReturnTriggerAdCount()) co_await ShowInterstitialAd();
}

engine::Routine GameDataAds::ShowInterstitialAd() {
  co_await engine::NextFrame{};
  UIMgr* ui = UIMgr::Instance();
  AdsMgr* ads = AdsMgr::Instance();
  if (!ui || !ads) co_return;
  co_await ui->OpenLoadingRoutine(LoadingType::Curtain);
  ads->ShowAdsStyle(AdsStyle::Interstitial);
  co_await engine::Until([ads] { return ads->isCloseInterstitialAd; });
  // Uses up the close signal; left true, it would end the next ad's wait at once.
  ads->isCloseInterstitialAd = false;
  if (GameData* data = GameData::Instance()) {
    data->curClickHomeBtnCount = 0;
    data->isSetCurClickHomeBtnCount = true;
  }
  ui->CloseAdLoading();
  if (ui->currentPage == UIInfo::CinemaPanel) ads->HideBannerAd();
}

}  // namespace game
