/*
 * Runs a full-screen ad from load to close. LoadWith turns a creative into an ad of the right
 * kind, BeginShow claims the network's single full-screen slot and builds the overlay, and the
 * AdOverlayCtrl on that overlay counts down and then reveals the close button. The state goes from
 * Loaded to Showing to Closed, with Destroyed reachable from each of them. Each way of ending
 * changes the state before the overlay is removed, which keeps onClosed from being raised twice.
 */
#include "engine/ads/full_screen_ad.h"

#include <cmath>
#include <optional>

#include "engine/ads/ad_network.h"
#include "engine/ads/ad_views.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

using adview::AddImage;
using adview::AddText;
using adview::Place;
using adview::Rgb;

void FullScreenAd::LoadWith(AdFormat format, const std::string& unitId, const AdRequest& request, Factory make,
                            std::function<void(std::shared_ptr<FullScreenAd>, const AdError*)> done) {
  AdNetwork* net = AdNetwork::Current();
  if (!net) {
    const AdError error{AdErrorCode::NetworkError, "no ad network"};
    // The error is a local, so the pointer is valid only during this call; a callback that wants
    // to keep the error must copy it.
    done(nullptr, &error);
    return;
  }
  net->Load(format, unitId, request,
            [make = std::move(make), done = std::move(done)](const AdCreative* creative, const AdError& error) {
              if (!creative) {
                done(nullptr, &error);
                return;
              }
              // The callback gets either an ad and a null error, or a null ad and an error.
              done(make(*creative), nullptr);
            });
}

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, AdCreative creative)
    : AdObject(format, std::move(unitId)), creative_(std::move(creative)) {}

// Tests the same conditions as BeginShow without raising an event or logging.
bool FullScreenAd::CanShowAd() const {
  if (state_ != State::Loaded) return false;
  AdNetwork* net = network();
  return net && !net->showingFullScreenAd();
}

SceneObject* FullScreenAd::overlay() const { return state_ == State::Showing ? overlay_.get() : nullptr; }

float FullScreenAd::closeCountdown() const {
  SceneObject* o = overlay();
  AdOverlayCtrl* ctrl = o ? o->Get<AdOverlayCtrl>() : nullptr;
  return ctrl ? std::max(0.f, ctrl->remaining) : 0.f;
}

// Checks run from the ad's own state to the network's slot, and the first failure is the one
// reported. A refusal leaves the state alone, so an ad refused because another is on screen stays
// Loaded and can be shown later.
bool FullScreenAd::BeginShow() {
  std::optional<AdError> error;
  AdNetwork* net = network();
  if (state_ == State::Destroyed || !net)
    error = AdError{AdErrorCode::NotReady, "the ad was destroyed"};
  else if (state_ != State::Loaded)
    error = AdError{AdErrorCode::AlreadyShown, "a full-screen ad shows once"};
  else if (net->showingFullScreenAd())
    error = AdError{AdErrorCode::AnotherAdShowing, "another full-screen ad is on screen"};
  if (error) {
    Log::Warning(std::string("Ads: the ") + AdFormatName(format()) + " ad can't show: " + error->ToString());
    // The error is captured by value because the local one ends with this method.
    Raise([this, e = *error] { onFailedToShow.Invoke(e); });
    return false;
  }
  state_ = State::Showing;
  net->SetShowingFullScreenAd(std::static_pointer_cast<FullScreenAd>(shared_from_this()));
  BuildOverlay();
  // One raise holds all three events, so listeners get them in this order.
  Raise([this] {
    onOpened.Invoke();
    onImpression.Invoke();
    onPaid.Invoke(AdValue{});
  });
  return true;
}

