#pragma once
// Native ads: an ad's parts (icon, headline, body, call to action) that the
// game lays out in its own page. A loader asks for one:
//
//   auto loader = engine::NativeAdLoader::Create(unit);
//   loader->onLoaded.AddListener([this](std::shared_ptr<engine::NativeAd> ad) { native = ad; });
//   loader->LoadAd({});
//
// and the page puts the parts into its elements, then registers those
// elements so that taps on them count as taps on the ad (opening its link
// past the network's parental gate). The first registration is the ad's
// impression. Destroy() unregisters everything.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_inventory.h"
#include "engine/ads/ad_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {

class SceneObject;
class Texture;
class AdClickArea;

class NativeAd : public AdObject {
 public:
  NativeAd(std::string unitId, AdCreative creative);
  ~NativeAd() override;

  UiEvent<> onImpression;
  UiEvent<> onClicked;
  UiEvent<const AdValue&> onPaid;

  // The icon, rasterised for `longerSidePixels` (null when it can't be read).
  std::shared_ptr<Texture> IconTexture(int longerSidePixels = 256) const;
  const std::string& Headline() const { return creative_.headline; }
  const std::string& Body() const { return creative_.body; }
  const std::string& CallToAction() const { return creative_.callToAction; }
  const AdCreative& creative() const { return creative_; }

  // Makes taps on `object` taps on this ad. False (and nothing registered)
  // for a missing object or once the ad is destroyed.
  bool RegisterIconImage(SceneObject* object) { return Register(object); }
  bool RegisterHeadlineText(SceneObject* object) { return Register(object); }
  bool RegisterBodyText(SceneObject* object) { return Register(object); }
  bool RegisterCallToAction(SceneObject* object) { return Register(object); }
  size_t registeredCount() const;

  void Destroy();

 private:
  bool Register(SceneObject* object);
  void Tapped();

  AdCreative creative_;
  std::vector<Ref<AdClickArea>> areas_;
  bool impressed_ = false;
};

class NativeAdLoader : public AdObject {
 public:
  static std::shared_ptr<NativeAdLoader> Create(std::string unitId);
  explicit NativeAdLoader(std::string unitId) : AdObject(AdFormat::Native, std::move(unitId)) {}

  UiEvent<std::shared_ptr<NativeAd>> onLoaded;
  UiEvent<const AdError&> onLoadFailed;

  // Asks for one native ad; the answer comes through the events.
  void LoadAd(const AdRequest& request);
};

}  // namespace engine
