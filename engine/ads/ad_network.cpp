/*
 * Serves house ads: a load is recorded, waits in a pending list until the inventory is ready or
 * has failed, then takes the next fitting creative in turn and, if its picture is remote, waits
 * for that too. Load and initialisation results go into an event queue that BeforeFrame runs, so
 * they never arrive inside the call that asked. Callbacks that can outlive the network hold a weak
 * life token and check it before touching any member. A generation number, raised whenever the
 * inventory is replaced or forgotten, makes answers from older inventory fetches count for
 * nothing.
 */
#include "engine/ads/ad_network.h"

#include <algorithm>
#include <filesystem>

#include "engine/ads/full_screen_ad.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/render/sprite_cache.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

// The networks now alive, in the order they were made. The constructor adds to the list and the
// destructor removes from it.
std::vector<AdNetwork*>& Networks() {
  static std::vector<AdNetwork*> networks;
  return networks;
}

const char* TagName(ChildDirectedTag t) {
  switch (t) {
    case ChildDirectedTag::True:
      return "true";
    case ChildDirectedTag::False:
      return "false";
    default:
      return "unspecified";
  }
}

void LogFaults(const std::string& source, const std::vector<std::string>& faults) {
  for (const std::string& f : faults) Log::Warning("Ad inventory " + source + ": " + f);
}

}  // namespace

std::string AdError::ToString() const {
  // The starting name also serves for a code that no case matches.
  const char* name = "InternalError";
  switch (code) {
    case AdErrorCode::InternalError:
      name = "InternalError";
      break;
    case AdErrorCode::InvalidRequest:
      name = "InvalidRequest";
      break;
    case AdErrorCode::NetworkError:
      name = "NetworkError";
      break;
    case AdErrorCode::NoFill:
      name = "NoFill";
      break;
    case AdErrorCode::NotReady:
      name = "NotReady";
      break;
    case AdErrorCode::AlreadyShown:
      name = "AlreadyShown";
      break;
    case AdErrorCode::AnotherAdShowing:
      name = "AnotherAdShowing";
      break;
  }
  return std::string(name) + " (" + std::to_string(int(code)) + "): " + message;
}

AdSize AdSize::AnchoredAdaptive(AdOrientation orientation, int width) {
  if (width <= 0) return {};
  const float share = orientation == AdOrientation::Landscape ? 1.f / 16.f : 1.f / 6.f;
  // Rounded to the nearest whole number, then held to 50..160. In portrait a width of 360 gives 60
  // and 1200 gives 200, cut to 160; in landscape 640 gives 40, raised to 50.
  const int height = std::clamp(int(float(width) * share + 0.5f), 50, 160);
  return {width, height};
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
  Runtime* rt = Runtime::Current();
  // A square screen, or no current runtime, counts as landscape.
  const bool portrait = rt && rt->screenHeight() > rt->screenWidth();
  return AnchoredAdaptive(portrait ? AdOrientation::Portrait : AdOrientation::Landscape, width);
}

AdNetwork::AdNetwork(Runtime& runtime, AdNetworkOptions options) : runtime_(runtime), options_(std::move(options)) {
  runtime_.AddSystem(this);
  Networks().push_back(this);
}

AdNetwork::~AdNetwork() {
  // The life token goes first, so a callback that runs during the rest of the teardown, Abort
  // included, finds it expired and leaves the members alone.
  alive_.reset();
  if (inventoryFetch_) inventoryFetch_->Abort();
  runtime_.RemoveSystem(this);
  auto& n = Networks();
  n.erase(std::remove(n.begin(), n.end(), this), n.end());
}

AdNetwork* AdNetwork::Current() {
  Runtime* rt = Runtime::Current();
  auto& n = Networks();
  // Searched from the newest, so the latest of several networks on one runtime wins. With no
  // current runtime nothing matches.
  for (auto it = n.rbegin(); it != n.rend(); ++it)
    if (&(*it)->runtime_ == rt) return *it;
  return nullptr;
}

std::string AdNetwork::ShippedInventoryFile() { return Resources::FindFile("ads/inventory", "text").value_or(""); }