void FullScreenAd::BuildOverlay() {
  AdNetwork* net = network();
  const float delay = net ? net->options().closeDelaySeconds : 0.f;
  SceneObject* root = adview::MakeCanvas("AdOverlay", kFullScreenAdSortingOrder, true);
  overlay_ = root;

  // The backdrop takes every touch, so nothing of the game below reacts.
  AddImage(adview::Fill(root, "Backdrop"), Rgb(0x1F3B57));

  // On the 1440-unit-high reference the picture reaches from 233 to 1347, clear of the headline
  // and button, which end at 146.
  SceneObject* picture = Place(root, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {1980, 1114});
  AddImage(picture, glm::vec4(1), creative_.image);
  std::weak_ptr<FullScreenAd> self = std::static_pointer_cast<FullScreenAd>(shared_from_this());
  auto tapped = [self] {
    if (auto ad = self.lock()) ad->PictureTapped();
  };
  picture->Add<AdClickArea>()->onClick = tapped;

  // Measured from the centre, the headline spans -1010 to 490 and the button 540 to 980, leaving a
  // gap of 50.
  SceneObject* headline = Place(root, "Headline", {0.5f, 0.f}, {0.5f, 0.f}, {-260, 36}, {1500, 110});
  AddText(headline, creative_.headline, 64, glm::vec4(1), true);

  SceneObject* cta = Place(root, "CallToAction", {0.5f, 0.f}, {0.5f, 0.f}, {760, 36}, {440, 110});
  AddImage(cta, Rgb(0xFFB31F));
  AddText(Place(cta, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 100}), creative_.callToAction, 52,
          Rgb(0x3A2A10), true);
  cta->Add<AdClickArea>()->onClick = tapped;

  const bool test = IsTestAdUnit(unitId());
  SceneObject* badge = Place(root, "Badge", {0.f, 1.f}, {0.f, 1.f}, {30, -30}, {test ? 260.f : 120.f, 70});
  AddImage(badge, Rgb(0xFFD54F));
  AddText(Place(badge, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {test ? 250.f : 110.f, 64}),
          test ? "Test ad" : "Ad", 44, Rgb(0x3A2A10), true);

  SceneObject* countdown = Place(root, "Countdown", {1.f, 1.f}, {1.f, 1.f}, {-30, -30}, {120, 120});
  AddImage(countdown, glm::vec4(1, 1, 1, 0.85f));
  // Rounded up, so a delay of 4.2 seconds starts at 5 and the label doesn't read 0 while time is
  // left.
  Text* count = AddText(Place(countdown, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110}),
                        std::to_string(int(std::ceil(delay))), 60, Rgb(0x1F3B57), true);
  (void)count;

  // Occupies the same corner and size as the countdown; the controller swaps them when time is up.
  SceneObject* close = Place(root, "CloseButton", {1.f, 1.f}, {1.f, 1.f}, {-30, -30}, {120, 120});
  AddImage(close, glm::vec4(1));
  AddText(Place(close, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110}), "X", 70, Rgb(0x1F3B57), true);
  close->Add<Button>()->onClick.AddListener([self] {
    if (auto ad = self.lock()) ad->CloseFromButton();
  });
  close->SetActive(false);

  AdOverlayCtrl* ctrl = root->Add<AdOverlayCtrl>();
  ctrl->remaining = delay;
  ctrl->countdown = countdown;
  ctrl->closeButton = close;
  ctrl->ad_ = self;
}

void FullScreenAd::PictureTapped() {
  // Taps count only while the ad is showing, not after it was closed or destroyed.
  if (state_ != State::Showing) return;
  Raise([this] { onClicked.Invoke(); });
  OpenLink(overlay_.get(), creative_.link, [](bool) {});
}

// Shared by every way of ending. It copes with an overlay that is already gone and then still
// frees the network's slot.
void FullScreenAd::RemoveOverlay() {
  SceneObject* o = overlay_.get();
  overlay_.reset();
  if (o) {
    // Its controller must not report the removal as a close of its own.
    if (AdOverlayCtrl* ctrl = o->Get<AdOverlayCtrl>()) ctrl->ad_.reset();
    o->Destroy();
  }
  if (AdNetwork* net = network())
    if (net->showingFullScreenAd().get() == this) net->SetShowingFullScreenAd({});
}

void FullScreenAd::CloseFromButton() {
  if (state_ != State::Showing) return;
  // Leaving Showing first also makes a second tap on the button do nothing.
  state_ = State::Closed;
  RemoveOverlay();
  Raise([this] { onClosed.Invoke(); });
}

void FullScreenAd::OverlayGone() {
  if (state_ != State::Showing) return;
  // Something else removed the overlay (a test tearing the scene down, a
  // tool): the ad is over all the same, and whoever waits for it must hear so.
  state_ = State::Closed;
  // The object is already on its way out, so the reference is dropped to keep RemoveOverlay from
  // destroying it again; that call then only frees the slot.
  overlay_.reset();
  RemoveOverlay();
  Raise([this] { onClosed.Invoke(); });
}

