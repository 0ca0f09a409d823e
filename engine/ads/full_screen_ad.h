#pragma once
// Full-screen ads: interstitials, rewarded ads (and their interstitial
// variant) and app-open ads. Each is loaded with a request and, once loaded,
// shown once:
//
//   engine::InterstitialAd::Load(unit, {}, [this](auto ad, const engine::AdError* error) {
//     if (!ad) return Log(error->ToString());
//     ad->onClosed.AddListener([this] { ... });
//     interstitial = ad;
//   });
//   if (interstitial && interstitial->CanShowAd()) interstitial->Show();
//
// Showing covers the screen with the ad on a canvas of its own, above every
// page; it takes every touch. A countdown runs in real time (the game's time
// scale does not slow it); when it ends the close button shows, and tapping
// it closes the ad. Tapping the picture or its button opens the ad's link,
// past the network's parental gate.
//
// Events come from the network's frame: onOpened and onImpression (and
// onPaid) after Show, onClosed after the close button or when something else
// removed the overlay, onFailedToShow instead of all that when the ad can't
// show (not loaded, shown before, destroyed, another full-screen ad on screen).
// Destroy() removes a showing overlay at once and raises nothing more.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_inventory.h"
#include "engine/ads/ad_object.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {

class SceneObject;
class AdOverlayCtrl;

class FullScreenAd : public AdObject {
 public:
  UiEvent<> onOpened;
  UiEvent<> onClosed;
  UiEvent<const AdError&> onFailedToShow;
  UiEvent<> onImpression;
  UiEvent<> onClicked;
  UiEvent<const AdValue&> onPaid;

  // Loaded, not shown yet, not destroyed, and no other full-screen ad on screen.
  bool CanShowAd() const;
  bool showing() const { return state_ == State::Showing; }
  bool shown() const { return state_ == State::Showing || state_ == State::Closed; }
  void Destroy();

  const AdCreative& creative() const { return creative_; }
  // The overlay's root while showing, else nullptr.
  SceneObject* overlay() const;
  // Seconds until the close button shows (0 once it has, or when not showing).
  float closeCountdown() const;

 protected:
  FullScreenAd(AdFormat format, std::string unitId, AdCreative creative);
  // Starts showing, or raises onFailedToShow and returns false.
  bool BeginShow();
  // The countdown ended (rewarded ads grant their reward here).
  virtual void CountdownEnded() {}

  // Asks the current network for a creative and makes the ad with `make`;
  // `done` gets the ad or the error (at once when there is no network).
  using Factory = std::function<std::shared_ptr<FullScreenAd>(const AdCreative&)>;
  static void LoadWith(AdFormat format, const std::string& unitId, const AdRequest& request, Factory make,
                       std::function<void(std::shared_ptr<FullScreenAd>, const AdError*)> done);

 private:
  friend class AdOverlayCtrl;
  enum class State { Loaded, Showing, Closed, Destroyed };
  void BuildOverlay();
  void CloseFromButton();
  void OverlayGone();
  void PictureTapped();
  void RemoveOverlay();

  AdCreative creative_;
  State state_ = State::Loaded;
  Ref<SceneObject> overlay_;
};

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const AdError* error)>;
  // `done` gets the ad, or null and the error, from a later frame.
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);
  void Show();

  InterstitialAd(std::string unitId, AdCreative creative)
      : FullScreenAd(AdFormat::Interstitial, std::move(unitId), std::move(creative)) {}
};

class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);
  // The rewarded interstitial variant: the same ad, loaded for the interstitial's format rules.
  static void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done);
  // Shows the ad; `onReward` runs once the countdown has ended (the ad was watched).
  void Show(std::function<void(const AdReward&)> onReward);
  const AdReward& reward() const { return reward_; }

  RewardedAd(AdFormat format, std::string unitId, AdCreative creative, AdReward reward)
      : FullScreenAd(format, std::move(unitId), std::move(creative)), reward_(std::move(reward)) {}

 protected:
  void CountdownEnded() override;

 private:
  AdReward reward_;
  std::function<void(const AdReward&)> onReward_;
};

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
  static void Load(const std::string& unitId, const AdRequest& request, LoadCallback done);
  void Show();

  AppOpenAd(std::string unitId, AdCreative creative)
      : FullScreenAd(AdFormat::AppOpen, std::move(unitId), std::move(creative)) {}
};

// The component on a full-screen ad's overlay: runs the countdown and shows
// the close button when it ends.
class AdOverlayCtrl : public Named<AdOverlayCtrl> {
 public:
  float remaining = 0;
  Ref<SceneObject> countdown;
  Ref<SceneObject> closeButton;

  void OnFrame(float dt) override;
  void OnDestroyed() override;

 private:
  friend class FullScreenAd;
  std::weak_ptr<FullScreenAd> ad_;
  bool ended_ = false;
};

}  // namespace engine
