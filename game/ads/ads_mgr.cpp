/*
 * Loads, shows and retires the game's banner, interstitial, rewarded, native and app-open ads.
 * SetAdsStyle and ShowAdsStyle both record the style; the first mostly starts a load, the second
 * shows what has been loaded. Load answers arrive in callbacks that hold a Ref to the manager and
 * test it, since the manager may be gone by then. Shared state ties the steps together:
 * isCloseInterstitialAd tells a waiting caller that it may go on, nativeAdLoaded hands a native ad
 * to OnFrame, and the bus carries "HideAdBg" and "RewardSuccess" to listeners.
 */
#include "game/ads/ads_mgr.h"

#include "engine/ads/ad_network.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/full_screen_ad.h"
#include "engine/ads/native_ad.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/ads/ads_kit.h"
#include "game/ads/ads_parental_gate.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/util/date_time.h"

namespace game {
namespace {

using engine::Log;

// Our ad units: "<publisher>/<platform>/<kind>"; the test units begin with
// "test/" and are marked as test ads on screen.
const AdUnitIds kAndroidUnits{"kytheon-dentist/android/app-open", "kytheon-dentist/android/banner",
                              "kytheon-dentist/android/interstitial", "kytheon-dentist/android/rewarded",
                              "kytheon-dentist/android/native"};
const AdUnitIds kIosUnits{"kytheon-dentist/ios/app-open", "kytheon-dentist/ios/banner",
                          "kytheon-dentist/ios/interstitial", "kytheon-dentist/ios/rewarded",
                          "kytheon-dentist/ios/native"};
const AdUnitIds kAndroidTestUnits{"test/android/app-open", "test/android/banner", "test/android/interstitial",
                                  "test/android/rewarded", "test/android/native"};
const AdUnitIds kIosTestUnits{"test/ios/app-open", "test/ios/banner", "test/ios/interstitial", "test/ios/rewarded",
                              "test/ios/native"};

}  // namespace

const AdUnitIds& AdsMgr::ProductionUnits(engine::Platform platform) {
  // Every platform other than iOS, a desktop build included, gets the Android units.
  return platform == engine::Platform::IOS ? kIosUnits : kAndroidUnits;
}

const AdUnitIds& AdsMgr::TestUnits(engine::Platform platform) {
  return platform == engine::Platform::IOS ? kIosTestUnits : kAndroidTestUnits;
}

// Chosen afresh on each call, so a changed "ad_environment" takes effect with the next request; an
// ad already loaded keeps the unit it was loaded with.
const AdUnitIds& AdsMgr::Units() const {
  const engine::Platform p = engine::Application::platform();
  return IsTest() ? TestUnits(p) : ProductionUnits(p);
}

// Only the exact text "test" selects the test units. Any other value, empty or misspelt, selects
// production.
bool AdsMgr::IsTest() const { return AdsKit::GetString(AdsKit::kAdEnvironment) == "test"; }

std::string AdsMgr::BannerUnitId() const { return Units().banner; }
std::string AdsMgr::InterstitialUnitId() const { return Units().interstitial; }
std::string AdsMgr::RewardedUnitId() const { return Units().rewarded; }
std::string AdsMgr::NativeUnitId() const { return Units().native; }
std::string AdsMgr::AppOpenUnitId() const { return kAndroidUnits.appOpen; }

// Run before the network starts and again before each load, so that no request goes out without
// the child-directed tag. The present configuration is read first and one field changed, which
// keeps its other settings. Without a network it does nothing.
void AdsMgr::MarkChildDirected() {
  engine::AdNetwork* net = engine::AdNetwork::Current();
  if (!net) return;
  engine::RequestConfiguration config = net->requestConfiguration();
  config.tagForChildDirectedTreatment = engine::ChildDirectedTag::True;
  net->SetRequestConfiguration(config);
  AdsParentalGate::Install(*net);
}

void AdsMgr::Init() {
  // Comes before Initialize so that the tag is already set when the network starts.
  MarkChildDirected();
  engine::AdNetwork* net = engine::AdNetwork::Current();
  if (!net) {
    Log::Warning("AdsMgr: no ad network; the game runs without ads");
    return;
  }
  engine::Ref<AdsMgr> self(this);
  net->Initialize([self](const engine::AdInitStatus& status) {
    Log::Info("Ads initialised: " + status.description);
    // The native ad is the only kind requested at start; the others wait until they are asked for.
    if (AdsMgr* ads = self.get()) ads->RequestNativeAd();
  });
}

void AdsMgr::SetAdsStyle(AdsStyle style) {
  // Recorded before the work begins and whatever its outcome, so it tells what was last asked for,
  // not what is on screen.
  adsStyle = style;
  switch (style) {
    case AdsStyle::Banner:
      RequestBannerAd();
      break;
    case AdsStyle::Reward:
      RequestAndLoadRewardedAd();
      break;
    case AdsStyle::Interstitial:
      RequestAndLoadInterstitialAd();
      break;
    case AdsStyle::AppOpen:
      // Unlike the cases above, this one loads nothing: it shows an app-open ad that is ready, or
      // does nothing.
      ShowAppOpenAd();
      break;
    case AdsStyle::None:
      break;
  }
}

// Only Reward and Interstitial show anything here; another style is merely recorded.
void AdsMgr::ShowAdsStyle(AdsStyle style) {
  adsStyle = style;
  if (style == AdsStyle::Reward) ShowRewardedAd();
  if (style == AdsStyle::Interstitial) ShowInterstitialAd();
}

// Goes by the last style asked for. After a banner and then an interstitial request it gives
// false, even if the banner view still exists.
bool AdsMgr::IsCurrShowBanner() const { return adsStyle == AdsStyle::Banner; }

// --- Banner -------------------------------------------------------------------

void AdsMgr::RequestBannerAd() {
  if (bannerView) {
    // The same view comes back; the treatment room's band hears "HideAdBg".
    HideBannerAd();
    ShowBannerAd();
    return;
  }
  MarkChildDirected();
  engine::Runtime* rt = engine::Runtime::Current();
  // Without a runtime the width passed on is 0.
  const int width = rt ? rt->screenWidth() : 0;
  bannerView = engine::BannerView::Create(BannerUnitId(), engine::AdSize::CurrentOrientationAnchoredAdaptive(width),
                                          engine::AdPosition::Bottom);
  engine::BannerView& b = *bannerView;
  // The listeners are attached before LoadAd, so an answer that comes at once is still heard.
  b.onLoaded.AddListener([] { Log::Info("Ads: banner loaded"); });
  b.onLoadFailed.AddListener(
      [](const engine::AdError& e) { Log::Info("Ads: banner failed to load: " + e.ToString()); });
  b.onImpression.AddListener([] { Log::Info("Ads: banner impression"); });
  b.onClicked.AddListener([] { Log::Info("Ads: banner clicked"); });
  b.onOpened.AddListener([] { Log::Info("Ads: banner opened"); });
  b.onClosed.AddListener([] { Log::Info("Ads: banner closed"); });
  b.onPaid.AddListener(
      [](const engine::AdValue& v) { Log::Info("Ads: banner paid " + std::to_string(v.valueMicros)); });
  b.LoadAd({});
}

void AdsMgr::HideBannerAd() {
  if (bannerView) bannerView->Hide();
  // Sent even when there is no banner view, so a listening band goes off before any banner has
  // been requested too.
  Msg::Send("HideAdBg");
}

void AdsMgr::ShowBannerAd() {
  if (bannerView) bannerView->Show();
}

// Unlike hiding, this gives the view up: the next RequestBannerAd builds and loads a new one
// instead of showing the old one again.
void AdsMgr::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
}

