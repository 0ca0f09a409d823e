#pragma once
// AdsMgr: the one place the game talks to the ad network (engine/ads). Pages
// ask it for an ad style — load or show the banner, preload or show an
// interstitial — and hide the banner while a patient is treated; sequences
// that show an interstitial wait until `isCloseInterstitialAd` is true, which
// happens when the ad closes, fails to show, or at once when none is ready.
//
//   ads->SetAdsStyle(AdsStyle::Interstitial);   // preload
//   ads->ShowAdsStyle(AdsStyle::Interstitial);  // show (or report "closed" at once)
//   co_await engine::Until([ads] { return ads->isCloseInterstitialAd; });
//
// Every request is marked as directed at children: the request configuration
// is set before the first request of any kind, whether or not Init ran.
//
// Without an ad network (engine::AdNetwork::Current() is null) every load
// fails at once, as on a device with no connection, and the game goes on
// without ads.
//
// Bus: raises "HideAdBg" (HideBannerAd) and "RewardSuccess" (a rewarded ad's
// reward).
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/base/app_away.h"
#include "game/base/singleton.h"

namespace engine {
class AdNetwork;
class BannerView;
class InterstitialAd;
class RewardedAd;
class AppOpenAd;
class NativeAd;
class NativeAdLoader;
struct AdError;
}  // namespace engine

namespace game {

enum class AdsStyle { None = 0, Banner = 1, Reward = 2, Interstitial = 3, AppOpen = 4 };

// The ad units of one environment and platform.
struct AdUnitIds {
  std::string appOpen;
  std::string banner;
  std::string interstitial;
  std::string rewarded;
  std::string native;
};

class AdsMgr : public Singleton<AdsMgr> {
 public:
  // How long a loaded app-open ad may be shown.
  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};

  // The production and test units of a platform (desktop builds use Android's).
  static const AdUnitIds& ProductionUnits(engine::Platform platform);
  static const AdUnitIds& TestUnits(engine::Platform platform);

  // --- App-open ad ----------------------------------------------------------
  // Load time of the current app-open ad + APPOPEN_TIMEOUT.
  std::chrono::system_clock::time_point appOpenExpireTime{};
  bool IsAppOpenAdLoading = false;
  // An app-open ad is on screen.
  bool IsShowingAd = false;
  bool isRequestOpenAd = false;

  // --- The current ad of each kind (null: none) -----------------------------
  std::shared_ptr<engine::NativeAd> nativeAd;
  // The last native load (its answer comes only while it is held); held
  // here, not by its own listeners, so a game that ends mid-load lets it go.
  std::shared_ptr<engine::NativeAdLoader> nativeLoader;
  std::shared_ptr<engine::AppOpenAd> appOpenAd;
  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::InterstitialAd> interstitialAd;
  std::shared_ptr<engine::RewardedAd> rewardedAd;
  std::shared_ptr<engine::RewardedAd> rewardedInterstitialAd;

  // Consecutive interstitial load failures; reset only by a successful load.
  int _interstitialReqFailCount = 0;
  // The last style asked for (by SetAdsStyle or ShowAdsStyle).
  AdsStyle adsStyle = AdsStyle::None;
  // True when no interstitial is on screen any more: closed, failed to show,
  // or none was loaded. Sequences that showed one poll it and set it back.
  bool isCloseInterstitialAd = false;
  // A native ad arrived and is not on screen yet.
  bool nativeAdLoaded = false;

  // Where the cinema panel shows the native ad (GetRawImageAndText).
  engine::Ref<engine::RawImage> nativeRawImg;
  engine::Ref<engine::Text> nativeHeadlineText;
  engine::Ref<engine::Text> nativeBodyText;
  engine::Ref<engine::Text> nativeAdCtaText;
  engine::Ref<engine::SceneObject> nativeAdCtaObj;

  // Interstitial shows asked for since start (tests and diagnostics).
  int interstitialShowRequests = 0;

  // Once, after the intro video: child-directed requests, the network's
  // initialisation, and a native ad once it has initialised.
  void Init();

  // Remembers `style`, then: Banner requests the banner, Reward loads a
  // rewarded ad, Interstitial preloads an interstitial, AppOpen shows the
  // app-open ad when one is available.
  void SetAdsStyle(AdsStyle style);
  // Remembers `style`, then shows a rewarded ad (Reward) or an interstitial
  // (Interstitial); other styles show nothing.
  void ShowAdsStyle(AdsStyle style);
  // True while the last style asked for is Banner (the page manager then
  // keeps drags clear of the banner).
  bool IsCurrShowBanner() const;
  // Hides the banner (when there is one) and raises "HideAdBg" in every case.
  void HideBannerAd();
  void ShowBannerAd();
  // Destroys the banner and forgets it; the next request makes a new one.
  void DestroyBannerAd();
  // True when the remote configuration's "ad_environment" is "test".
  bool IsTest() const;
  // The units in use: test units when IsTest(), except that the app-open ad
  // always uses the Android production unit.
  std::string BannerUnitId() const;
  std::string InterstitialUnitId() const;
  std::string RewardedUnitId() const;
  std::string NativeUnitId() const;
  std::string AppOpenUnitId() const;

  // The cinema panel's native-ad elements: icon, headline, body, call to
  // action text, and the call-to-action object.
  void GetRawImageAndText(engine::Ref<engine::RawImage> rawImage, engine::Ref<engine::Text> text1,
                          engine::Ref<engine::Text> text2, engine::Ref<engine::Text> text3,
                          engine::Ref<engine::SceneObject> obj);

  void RequestBannerAd();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void RequestNativeAd();

  // Rewarded ads; the reward raises "RewardSuccess". No page asks for them.
  void RequestAndLoadRewardedAd();
  void ShowRewardedAd();
  void DestroyRewardedAd();
  void RequestAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void DestroyRewardedInterstitialAd();

  // App-open ads. Nothing in the game loads one.
  void RequestAndLoadAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void ShowAppOpenAd();
  // The application came back to the foreground: shows the app-open ad if any.
  void OnAppStateChanged(bool foreground);
  // The runtime's pause and focus notifications: coming back from either
  // (minimised, or another window in front) is the foreground change above.
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;

  // Writes the ad network's state to the log (the ads inspector).
  void AdsSetting();

  void OnFrame(float dt) override;

 private:
  const AdUnitIds& Units() const;
  // Sets the request configuration's child-directed tag (before every request).
  void MarkChildDirected();
  void InterstitialLoaded(std::shared_ptr<engine::InterstitialAd> ad);
  void InterstitialLoadFailed(const engine::AdError& error);
  void ResumeAfterInterstitial();
  void ShowNativeAd();

  // Counts interstitial loads; only the answer to the latest one counts.
  uint64_t interstitialGeneration_ = 0;
  AppAway away_;
};

}  // namespace game
