#pragma once
// BannerView: a banner strip at the top, centre or bottom of the screen, on a
// canvas of its own above every page:
//
//   auto size = engine::AdSize::CurrentOrientationAnchoredAdaptive(rt.screenWidth());
//   banner = engine::BannerView::Create(unit, size, engine::AdPosition::Bottom);
//   banner->onLoaded.AddListener([] { ... });
//   banner->LoadAd({});
//
// The banner shows once loaded unless hidden; Hide and Show only change
// whether it is on screen, LoadAd asks for a fresh ad (a later answer
// replaces an earlier one), Destroy removes it for good. Tapping it opens
// the ad's link past the network's parental gate.
//
// Events come from the network's frame: onLoaded or onLoadFailed per load,
// onImpression (and onPaid) the first time each loaded ad is on screen,
// onClicked on a tap, onOpened and onClosed around a link that opened.
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_inventory.h"
#include "engine/ads/ad_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {

class SceneObject;

class BannerView : public AdObject {
 public:
  // A banner view for `unitId`; it asks for nothing until LoadAd.
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
  BannerView(std::string unitId, AdSize size, AdPosition position);
  ~BannerView() override;

  UiEvent<> onLoaded;
  UiEvent<const AdError&> onLoadFailed;
  UiEvent<> onImpression;
  UiEvent<> onClicked;
  UiEvent<> onOpened;
  UiEvent<> onClosed;
  UiEvent<const AdValue&> onPaid;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool loaded() const { return creative_.has_value(); }
  bool hidden() const { return hidden_; }
  // Loaded, not hidden, not destroyed: on screen.
  bool visible() const;
  const AdSize& size() const { return size_; }
  AdPosition position() const { return position_; }
  const AdCreative* creative() const { return creative_ ? &*creative_ : nullptr; }
  // The banner's root object (its canvas), or nullptr once destroyed.
  SceneObject* view() const { return root_.get(); }
  // The strip itself, placed at `position`.
  SceneObject* strip() const { return strip_.get(); }

 private:
  void Build();
  void Apply(const AdCreative& creative);
  void Refresh();
  void Tapped();

  AdSize size_;
  AdPosition position_;
  bool hidden_ = false;
  bool impressionDue_ = false;
  uint64_t loadGeneration_ = 0;
  std::optional<AdCreative> creative_;
  Ref<SceneObject> root_;
  Ref<SceneObject> strip_;
};

}  // namespace engine