// --- Interstitial ---------------------------------------------------------------

void AdsMgr::RequestAndLoadInterstitialAd() {
  // Lowered while a load is under way; a caller that waits on this flag goes on when it rises.
  isCloseInterstitialAd = false;
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  MarkChildDirected();
  // Numbers the requests so that a late answer can be told from the current one. If request 1 is
  // still loading when request 2 starts, the member is 2 and the answer carrying 1 is turned away.
  const uint64_t generation = ++interstitialGeneration_;
  engine::Ref<AdsMgr> self(this);
  engine::InterstitialAd::Load(
      InterstitialUnitId(), {},
      [self, generation](std::shared_ptr<engine::InterstitialAd> ad, const engine::AdError* e) {
        AdsMgr* ads = self.get();
        if (!ads || generation != ads->interstitialGeneration_) {
          // An outdated ad is destroyed here because nothing else will hold it. Keeping it would
          // replace the ad of the newer request.
          if (ad) ad->Destroy();
          return;
        }
        if (ad)
          ads->InterstitialLoaded(std::move(ad));
        else
          ads->InterstitialLoadFailed(*e);
      });
}

// Retries up to three times in a row. The count goes 0, 1, 2, 3 over the first three failures,
// each starting a new load; the fourth finds 3 and stops. It stays at 3 until a load succeeds, so
// later requests that fail are not retried.
void AdsMgr::InterstitialLoadFailed(const engine::AdError& error) {
  Log::Info("Ads: interstitial failed to load: " + error.ToString());
  // Raised first, then lowered again by the retry if there is one. It therefore stays up only once
  // the retries are used up.
  isCloseInterstitialAd = true;
  if (_interstitialReqFailCount <= 2) {
    // Counted before the retry, so that a load which fails within the call cannot repeat without
    // end.
    ++_interstitialReqFailCount;
    SetAdsStyle(AdsStyle::Interstitial);
  }
}

