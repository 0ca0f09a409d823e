#pragma once
// AdNetwork: our own small ad network, serving house ads from an inventory
// (ad_inventory.h). The application makes one next to its runtime, the way it
// makes the UI system:
//
//   engine::AdNetwork ads(rt, {.inventoryFile = engine::AdNetwork::ShippedInventoryFile()});
//
// and the ad objects (banner_view.h, full_screen_ad.h, native_ad.h) find it
// through Current(). It must go before its runtime does (declare it after). Without a network every load fails as a
// network error, which is how the game behaves on a device with no connection.
//
// Main thread only. Loads, shows and clicks report through events that the
// network delivers from the frame (before components' frames), never from
// inside the call that caused them, so a handler may start another load.
//
// Where the ads come from: the inventory shipped with the game, or, when an
// address is configured, the one fetched from there (over engine/net). A
// fetch happens at initialisation or at the first load; while it runs, loads
// wait for it; when it fails, loads fail as network errors and the next load
// fetches again. An inventory with nothing for a format fails as no fill.
// Pictures named by address are fetched when an ad that shows them loads.
//
// Every request is recorded with the request configuration's child-directed
// tag as it was at that moment (requests()).
//
// Links: tapping an ad opens its link only past the link gate the game
// installs (a question only a grown-up can answer); without a gate, links are
// never opened. Opening goes through Application::OpenLink and its scheme list.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/ad_inventory.h"
#include "engine/ads/ad_types.h"
#include "engine/core/runtime.h"

namespace engine {

class HttpClient;
class HttpTransfer;
class SceneObject;
class FullScreenAd;

struct AdInitStatus {
  bool ready = false;
  std::string description;
};

struct AdNetworkOptions {
  // The inventory shipped with the game; empty: none (every load is no fill).
  std::string inventoryFile;
  // Where a replacement inventory is fetched from; empty: the shipped one is used.
  std::string inventoryUrl;
  // The client fetches go through; without one the network runs its own.
  HttpClient* http = nullptr;
  // Seconds of a full-screen ad before its close button shows (real time).
  float closeDelaySeconds = 3.f;
  // Fetch limits.
  double fetchTimeoutSeconds = 10;
  uint64_t maxInventoryBytes = 256 * 1024;
  uint64_t maxPictureBytes = 4 * 1024 * 1024;
  // What rewarded ads grant.
  AdReward reward{"star", 1};
};

// Asks a grown-up before a link opens. `over` is the full-screen ad's overlay
// when the link comes from one (the question shows on top of it), else null.
// `answer` must be called exactly once.
using AdLinkGate =
    std::function<void(SceneObject* over, const std::string& link, std::function<void(bool passed)> answer)>;

class AdNetwork : public FrameSystem {
 public:
  enum class InventoryState { Unloaded, Loading, Ready, Failed };

  explicit AdNetwork(Runtime& runtime, AdNetworkOptions options = {});
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // The network of the current runtime, or nullptr.
  static AdNetwork* Current();
  // The shipped inventory among the built-in resources ("ads/inventory.json"), or empty.
  static std::string ShippedInventoryFile();

  // --- Set-up ---------------------------------------------------------------
  // Starts getting the inventory and reports, from a later frame, once it is
  // in (or failed). Loads work before initialisation too.
  void Initialize(std::function<void(const AdInitStatus&)> done = nullptr);
  bool initialized() const { return initialized_; }
  void SetRequestConfiguration(const RequestConfiguration& configuration) { configuration_ = configuration; }
  const RequestConfiguration& requestConfiguration() const { return configuration_; }
  void SetLinkGate(AdLinkGate gate) { gate_ = std::move(gate); }
  const AdNetworkOptions& options() const { return options_; }

  // --- Inventory ------------------------------------------------------------
  // Serves `inventory` from now on (tools and tests).
  void SetInventory(AdInventory inventory);
  // Fetches from `url` at the next need (empty: back to the shipped file).
  void SetInventoryUrl(std::string url);
  // Forgets the inventory; the next need reads or fetches it again.
  void RefreshInventory();
  InventoryState inventoryState() const { return state_; }
  // The inventory in use, or nullptr when there is none yet.
  const AdInventory* inventory() const { return state_ == InventoryState::Ready ? &inventory_ : nullptr; }

  // --- Records --------------------------------------------------------------
  const std::vector<AdRequestRecord>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  // Links actually opened from ads.
  const std::vector<std::string>& openedLinks() const { return openedLinks_; }
  // A readable summary of the network's state (the ads inspector).
  std::string Describe() const;

  // --- For the ad objects ---------------------------------------------------
  // Runs `event` in the next frame, before components' frames.
  void Post(std::function<void()> event);
  using LoadDone = std::function<void(const AdCreative* creative, const AdError& error)>;
  // Records the request and answers through `done` from a later frame.
  void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done);
  // Asks the gate, then opens `link`; `done(opened)` once, maybe at once.
  void OpenAdLink(SceneObject* over, const std::string& link, std::function<void(bool opened)> done);
  // The one full-screen ad on screen, if any.
  std::shared_ptr<FullScreenAd> showingFullScreenAd() const { return showing_.lock(); }
  void SetShowingFullScreenAd(std::weak_ptr<FullScreenAd> ad) { showing_ = std::move(ad); }
  // Lets an ad know whether this network still exists.
  std::weak_ptr<void> lifeToken() const { return alive_; }

  void BeforeFrame(float dt) override;

 private:
  struct PendingLoad {
    AdFormat format;
    LoadDone done;
  };
  struct Picture {
    bool ready = false;
    bool fetching = false;
    std::vector<std::function<void(bool ok)>> waiters;
  };

  void EnsureInventory();
  void ReadShippedInventory();
  void StartInventoryFetch();
  void InventoryArrived(InventoryState state);
  void ServePending();
  void Serve(PendingLoad load);
  void NeedPicture(const std::string& url, std::function<void(bool ok)> then);
  void ReportInit();
  HttpClient& http();

  Runtime& runtime_;
  AdNetworkOptions options_;
  std::unique_ptr<HttpClient> ownHttp_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  bool initialized_ = false;
  std::vector<std::function<void(const AdInitStatus&)>> initWaiters_;
  RequestConfiguration configuration_;
  AdLinkGate gate_;

  InventoryState state_ = InventoryState::Unloaded;
  AdInventory inventory_;
  std::shared_ptr<HttpTransfer> inventoryFetch_;
  uint64_t inventoryGeneration_ = 0;  // fetches answer only for the inventory they were made for
  std::map<AdFormat, size_t> nextCreative_;
  std::map<std::string, Picture> pictures_;
  std::vector<PendingLoad> pending_;

  std::vector<AdRequestRecord> requests_;
  std::vector<std::string> openedLinks_;
  std::deque<std::function<void()>> events_;
  std::weak_ptr<FullScreenAd> showing_;
};

}  // namespace engine