// Also works on an ad that was never shown, which can't be shown afterwards. Listeners get no
// onClosed, so a caller waiting for it must handle this case itself.
void FullScreenAd::Destroy() {
  if (state_ == State::Destroyed) return;
  state_ = State::Destroyed;
  destroyed_ = true;
  RemoveOverlay();
}

// The passed frame time is ignored in favour of the unscaled one, so a paused game can't hold up
// the close button. Without a runtime the time left doesn't shrink.
void AdOverlayCtrl::OnFrame(float) {
  if (ended_) return;
  Runtime* rt = Runtime::Current();
  remaining -= rt ? rt->time().unscaledDeltaTime : 0.f;
  if (remaining > 0) {
    if (SceneObject* c = countdown.get())
      if (SceneObject* label = c->FindPath("Label"))
        if (Text* t = label->Get<Text>()) t->SetText(std::to_string(int(std::ceil(remaining))));
    return;
  }
  remaining = 0;
  // Makes the end happen once, so CountdownEnded can't grant a second reward. With a delay of 0
  // this is reached on the first frame.
  ended_ = true;
  if (SceneObject* c = countdown.get()) c->SetActive(false);
  if (SceneObject* b = closeButton.get()) b->SetActive(true);
  if (auto ad = ad_.lock()) ad->CountdownEnded();
}

void AdOverlayCtrl::OnDestroyed() {
  // Does nothing after RemoveOverlay, which cleared the pointer; otherwise the ad learns here that
  // its overlay was taken away.
  if (auto ad = ad_.lock()) ad->OverlayGone();
}

// --- The kinds -----------------------------------------------------------------

void InterstitialAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback done) {
  LoadWith(
      AdFormat::Interstitial, unitId, request,
      [unitId](const AdCreative& c) { return std::make_shared<InterstitialAd>(unitId, c); },
      [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, const AdError* e) {
        // The cast holds because the factory above makes exactly this type; a null ad stays null.
        done(std::static_pointer_cast<InterstitialAd>(ad), e);
      });
}

// The result is dropped here, so a caller learns of a refusal through onFailedToShow.
void InterstitialAd::Show() { BeginShow(); }

namespace {
// Read when the ad is made, so each ad keeps the reward configured at that moment. Without a
// network the reward is empty, with amount 0.
AdReward RewardOfCurrentNetwork() {
  AdNetwork* net = AdNetwork::Current();
  return net ? net->options().reward : AdReward{};
}
}  // namespace

void RewardedAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback done) {
  LoadWith(
      AdFormat::Rewarded, unitId, request,
      [unitId](const AdCreative& c) {
        return std::make_shared<RewardedAd>(AdFormat::Rewarded, unitId, c, RewardOfCurrentNetwork());
      },
      [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, const AdError* e) {
        done(std::static_pointer_cast<RewardedAd>(ad), e);
      });
}

void RewardedAd::LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback done) {
  LoadWith(
      AdFormat::RewardedInterstitial, unitId, request,
      [unitId](const AdCreative& c) {
        // Differs from Load only in the format, which decides what is requested and how the ad is
        // named in the log.
        return std::make_shared<RewardedAd>(AdFormat::RewardedInterstitial, unitId, c, RewardOfCurrentNetwork());
      },
      [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, const AdError* e) {
        done(std::static_pointer_cast<RewardedAd>(ad), e);
      });
}

void RewardedAd::Show(std::function<void(const AdReward&)> onReward) {
  onReward_ = std::move(onReward);
  if (!BeginShow()) onReward_ = nullptr;
}

void RewardedAd::CountdownEnded() {
  // The callback is taken out before it is raised, so it can run only once. An overlay removed
  // before the countdown ends never gets here and grants nothing.
  auto grant = std::move(onReward_);
  onReward_ = nullptr;
  // Callback and reward are captured by value, so the grant doesn't depend on the ad's members.
  if (grant) Raise([grant, reward = reward_] { grant(reward); });
}

void AppOpenAd::Load(const std::string& unitId, const AdRequest& request, LoadCallback done) {
  LoadWith(
      AdFormat::AppOpen, unitId, request,
      [unitId](const AdCreative& c) { return std::make_shared<AppOpenAd>(unitId, c); },
      [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, const AdError* e) {
        done(std::static_pointer_cast<AppOpenAd>(ad), e);
      });
}

void AppOpenAd::Show() { BeginShow(); }

}  // namespace engine