void AdsMgr::InterstitialLoaded(std::shared_ptr<engine::InterstitialAd> ad) {
  Log::Info("Ads: interstitial loaded");
  interstitialAd = std::move(ad);
  isCloseInterstitialAd = false;
  // A success gives the next run of failures its full three retries again.
  _interstitialReqFailCount = 0;
  // The listeners belong to the ad and may outlive the manager, so they hold a Ref and test it
  // instead of using "this".
  engine::Ref<AdsMgr> self(this);
  engine::InterstitialAd& a = *interstitialAd;
  a.onOpened.AddListener([self] {
    if (AdsMgr* ads = self.get()) ads->isCloseInterstitialAd = false;
  });
  a.onClosed.AddListener([self] {
    Log::Info("Ads: interstitial closed");
    if (AdsMgr* ads = self.get()) {
      // The flag rises when the player has closed the ad, which lets whoever waited for it
      // continue.
      ads->isCloseInterstitialAd = true;
      ads->ResumeAfterInterstitial();
    }
  });
  a.onFailedToShow.AddListener([self](const engine::AdError& e) {
    Log::Info("Ads: interstitial failed to show: " + e.ToString());
    AdsMgr* ads = self.get();
    if (!ads) return;
    // The sound came down when the show began; it comes back whatever happened.
    ads->ResumeAfterInterstitial();
    // Reload, but leave the flag up: the reload lowers it, and whoever waits
    // for this ad must see it up before the reload answers.
    ads->SetAdsStyle(AdsStyle::Interstitial);
    ads->isCloseInterstitialAd = true;
  });
  a.onImpression.AddListener([] { Log::Info("Ads: interstitial impression"); });
  a.onClicked.AddListener([] { Log::Info("Ads: interstitial clicked"); });
  a.onPaid.AddListener(
      [](const engine::AdValue& v) { Log::Info("Ads: interstitial paid " + std::to_string(v.valueMicros)); });
}

void AdsMgr::ShowInterstitialAd() {
  // Counts the requests to show, including those refused below for want of an ad.
  ++interstitialShowRequests;
  if (!interstitialAd || !interstitialAd->CanShowAd()) {
    // Nobody may wait for an ad that is not there.
    isCloseInterstitialAd = true;
    return;
  }
  // Lowered before Show, so that a caller which checks the flag right afterwards waits for the ad
  // to close.
  isCloseInterstitialAd = false;
  interstitialAd->Show();
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PauseBGM();
    audio->SetEffectVolume(0);
  }
}

// Undoes the silence of ShowInterstitialAd. Both the close and the failed show come through here,
// so either way the music returns and the effects go to volume 1.
void AdsMgr::ResumeAfterInterstitial() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->ResumeBGM();
    audio->SetEffectVolume(1);
  }
}

// --- Native ---------------------------------------------------------------------

void AdsMgr::RequestNativeAd() {
  if (nativeAd) {
    nativeAd->Destroy();
    nativeAd.reset();
  }
  // Lowered together with dropping the old ad, so OnFrame has nothing to show until the new one
  // arrives.
  nativeAdLoaded = false;
  MarkChildDirected();
  nativeLoader = engine::NativeAdLoader::Create(NativeUnitId());
  engine::Ref<AdsMgr> self(this);
  nativeLoader->onLoaded.AddListener([self](std::shared_ptr<engine::NativeAd> ad) {
    Log::Info("Ads: native ad loaded");
    if (AdsMgr* ads = self.get()) {
      // The ad is stored before the flag rises, because the flag promises OnFrame that there is an
      // ad to read.
      ads->nativeAd = std::move(ad);
      ads->nativeAdLoaded = true;
    }
  });
  // A failure only logs. The flag stays down, so the page's widgets keep what they had, and no
  // retry is started here.
  nativeLoader->onLoadFailed.AddListener(
      [](const engine::AdError& e) { Log::Info("Ads: native ad failed to load: " + e.ToString()); });
  nativeLoader->LoadAd({});
}

