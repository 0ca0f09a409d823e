/*
 * Ties an ad to the network that was current when it was made, and passes its loads, links and
 * events on to that network. Callbacks hold the ad weakly, so waiting for an answer doesn't keep
 * it alive, and lock it only while they run.
 */
#include "engine/ads/ad_object.h"

#include "engine/ads/ad_network.h"
#include "engine/core/log.h"

namespace engine {

bool IsTestAdUnit(const std::string& unitId) { return unitId.rfind("test/", 0) == 0; }

// The network is looked up only here: an ad made before any network exists stays without one.
AdObject::AdObject(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {
  if (AdNetwork* net = AdNetwork::Current()) {
    network_ = net;
    networkAlive_ = net->lifeToken();
  }
}

// The token expires as the network's destructor starts, so the raw pointer is not handed out after
// that.
AdNetwork* AdObject::network() const { return networkAlive_.expired() ? nullptr : network_; }

void AdObject::Raise(std::function<void()> event) {
  AdNetwork* net = network();
  if (!net) return;
  std::weak_ptr<AdObject> self = weak_from_this();
  net->Post([self, event = std::move(event)] {
    // `keep` holds the ad until the event returns, even if the event drops its last other holder.
    if (auto keep = self.lock()) event();
  });
}

void AdObject::LoadCreative(const AdRequest& request, std::function<void(const AdCreative*, const AdError&)> done) {
  std::weak_ptr<AdObject> self = weak_from_this();
  AdNetwork* net = network();
  if (!net) {
    // No network at all: the answer a device without a connection gets. With
    // no network there is no frame to carry it, so it comes at once.
    Log::Debug(std::string("Ads: no ad network for the ") + AdFormatName(format_) + " ad " + unitId_);
    done(nullptr, AdError{AdErrorCode::NetworkError, "no ad network"});
    return;
  }
  net->Load(format_, unitId_, request, [self, done = std::move(done)](const AdCreative* c, const AdError& e) {
    if (auto keep = self.lock()) done(c, e);
  });
}

void AdObject::OpenLink(SceneObject* over, const std::string& link, std::function<void(bool)> done) {
  AdNetwork* net = network();
  if (!net) {
    done(false);
    return;
  }
  std::weak_ptr<AdObject> self = weak_from_this();
  net->OpenAdLink(over, link, [self, done = std::move(done)](bool opened) {
    if (auto keep = self.lock()) done(opened);
  });
}

}  // namespace engine
