#pragma once
// AdObject: what every ad (banner, full-screen, native) shares: its ad unit,
// the network it was made on, and the way it raises events (from the
// network's frame, and only while the ad object still exists).
//
// Ads are held by shared_ptr; an ad whose last holder lets go raises nothing
// more, and an ad outliving its network fails every further call quietly.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_types.h"

namespace engine {

class AdNetwork;

// Whether a unit id names one of the test units ("test/..."); their ads are
// marked "Test ad" on screen.
bool IsTestAdUnit(const std::string& unitId);

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  bool destroyed() const { return destroyed_; }

 protected:
  AdObject(AdFormat format, std::string unitId);
  // The network this ad was made on, while it exists.
  AdNetwork* network() const;
  // Runs `event` from the network's next frame if this ad is still held then;
  // dropped when the network is gone.
  void Raise(std::function<void()> event);
  // Loads a creative for this ad's format; `done` runs from a later frame
  // (only while the ad is held). Without a network it fails at once as a
  // network error.
  void LoadCreative(const AdRequest& request, std::function<void(const struct AdCreative*, const AdError&)> done);
  // Asks the network's gate, then opens `link`.
  void OpenLink(class SceneObject* over, const std::string& link, std::function<void(bool opened)> done);

  bool destroyed_ = false;

 private:
  AdFormat format_;
  std::string unitId_;
  AdNetwork* network_ = nullptr;
  std::weak_ptr<void> networkAlive_;
};

}  // namespace engine