// Only stores the widgets; OnFrame fills them. The page may hand them over before or after the ad
// has loaded. Refs are kept because the page can go away while the ad is still loading.
void AdsMgr::GetRawImageAndText(engine::Ref<engine::RawImage> rawImage, engine::Ref<engine::Text> text1,
                                engine::Ref<engine::Text> text2, engine::Ref<engine::Text> text3,
                                engine::Ref<engine::SceneObject> obj) {
  nativeRawImg = rawImage;
  nativeHeadlineText = text1;
  nativeBodyText = text2;
  nativeAdCtaText = text3;
  nativeAdCtaObj = obj;
}

void AdsMgr::OnFrame(float) {
  // Waits for both halves, the icon widget and a loaded ad, in whichever order they come. The
  // check runs each frame, but an ad is shown once, since ShowNativeAd lowers the flag.
  if (nativeRawImg && nativeAdLoaded) ShowNativeAd();
}

void AdsMgr::ShowNativeAd() {
  // Lowered before anything can return, so one load fills the widgets once. Widgets handed over
  // later are filled by the next load.
  nativeAdLoaded = false;
  engine::NativeAd* ad = nativeAd.get();
  engine::RawImage* icon = nativeRawImg.get();
  // The icon is required, whereas each text below may be missing and is then skipped.
  if (!ad || !icon) return;
  icon->texture = ad->IconTexture();
  if (engine::Text* t = nativeHeadlineText.get()) t->SetText(ad->Headline());
  if (engine::Text* t = nativeBodyText.get()) t->SetText(ad->Body());
  if (engine::Text* t = nativeAdCtaText.get()) t->SetText(ad->CallToAction());
  // Gives the scene object behind a widget, or null when the widget is gone, so that a missing
  // text does not stop the other registrations.
  auto objectOf = [](const auto& ref) -> engine::SceneObject* {
    auto* c = ref.get();
    return c ? c->object() : nullptr;
  };
  // The network is told which objects display each part of the ad. A refused part is logged and
  // the rest still go ahead.
  if (!ad->RegisterIconImage(icon->object())) Log::Warning("Ads: the native ad's icon could not be registered");
  if (!ad->RegisterHeadlineText(objectOf(nativeHeadlineText)))
    Log::Warning("Ads: the native ad's headline could not be registered");
  if (!ad->RegisterBodyText(objectOf(nativeBodyText)))
    Log::Warning("Ads: the native ad's body could not be registered");
  if (!ad->RegisterCallToAction(nativeAdCtaObj.get()))
    Log::Warning("Ads: the native ad's call to action could not be registered");
}

// --- Rewarded -------------------------------------------------------------------

void AdsMgr::RequestAndLoadRewardedAd() {
  // The old ad goes before the new load starts, so until the answer comes ShowRewardedAd finds
  // nothing to show.
  DestroyRewardedAd();
  MarkChildDirected();
  engine::Ref<AdsMgr> self(this);
  engine::RewardedAd::Load(RewardedUnitId(), {},
                           [self](std::shared_ptr<engine::RewardedAd> ad, const engine::AdError* e) {
                             AdsMgr* ads = self.get();
                             if (!ad) {
                               Log::Info("Ads: rewarded ad failed to load: " + e->ToString());
                               return;
                             }
                             // Tested after the failure branch because logging an error needs no
                             // manager, while keeping the ad does.
                             if (!ads) return;
                             ads->rewardedAd = ad;
                             ad->onClosed.AddListener([] { Log::Info("Ads: rewarded ad closed"); });
                             ad->onFailedToShow.AddListener([self](const engine::AdError& error) {
                               // A rewarded ad that could not show is replaced by a fresh one.
                               Log::Info("Ads: rewarded ad failed to show: " + error.ToString());
                               if (AdsMgr* a = self.get()) a->RequestAndLoadRewardedAd();
                             });
                           });
}

void AdsMgr::ShowRewardedAd() {
  if (!rewardedAd || !rewardedAd->CanShowAd()) {
    Log::Info("Ads: no rewarded ad to show");
    return;
  }
  // The message goes out when the network grants the reward, not when the ad closes. The callback
  // captures nothing, so it works even if the manager has gone meanwhile.
  rewardedAd->Show([](const engine::AdReward& reward) {
    Log::Info("Ads: reward " + reward.type + " x" + std::to_string(reward.amount));
    Msg::Send("RewardSuccess");
  });
}