HttpClient& AdNetwork::http() {
  if (options_.http) return *options_.http;
  // The network's own client is made at the first fetch, so a network that never fetches has none.
  if (!ownHttp_) ownHttp_ = std::make_unique<HttpClient>();
  return *ownHttp_;
}

void AdNetwork::Initialize(std::function<void(const AdInitStatus&)> done) {
  if (done) initWaiters_.push_back(std::move(done));
  initialized_ = true;
  EnsureInventory();
  // Needed when the inventory was already in and EnsureInventory did nothing. If it has just read
  // the shipped file, InventoryArrived has reported already and this call finds no waiters.
  if (state_ == InventoryState::Ready || state_ == InventoryState::Failed) ReportInit();
}

void AdNetwork::ReportInit() {
  if (initWaiters_.empty()) return;
  AdInitStatus status;
  status.ready = state_ == InventoryState::Ready;
  status.description = status.ready ? std::to_string(inventory_.ads.size()) + " house ads from " + inventory_.source
                                    : "the ad inventory could not be fetched";
  // The waiters are taken out before posting, so each is told once, even if another inventory
  // arrives later.
  auto waiters = std::move(initWaiters_);
  initWaiters_.clear();
  Post([waiters = std::move(waiters), status] {
    for (const auto& w : waiters) w(status);
  });
}

void AdNetwork::SetInventory(AdInventory inventory) {
  // Raised before Abort, so even an answer given during the abort is already out of date.
  ++inventoryGeneration_;
  if (inventoryFetch_) inventoryFetch_->Abort();
  inventoryFetch_.reset();
  inventory_ = std::move(inventory);
  // The turn counts belong to the old list of ads, so the rotation starts afresh.
  nextCreative_.clear();
  InventoryArrived(InventoryState::Ready);
}

void AdNetwork::SetInventoryUrl(std::string url) {
  options_.inventoryUrl = std::move(url);
  RefreshInventory();
}

void AdNetwork::RefreshInventory() {
  ++inventoryGeneration_;
  if (inventoryFetch_) inventoryFetch_->Abort();
  inventoryFetch_.reset();
  inventory_ = {};
  nextCreative_.clear();
  state_ = InventoryState::Unloaded;
  // Loads that were waiting for the aborted fetch would otherwise stay unanswered until some later
  // load or initialisation.
  if (!pending_.empty()) EnsureInventory();
}

void AdNetwork::EnsureInventory() {
  // Failed is let through on purpose: that is what makes the next load after a failed fetch try
  // again.
  if (state_ == InventoryState::Ready || state_ == InventoryState::Loading) return;
  if (options_.inventoryUrl.empty())
    ReadShippedInventory();
  else
    StartInventoryFetch();
}

void AdNetwork::ReadShippedInventory() {
  // An unreadable or refused file leaves this empty inventory in place and the state still becomes
  // Ready. Loads then end as no fill, not as network errors, and the file is not read again until
  // a refresh.
  inventory_ = {};
  inventory_.source = options_.inventoryFile.empty() ? "(none)" : options_.inventoryFile;
  if (!options_.inventoryFile.empty()) {
    std::optional<std::string> text = ReadFile(options_.inventoryFile);
    if (!text) {
      Log::Error("Ad inventory " + options_.inventoryFile + " can't be read; no ads will fill");
    } else {
      const std::string folder = std::filesystem::path(options_.inventoryFile).parent_path().string();
      InventoryParse parsed = ParseAdInventory(*text, folder, options_.inventoryFile);
      LogFaults(options_.inventoryFile, parsed.faults);
      if (parsed.inventory)
        inventory_ = std::move(*parsed.inventory);
      else
        Log::Error("Ad inventory " + options_.inventoryFile + " is not an inventory; no ads will fill");
    }
  }
  nextCreative_.clear();
  InventoryArrived(InventoryState::Ready);
}

