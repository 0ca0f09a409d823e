#pragma once
// AdsMgr: the one place the game asks for ads. Pages ask for an ad style
// (load or show a banner, preload or show an interstitial) and hide the banner
// while a patient is treated; sequences that show an interstitial wait until
// `isCloseInterstitialAd` is true.
//
// This build carries no ads SDK, so no ad is ever ready: a preload fails at
// once and a show reports the interstitial as closed at once, which is exactly
// how the game behaves on a device where no ad could be loaded. Every waiting
// sequence therefore goes on in the next frame.
#include "game/app/singleton.h"

namespace game {

enum class AdsStyle { None = 0, Banner = 1, Reward = 2, Interstitial = 3, AppOpen = 4 };

class AdsMgr : public Singleton<AdsMgr> {
 public:
  // The last style asked for (by SetAdsStyle or ShowAdsStyle).
  AdsStyle adsStyle = AdsStyle::None;
  // True when no interstitial is on screen any more: closed, failed to show,
  // or none was loaded. Sequences that showed one poll it and set it back.
  bool isCloseInterstitialAd = false;

  // Remembers `style`, then loads what it names. Interstitial: a preload,
  // which without an ad source fails and leaves `isCloseInterstitialAd` true.
  void SetAdsStyle(AdsStyle style);
  // Remembers `style`, then shows what it names. Interstitial: with none
  // loaded, `isCloseInterstitialAd` becomes true at once.
  void ShowAdsStyle(AdsStyle style);
  // Hides the banner (when one is shown) and raises "HideAdBg" in every case.
  void HideBannerAd();
  // Whether a banner is on screen; never, without an ad source.
  bool IsCurrShowBanner() const;

  // Interstitial shows asked for since start (tests and diagnostics).
  int interstitialShowRequests = 0;

 private:
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
};

}  // namespace game