void AdsMgr::DestroyRewardedAd() {
  if (!rewardedAd) return;
  rewardedAd->Destroy();
  rewardedAd.reset();
}

void AdsMgr::RequestAndLoadRewardedInterstitialAd() {
  DestroyRewardedInterstitialAd();
  MarkChildDirected();
  engine::Ref<AdsMgr> self(this);
  engine::RewardedAd::LoadRewardedInterstitial(
      InterstitialUnitId(), {}, [self](std::shared_ptr<engine::RewardedAd> ad, const engine::AdError* e) {
        if (!ad) {
          Log::Info("Ads: rewarded interstitial failed to load: " + e->ToString());
          return;
        }
        // If the manager has gone, the ad is not kept.
        if (AdsMgr* ads = self.get()) ads->rewardedInterstitialAd = ad;
      });
}

void AdsMgr::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShowAd()) {
    Log::Info("Ads: no rewarded interstitial to show");
    return;
  }
  rewardedInterstitialAd->Show([](const engine::AdReward&) { Msg::Send("RewardSuccess"); });
}

void AdsMgr::DestroyRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) return;
  rewardedInterstitialAd->Destroy();
  rewardedInterstitialAd.reset();
}

// --- App open -------------------------------------------------------------------

void AdsMgr::RequestAndLoadAppOpenAd() {
  IsAppOpenAdLoading = true;
  isRequestOpenAd = true;
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  MarkChildDirected();
  engine::Ref<AdsMgr> self(this);
  engine::AppOpenAd::Load(AppOpenUnitId(), {}, [self](std::shared_ptr<engine::AppOpenAd> ad, const engine::AdError* e) {
    AdsMgr* ads = self.get();
    if (!ads) return;
    // Cleared on success and failure alike, before the two part. isRequestOpenAd stays set, as it
    // records that a request was made.
    ads->IsAppOpenAdLoading = false;
    if (!ad) {
      Log::Info("Ads: app-open ad failed to load: " + e->ToString());
      return;
    }
    // The lifetime runs from the arrival of the ad, not from the request, so a slow load does not
    // shorten it.
    ads->appOpenExpireTime = kytheon::util::ClockNow() + APPOPEN_TIMEOUT;
    ads->appOpenAd = ad;
    ad->onOpened.AddListener([self] {
      if (AdsMgr* a = self.get()) a->IsShowingAd = true;
    });
    ad->onClosed.AddListener([self] {
      if (AdsMgr* a = self.get()) a->IsShowingAd = false;
    });
    ad->onFailedToShow.AddListener([self](const engine::AdError& error) {
      Log::Info("Ads: app-open ad failed to show: " + error.ToString());
      // Cleared here as well as on close, so that a failed show cannot leave the manager believing
      // an ad is on screen.
      if (AdsMgr* a = self.get()) a->IsShowingAd = false;
    });
    ad->onImpression.AddListener([] { Log::Info("Ads: app-open impression"); });
    ad->onClicked.AddListener([] { Log::Info("Ads: app-open clicked"); });
    ad->onPaid.AddListener([](const engine::AdValue&) { Log::Info("Ads: app-open paid"); });
  });
}

// The ad must exist, be willing to show and not have expired. At the exact expiry time it already
// counts as expired.
bool AdsMgr::IsAppOpenAdAvailable() const {
  return appOpenAd && appOpenAd->CanShowAd() && kytheon::util::ClockNow() < appOpenExpireTime;
}

void AdsMgr::ShowAppOpenAd() {
  // Returns quietly when nothing is ready and starts no load, so coming back to the game is never
  // held up by an ad.
  if (!IsAppOpenAdAvailable()) return;
  appOpenAd->Show();
}

void AdsMgr::OnAppStateChanged(bool foreground) {
  if (foreground) ShowAppOpenAd();
}

void AdsMgr::OnAppPause(bool paused) {
  // Pause and focus report to the same away_ object, so the two signals are judged together. The
  // ad is offered only when this call returns true and away() is then false.
  if (away_.Paused(paused) && !away_.away()) OnAppStateChanged(true);
}

void AdsMgr::OnAppFocus(bool focused) {
  if (away_.Focused(focused) && !away_.away()) OnAppStateChanged(true);
}

// Changes no setting: it writes the network's description to the log, or "none" without a network.
void AdsMgr::AdsSetting() {
  engine::AdNetwork* net = engine::AdNetwork::Current();
  Log::Info(net ? net->Describe() : std::string("Ad network: none"));
}

}  // namespace game
