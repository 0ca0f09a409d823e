/*
 * Lets the game draw an ad with its own objects. NativeAdLoader turns each creative into a
 * NativeAd, and Register makes the game's objects tappable by adding click areas that lead to
 * Tapped. The ad tracks those areas and removes them when it is destroyed.
 */
#include "engine/ads/native_ad.h"

#include "engine/ads/ad_views.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_cache.h"

namespace engine {

NativeAd::NativeAd(std::string unitId, AdCreative creative)
    : AdObject(AdFormat::Native, std::move(unitId)), creative_(std::move(creative)) {}

// An ad that is simply released takes its click areas with it.
NativeAd::~NativeAd() { Destroy(); }

std::shared_ptr<Texture> NativeAd::IconTexture(int longerSidePixels) const {
  const std::string& picture = creative_.PictureFor(AdFormat::Native);
  if (picture.empty()) return nullptr;
  return SpriteCache::Shared().LoadTextureForSize(picture, longerSidePixels);
}

bool NativeAd::Register(SceneObject* object) {
  if (!object || destroyed_) return false;
  AdClickArea* area = object->Add<AdClickArea>();
  std::weak_ptr<NativeAd> self = std::static_pointer_cast<NativeAd>(shared_from_this());
  area->onClick = [self] {
    if (auto ad = self.lock()) ad->Tapped();
  };
  areas_.emplace_back(area);
  // One impression per ad, however many objects are registered.
  if (!impressed_) {
    impressed_ = true;
    Raise([this] {
      onImpression.Invoke();
      onPaid.Invoke(AdValue{});
    });
  }
  return true;
}

size_t NativeAd::registeredCount() const {
  size_t n = 0;
  // Areas that went away with their objects stay in the list but aren't counted.
  for (const auto& a : areas_)
    if (a.alive()) ++n;
  return n;
}

void NativeAd::Tapped() {
  if (destroyed_) return;
  Raise([this] { onClicked.Invoke(); });
  OpenLink(nullptr, creative_.link, [](bool) {});
}

void NativeAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  for (auto& a : areas_)
    if (AdClickArea* area = a.get()) SceneObject::Destroy(area);
  areas_.clear();
}

std::shared_ptr<NativeAdLoader> NativeAdLoader::Create(std::string unitId) {
  return std::make_shared<NativeAdLoader>(std::move(unitId));
}

void NativeAdLoader::LoadAd(const AdRequest& request) {
  LoadCreative(request, [this](const AdCreative* creative, const AdError& error) {
    if (!creative) {
      Log::Info("Ads: native ad " + unitId() + " failed to load: " + error.ToString());
      onLoadFailed.Invoke(error);
      return;
    }
    // The loader keeps no reference, so a listener must store the pointer to keep the ad.
    onLoaded.Invoke(std::make_shared<NativeAd>(unitId(), *creative));
  });
}

}  // namespace engine
