/*
 * Shows one loaded ad at a time in a strip on its own canvas. Create builds the objects inactive,
 * LoadAd fetches a creative and hands it to Apply, and Refresh then decides whether the root is on
 * screen. Show, Hide and Apply go through Refresh, which also raises the impression once per
 * applied creative. A load counter makes answers to superseded requests drop out.
 */
#include "engine/ads/banner_view.h"

#include "engine/ads/ad_views.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

using adview::AddImage;
using adview::AddText;
using adview::Place;
using adview::Rgb;

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
  auto banner = std::make_shared<BannerView>(std::move(unitId), size, position);
  // Build calls shared_from_this, which works only once a shared_ptr owns the banner, so it can't
  // run in the constructor.
  banner->Build();
  return banner;
}

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : AdObject(AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
  // After Destroy the reference is already empty and nothing is left to do here.
  if (SceneObject* o = root_.get()) o->Destroy();
}

void BannerView::Build() {
  SceneObject* root = adview::MakeCanvas("AdBanner", kBannerSortingOrder, false);
  root_ = root;
  // The same point serves as anchor and pivot, which keeps the strip flush with its edge: y is 0
  // at the bottom and 1 at the top.
  glm::vec2 anchor{0.5f, 0.f};
  if (position_ == AdPosition::Top) anchor = {0.5f, 1.f};
  if (position_ == AdPosition::Center) anchor = {0.5f, 0.5f};
  SceneObject* strip = Place(root, "Banner", anchor, anchor, {0, 0}, glm::vec2(size_.width, size_.height));
  strip_ = strip;
  AddImage(strip, glm::vec4(1));
  SceneObject* picture = adview::Fill(strip, "Picture");
  AddImage(picture, glm::vec4(1))->takesTouches = false;
  // Everything scales with the strip's height. At 1280x80 the headline is 768 wide with a 33.6
  // font, and the badge is 22.4 high and 32 wide, or 72 for a test unit.
  const float h = float(size_.height);
  // The headline over the picture's calm middle (pictures carry no text).
  SceneObject* headline = Place(strip, "Headline", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {float(size_.width) * 0.6f, h});
  AddText(headline, "", h * 0.42f, Rgb(0x1F3B57), true);
  const bool test = IsTestAdUnit(unitId());
  SceneObject* badge = Place(strip, "Badge", {0.f, 1.f}, {0.f, 1.f}, {0, 0}, {h * (test ? 0.9f : 0.4f), h * 0.28f});
  AddImage(badge, Rgb(0xFFD54F))->takesTouches = false;
  AddText(adview::Fill(badge, "Label"), test ? "Test ad" : "Ad", h * 0.2f, Rgb(0x3A2A10), true);
  // A weak pointer, so that the strip's handler doesn't keep alive the banner whose destructor
  // removes the strip.
  std::weak_ptr<BannerView> self = std::static_pointer_cast<BannerView>(shared_from_this());
  strip->Add<AdClickArea>()->onClick = [self] {
    if (auto b = self.lock()) b->Tapped();
  };
  // Stays inactive until Refresh finds a creative to show.
  root->SetActive(false);
}

bool BannerView::visible() const { return !destroyed_ && !hidden_ && creative_ && root_.alive(); }

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) {
    Raise([this] { onLoadFailed.Invoke(AdError{AdErrorCode::InvalidRequest, "the banner was destroyed"}); });
    return;
  }
  // After two quick calls the counter is 2, so the answer carrying 1 is dropped without any event.
  // Destroy raises the counter too.
  const uint64_t generation = ++loadGeneration_;
  LoadCreative(request, [this, generation](const AdCreative* creative, const AdError& error) {
    if (destroyed_ || generation != loadGeneration_) return;
    if (!creative) {
      Log::Info("Ads: banner " + unitId() + " failed to load: " + error.ToString());
      // A failed load leaves the previous creative in place and on screen.
      onLoadFailed.Invoke(error);
      return;
    }
    Apply(*creative);
    onLoaded.Invoke();
  });
}

void BannerView::Apply(const AdCreative& creative) {
  creative_ = creative;
  // If the banner is hidden now, the impression stays due until Show brings it on screen; hiding
  // and showing again doesn't repeat it.
  impressionDue_ = true;
  if (SceneObject* s = strip_.get())
    if (SceneObject* picture = s->FindPath("Picture"))
      if (Image* image = picture->Get<Image>()) {
        image->sprite = SpriteCache::Shared().LoadSprite(creative.banner);
        image->preserveAspect = true;
      }
  if (SceneObject* s = strip_.get())
    if (SceneObject* headline = s->FindPath("Headline"))
      if (Text* text = headline->Get<Text>()) text->SetText(creative.headline);
  Refresh();
}

void BannerView::Refresh() {
  SceneObject* root = root_.get();
  if (!root) return;
  const bool on = visible();
  root->SetActive(on);
  if (on && impressionDue_) {
    impressionDue_ = false;
    Raise([this] {
      onImpression.Invoke();
      onPaid.Invoke(AdValue{});
    });
  }
}

void BannerView::Show() {
  if (destroyed_) return;
  hidden_ = false;
  Refresh();
}

void BannerView::Hide() {
  if (destroyed_) return;
  hidden_ = true;
  Refresh();
}

void BannerView::Destroy() {
  if (destroyed_) return;
  // Set first, so later calls to Show, Hide and Tapped return early.
  destroyed_ = true;
  ++loadGeneration_;
  if (SceneObject* o = root_.get()) o->Destroy();
  root_.reset();
  strip_.reset();
}

void BannerView::Tapped() {
  if (!visible()) return;
  Raise([this] { onClicked.Invoke(); });
  OpenLink(nullptr, creative_->link, [this](bool opened) {
    // A link that didn't open raises onClicked alone; one that did raises onOpened and onClosed
    // together.
    if (!opened) return;
    Raise([this] {
      onOpened.Invoke();
      onClosed.Invoke();
    });
  });
}

}  // namespace engine
