#include "game/ads/ads_mgr.h"

#include "engine/core/log.h"
#include "game/app/msg.h"

namespace game {

void AdsMgr::SetAdsStyle(AdsStyle style) {
  adsStyle = style;
  switch (style) {
    case AdsStyle::Interstitial:
      RequestAndLoadInterstitialAd();
      break;
    case AdsStyle::Banner:
    case AdsStyle::Reward:
    case AdsStyle::AppOpen:
      engine::Log::Debug("AdsMgr: no ad source, nothing to load");
      break;
    case AdsStyle::None:
      break;
  }
}

void AdsMgr::ShowAdsStyle(AdsStyle style) {
  adsStyle = style;
  if (style == AdsStyle::Interstitial) ShowInterstitialAd();
}

void AdsMgr::HideBannerAd() { Msg::Send("HideAdBg"); }

bool AdsMgr::IsCurrShowBanner() const { return false; }

void AdsMgr::RequestAndLoadInterstitialAd() {
  // A load starts with the flag down and raises it when it fails, so that
  // nobody ends up waiting for an ad that will never come.
  isCloseInterstitialAd = false;
  engine::Log::Debug("AdsMgr: no ad source, interstitial not loaded");
  isCloseInterstitialAd = true;
}

void AdsMgr::ShowInterstitialAd() {
  ++interstitialShowRequests;
  isCloseInterstitialAd = true;
}

}  // namespace game