void AdNetwork::StartInventoryFetch() {
  state_ = InventoryState::Loading;
  HttpRequest request;
  request.url = options_.inventoryUrl;
  request.timeout = options_.fetchTimeoutSeconds;
  // Connecting gets at most 5 seconds of the whole time: a limit of 10 allows 5, a limit of 3
  // allows 3.
  request.connectTimeout = std::min(options_.fetchTimeoutSeconds, 5.0);
  request.maxBodyBytes = options_.maxInventoryBytes;
  const uint64_t generation = inventoryGeneration_;
  std::weak_ptr<void> alive = alive_;
  inventoryFetch_ = http().Send(std::move(request));
  inventoryFetch_->OnDone([this, alive, generation](HttpTransfer& t) {
    // The token is tested first because reading inventoryGeneration_ already needs a living
    // network.
    if (alive.expired() || generation != inventoryGeneration_) return;
    inventoryFetch_.reset();
    if (!t.succeeded()) {
      Log::Warning("Ad inventory fetch from " + t.url() + " failed: " + t.error());
      InventoryArrived(InventoryState::Failed);
      return;
    }
    // The address the transfer reports is the base, so relative picture names resolve next to the
    // document.
    InventoryParse parsed = ParseAdInventory(t.body(), t.url(), t.url());
    LogFaults(t.url(), parsed.faults);
    if (!parsed.inventory) {
      Log::Warning("Ad inventory from " + t.url() + " is not an inventory");
      InventoryArrived(InventoryState::Failed);
      return;
    }
    inventory_ = std::move(*parsed.inventory);
    nextCreative_.clear();
    InventoryArrived(InventoryState::Ready);
  });
}

// Every way of getting an inventory, or failing to, ends here, so init waiters and pending loads
// are answered in one place.
void AdNetwork::InventoryArrived(InventoryState state) {
  state_ = state;
  if (initialized_) ReportInit();
  ServePending();
}

void AdNetwork::Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) {
  AdRequestRecord record;
  record.format = format;
  record.unitId = unitId;
  record.childDirected = configuration_.tagForChildDirectedTreatment;
  record.keywords = request.keywords;
  record.frame = runtime_.time().frameCount;
  // Recorded before the unit id is checked, so refused requests appear in the records too.
  requests_.push_back(std::move(record));
  Log::Debug(std::string("Ads: ") + AdFormatName(format) + " request for " + unitId + " (child-directed " +
             TagName(configuration_.tagForChildDirectedTreatment) + ")");
  if (unitId.empty()) {
    Post([done = std::move(done)] { done(nullptr, AdError{AdErrorCode::InvalidRequest, "no ad unit id"}); });
    return;
  }
  // Queued before EnsureInventory, which may read the shipped file and serve the queue at once.
  // The ServePending after it covers an inventory that was already in; while a fetch runs it does
  // nothing.
  pending_.push_back({format, std::move(done)});
  EnsureInventory();
  ServePending();
}

void AdNetwork::ServePending() {
  if (state_ != InventoryState::Ready && state_ != InventoryState::Failed) return;
  // The list is emptied first, so each load is served once.
  std::vector<PendingLoad> due = std::move(pending_);
  pending_.clear();
  // After a failed fetch these fail; the next load fetches again (EnsureInventory).
  for (PendingLoad& load : due) Serve(std::move(load));
}

void AdNetwork::Serve(PendingLoad load) {
  if (state_ == InventoryState::Failed) {
    Post([done = std::move(load.done)] {
      done(nullptr, AdError{AdErrorCode::NetworkError, "the ad inventory could not be fetched"});
    });
    return;
  }
  std::vector<size_t> fitting;
  for (size_t i = 0; i < inventory_.ads.size(); ++i)
    if (inventory_.ads[i].Serves(load.format)) fitting.push_back(i);
  if (fitting.empty()) {
    const std::string why = std::string("no ad for ") + AdFormatName(load.format);
    Post([done = std::move(load.done), why] { done(nullptr, AdError{AdErrorCode::NoFill, why}); });
    return;
  }
  // Each format keeps its own turn. If ads 0, 2 and 3 fit and the count is 4, then 4 % 3 = 1 picks
  // ad 2.
  size_t& next = nextCreative_[load.format];
  // A copy, because the inventory may be replaced while the picture is being fetched.
  AdCreative creative = inventory_.ads[fitting[next % fitting.size()]];
  ++next;
  const std::string& picture = creative.PictureFor(load.format);
  auto deliver = [this, creative, done = std::move(load.done)](bool ok) {
    if (ok)
      Post([creative, done] { done(&creative, AdError{}); });
    else
      Post([done] { done(nullptr, AdError{AdErrorCode::NetworkError, "the ad's picture could not be fetched"}); });
  };
  if (IsRemoteRef(picture))
    NeedPicture(picture, std::move(deliver));
  else
    deliver(true);
}

void AdNetwork::NeedPicture(const std::string& url, std::function<void(bool)> then) {
  // Entries are never erased, so a picture fetched once stays ready even after the inventory
  // changes.
  Picture& p = pictures_[url];
  if (p.ready) {
    then(true);
    return;
  }
  p.waiters.push_back(std::move(then));
  // Loads that want the same picture share one fetch; this one has just joined its waiters.
  if (p.fetching) return;
  p.fetching = true;
  HttpRequest request;
  request.url = url;
  request.timeout = options_.fetchTimeoutSeconds;
  request.connectTimeout = std::min(options_.fetchTimeoutSeconds, 5.0);
  request.maxBodyBytes = options_.maxPictureBytes;
  std::weak_ptr<void> alive = alive_;
  http().Send(std::move(request))->OnDone([this, alive, url](HttpTransfer& t) {
    if (alive.expired()) return;
    Picture& pic = pictures_[url];
    pic.fetching = false;
    // An empty body counts as a failure. `ready` then stays false, so the next load that needs the
    // picture fetches it again.
    const bool ok = t.succeeded() && !t.body().empty();
    if (ok) {
      // Stored under the address itself, the same text the creative holds as its picture
      // reference.
      SpriteCache::Shared().AddSource(url, t.body());
      pic.ready = true;
    } else {
      Log::Warning("Ad picture " + url + " could not be fetched: " + (t.error().empty() ? "empty body" : t.error()));
    }
    auto waiters = std::move(pic.waiters);
    pic.waiters.clear();
    for (auto& w : waiters) w(ok);
  });
}

void AdNetwork::OpenAdLink(SceneObject* over, const std::string& link, std::function<void(bool)> done) {
  if (!gate_) {
    Log::Warning("Ads: the link " + link + " stays closed: no parental gate is installed");
    done(false);
    return;
  }
  std::weak_ptr<void> alive = alive_;
  gate_(over, link, [this, alive, link, done = std::move(done)](bool passed) {
    // If the network went while the question was open, the link stays closed and `done` is not
    // called.
    if (alive.expired()) return;
    bool opened = false;
    if (passed) {
      opened = Application::OpenLink(link);
      // Only links that really opened are recorded, not those merely let through by the gate.
      if (opened) openedLinks_.push_back(link);
    } else {
      Log::Info("Ads: the parental gate was not passed; " + link + " stays closed");
    }
    done(opened);
  });
}

void AdNetwork::Post(std::function<void()> event) { events_.push_back(std::move(event)); }

void AdNetwork::BeforeFrame(float) {
  // Only the network's own client is polled here; one passed in through the options is not.
  if (ownHttp_) ownHttp_->Poll();
  // Only what was posted before this frame; what these events post waits for the next.
  std::deque<std::function<void()>> due;
  // Swapping leaves events_ empty for new posts and keeps the running events in a local, which
  // outlives the network if one of them destroys it.
  due.swap(events_);
  std::weak_ptr<void> alive = alive_;
  for (auto& e : due) {
    // Checked before each event, as the one before may have destroyed the network; the remaining
    // events are then dropped.
    if (alive.expired()) return;
    e();
  }
}

std::string AdNetwork::Describe() const {
  // Must stay in the order of InventoryState, whose value is the index.
  static const char* kStates[] = {"not loaded", "loading", "ready", "failed"};
  std::string s = "Ad network: " + std::string(initialized_ ? "initialised" : "not initialised") + "; inventory " +
                  kStates[int(state_)];
  if (state_ == InventoryState::Ready)
    s += " (" + std::to_string(inventory_.ads.size()) + " ads from " + inventory_.source + ")";
  s += "; child-directed " + std::string(TagName(configuration_.tagForChildDirectedTreatment));
  s += "; " + std::to_string(requests_.size()) + " requests";
  if (!options_.inventoryUrl.empty()) s += "; fetched from " + options_.inventoryUrl;
  return s;
}

}  // namespace engine
