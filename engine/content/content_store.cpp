/*
 * Finds content groups on the device, fetches missing ones and loads assets from them. A remote
 * catalogue, once present, replaces the built-in one for lookups, and Where decides whether a
 * group is built in, cached or missing. A load goes through DownloadDependencies when bytes are
 * missing, then FinishLoad reads the asset and counts its group as in use until Release. Running
 * operations are held in running_ and transfers in transfers_; their callbacks use the store, so
 * the destructor ends both before the members go. Nothing here takes a lock, so callbacks must
 * arrive on the thread that uses the store.
 */
#include "engine/content/content_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/content/content_pack.h"
#include "engine/content/content_paths.h"
#include "engine/content/sha256.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kCatalogueFile = "catalog.json";
constexpr const char* kCatalogueHashFile = "catalog.hash";
constexpr uint64_t kMaxCatalogueBytes = 32u << 20;

// Lets a hash file that ends in a line break pass the 64-digit test. All-blank text gives an empty
// string.
std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Only asked about transfers that failed without a refusal; outcomes not named here count as
// network trouble.
ContentError ErrorOf(const HttpTransfer& t) {
  switch (t.outcome()) {
    case HttpOutcome::ProtocolError:
      return ContentError::Server;
    case HttpOutcome::Aborted:
      return ContentError::Cancelled;
    default:
      return ContentError::Network;
  }
}
}  // namespace

const char* ContentErrorName(ContentError error) {
  switch (error) {
    case ContentError::None:
      return "None";
    case ContentError::NoKey:
      return "NoKey";
    case ContentError::NoServer:
      return "NoServer";
    case ContentError::Network:
      return "Network";
    case ContentError::Server:
      return "Server";
    case ContentError::Verification:
      return "Verification";
    case ContentError::Storage:
      return "Storage";
    case ContentError::Catalogue:
      return "Catalogue";
    case ContentError::BadAsset:
      return "BadAsset";
    case ContentError::Instantiate:
      return "Instantiate";
    case ContentError::Cancelled:
      return "Cancelled";
  }
  return "?";
}

// --- Operations ------------------------------------------------------------

void ContentOperation::OnCompleted(std::function<void(ContentOperation&)> callback) {
  if (!callback) return;
  // On a finished operation the callback runs inside this call, before it returns, so callers must
  // have their own state ready.
  if (IsDone()) {
    callback(*this);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void ContentOperation::Succeed() {
  // The first result wins: a later Succeed or Fail changes nothing.
  if (IsDone()) return;
  status_ = Status::Succeeded;
  // Moved out first, so a callback may add another without disturbing the loop, and so references
  // held by the callbacks go away when this returns, which breaks cycles such as an operation
  // captured in its own callback.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) cb(*this);
}

void ContentOperation::Fail(ContentError error, std::string message) {
  if (IsDone()) return;
  status_ = Status::Failed;
  // Set before the callbacks run, because they read the error and message.
  error_ = error;
  message_ = std::move(message);
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) cb(*this);
}

// One group being fetched into the staging folder.
struct ContentDownload::Fetch {
  // A copy, because a catalogue update during the download would leave a pointer dangling.
  ContentGroupEntry group;
  std::string staged;
  Sha256 sha;
  uint64_t received = 0;
  std::string refusal;  // why the body does not match the catalogue, when it does not
  std::shared_ptr<HttpTransfer> transfer;
};

uint64_t ContentDownload::bytesReceived() const {
  uint64_t n = 0;
  for (const auto& f : fetches_) n += f->received;
  return n;
}

float ContentDownload::Progress() const {
  // Covers a download that had nothing to fetch, whose total is 0.
  if (succeeded()) return 1.f;
  if (total_ == 0) return 0.f;
  return std::min(1.f, float(double(bytesReceived()) / double(total_)));
}

// --- Store -----------------------------------------------------------------

ContentStore::ContentStore(ContentStoreSettings settings) : settings_(std::move(settings)) {
  // Comes first because the paths below are built from the cache folder.
  if (settings_.cacheFolder.empty()) settings_.cacheFolder = Application::persistentDataPath() + "/bundles";
  // Requests add their own slash, so "base//" is cut to "base" and a file is then asked for as
  // "base/file".
  while (settings_.remoteBaseUrl.size() > 1 && settings_.remoteBaseUrl.back() == '/')
    settings_.remoteBaseUrl.pop_back();
  std::error_code ec;
  // Downloads that were cut short by the end of an earlier run.
  fs::remove_all(fs::path(settings_.cacheFolder) / ".staging", ec);

  std::string error;
  if (!settings_.builtInFolder.empty()) {
    std::string path = settings_.builtInFolder + "/" + kCatalogueFile;
    if (auto text = ReadFile(path)) {
      // An invalid built-in catalogue is logged and leaves builtIn_ unfilled, so the store still
      // starts and can work from a remote catalogue.
      if (auto cat = ContentCatalogue::Parse(*text, false, &error))
        builtIn_ = std::move(*cat);
      else
        Log::Error("Built-in content catalogue " + path + " is invalid: " + error);
    } else {
      Log::Warning("No built-in content catalogue at " + path);
    }
  }
  if (!settings_.remoteBaseUrl.empty()) {
    std::string path = settings_.cacheFolder + "/" + kCatalogueFile;
    if (auto text = ReadFile(path)) {
      if (auto cat = ContentCatalogue::Parse(*text, true, &error))
        remote_ = std::move(*cat);
      else
        Log::Error("Stored content catalogue " + path + " is invalid, ignored: " + error);
    }
  }
}

ContentStore::~ContentStore() {
  // Taken out of the members first: completion callbacks erase from running_ and transfers_, which
  // would upset a loop over them.
  auto running = std::move(running_);
  running_.clear();
  // Failed before the transfers are aborted, so callbacks set off by an abort find their
  // operations done and change nothing.
  for (auto& op : running) op->Fail(ContentError::Cancelled, "the content store was closed");
  auto transfers = std::move(transfers_);
  transfers_.clear();
  for (auto& t : transfers) t->Abort();
  // Left until the transfers have been told to stop, since they write into these folders.
  for (auto& op : running)
    if (auto* d = dynamic_cast<ContentDownload*>(op.get()); d && !d->stagingFolder_.empty()) {
      std::error_code ec;
      fs::remove_all(d->stagingFolder_, ec);
    }
}

const ContentCatalogue& ContentStore::catalogue() const { return remote_ ? *remote_ : builtIn_; }

void ContentStore::Track(std::shared_ptr<ContentOperation> op) {
  if (op->IsDone()) return;
  // Taken before the move empties op. The callback captures the plain pointer because a shared one
  // would make the operation own itself until it ends.
  ContentOperation* raw = op.get();
  running_.push_back(std::move(op));
  raw->OnCompleted([this, raw](ContentOperation&) {
    // The operation's finisher holds its own reference, so erasing here cannot end it mid-call.
    std::erase_if(running_, [raw](const auto& p) { return p.get() == raw; });
  });
}

std::string ContentStore::CachePath(const ContentGroupEntry& g) const {
  // Both parts were checked when the catalogue was read: a plain name and 64 hex digits.
  return settings_.cacheFolder + "/" + g.name + "/" + g.sha256 + ".pack";
}

ContentStore::Place ContentStore::Where(const ContentGroupEntry& g, std::string* path) const {
  std::error_code ec;
  // Tests only that the file or folder exists; its hash is not computed again.
  auto builtInCopy = [&](const ContentGroupEntry& b) {
    std::string p = settings_.builtInFolder + "/" + b.file;
    bool there = !settings_.builtInFolder.empty() && (b.folder ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec));
    if (there && path) *path = p;
    return there;
  };
  // Without a remote catalogue g comes from the built-in one and can be used directly. With one, a
  // built-in archive serves only if the hashes in both catalogues agree, since the remote version
  // may differ. Built-in folders have no archive to compare and are passed over.
  if (!remote_) {
    if (builtInCopy(g)) return Place::BuiltIn;
  } else if (const ContentGroupEntry* b = builtIn_.FindGroup(g.name);
             b && !b->folder && !b->sha256.empty() && b->sha256 == g.sha256 && builtInCopy(*b)) {
    return Place::BuiltIn;
  }
  if (!g.sha256.empty()) {
    std::string p = CachePath(g);
    // The size test catches a cut-off file without hashing it; the hash was checked when it was
    // downloaded.
    if (fs::is_regular_file(p, ec) && fs::file_size(p, ec) == g.size && !ec) {
      if (path) *path = p;
      return Place::Cached;
    }
  }
  return Place::Missing;
}

bool ContentStore::HasKey(const std::string& keyOrLabel) const { return catalogue().Closure(keyOrLabel).has_value(); }

std::vector<ContentLocation> ContentStore::Locations(const std::string& name) const {
  const ContentCatalogue& cat = catalogue();
  std::vector<std::pair<const ContentGroupEntry*, std::string>> assets;
  // One key gives one asset; a label or group name gives every asset of its groups, but not those
  // of their dependencies.
  if (const ContentKeyEntry* k = cat.FindKey(name)) {
    assets.emplace_back(cat.FindGroup(k->group), k->asset);
  } else {
    std::vector<std::string> groups;
    if (auto it = cat.labels.find(name); it != cat.labels.end())
      groups = it->second;
    else if (cat.FindGroup(name))
      groups.push_back(name);
    for (const auto& gname : groups)
      if (const ContentGroupEntry* g = cat.FindGroup(gname))
        for (const auto& a : g->assets) assets.emplace_back(g, a);
  }
  std::vector<ContentLocation> out;
  std::map<std::string, bool> localGroups;
  for (const auto& [g, asset] : assets) {
    // Asked once per group, as each answer walks all dependencies and looks at files. A group is
    // local only when its dependencies are here too, while builtIn below is about the group alone.
    if (!localGroups.count(g->name)) localGroups[g->name] = DownloadSize(g->name).value_or(1) == 0;
    ContentLocation loc;
    loc.key = asset;
    loc.group = g->name;
    loc.asset = asset;
    loc.local = localGroups[g->name];
    loc.builtIn = Where(*g, nullptr) == Place::BuiltIn;
    out.push_back(std::move(loc));
  }
  return out;
}

std::optional<uint64_t> ContentStore::DownloadSize(const std::string& name) const {
  auto closure = catalogue().Closure(name);
  if (!closure) return std::nullopt;
  uint64_t size = 0;
  // Counts whole archives: with groups of 100 and 40 bytes, the first cached, the answer is 40.
  for (const ContentGroupEntry* g : *closure)
    if (Where(*g, nullptr) == Place::Missing) size += g->size;
  return size;
}

// --- Downloads -------------------------------------------------------------

std::shared_ptr<ContentDownload> ContentStore::DownloadDependencies(const std::string& name) {
  auto d = std::make_shared<ContentDownload>();
  d->key_ = name;
  auto closure = catalogue().Closure(name);
  if (!closure) {
    Log::Warning("Content download: no content named \"" + name + "\"");
    d->Fail(ContentError::NoKey, "no content named \"" + name + "\"");
    return d;
  }
  std::vector<const ContentGroupEntry*> missing;
  for (const ContentGroupEntry* g : *closure)
    if (Where(*g, nullptr) == Place::Missing) missing.push_back(g);
  if (missing.empty()) {
    d->Succeed();
    return d;
  }
  // Without a hash there is no cached copy to look for and nothing to verify against, so such a
  // group can only be built in.
  for (const ContentGroupEntry* g : missing)
    if (g->sha256.empty()) {
      d->Fail(ContentError::BadAsset, "group \"" + g->name + "\" is not on this device and cannot be fetched");
      return d;
    }
  if (!settings_.http || settings_.remoteBaseUrl.empty()) {
    d->Fail(ContentError::NoServer, "no content server to fetch \"" + name + "\" from");
    return d;
  }

  // A folder of its own keeps two downloads of the same group from writing to one file.
  d->stagingFolder_ = settings_.cacheFolder + "/.staging/" + std::to_string(nextDownload_++);
  for (const ContentGroupEntry* g : missing) {
    auto f = std::make_shared<ContentDownload::Fetch>();
    f->group = *g;
    f->staged = d->stagingFolder_ + "/" + g->name + ".pack";
    d->total_ += g->size;
    d->fetches_.push_back(std::move(f));
  }
  Log::Info("Content download of \"" + name + "\": " + std::to_string(d->total_) + " bytes in " +
            std::to_string(missing.size()) + " group(s)");
  // Held in running_ before the first request goes out, because the hooks below use plain pointers
  // into d.
  Track(d);
  for (auto& f : d->fetches_) {
    HttpRequest r;
    r.url = settings_.remoteBaseUrl + "/" + f->group.file;
    r.caFile = settings_.caFile;
    r.connectTimeout = settings_.connectTimeout;
    r.stallSeconds = settings_.stallSeconds;
    r.destinationFile = f->staged;
    // The hooks run while the transfer is active, and the store aborts every
    // transfer before it goes, so the fetch (owned by `d`, held in running_) outlives them.
    ContentDownload::Fetch* raw = f.get();
    r.onBodyChunk = [raw](std::string_view chunk) {
      // For a size of 100 with 90 received, a chunk of 10 passes and one of 16 is refused.
      if (raw->received + chunk.size() > raw->group.size) {
        // Longer than the catalogue says: stop before it fills the disk.
        raw->refusal = "larger than the catalogue's " + std::to_string(raw->group.size) + " bytes";
        return false;
      }
      raw->sha.Update(chunk);
      raw->received += chunk.size();
      return true;
    };
    // Judges the body as a whole. The refusal is also kept in the fetch so that OnFetchDone can
    // tell a mismatch from a network failure.
    r.acceptBody = [raw]() -> std::string {
      if (raw->received != raw->group.size)
        raw->refusal = "size " + std::to_string(raw->received) + " differs from the catalogue's " +
                       std::to_string(raw->group.size);
      else if (raw->sha.HexDigest() != raw->group.sha256)
        raw->refusal = "hash differs from the catalogue's";
      return raw->refusal;
    };
    f->transfer = settings_.http->Send(std::move(r));
    transfers_.push_back(f->transfer);
  }
  // Callbacks go on once every transfer exists: one may end at once and fail the lot.
  std::weak_ptr<ContentDownload> weak = d;
  // A weak pointer, because d owns the fetches, they own the transfers, and a transfer holding d
  // would close the circle.
  for (auto& f : d->fetches_)
    f->transfer->OnDone([this, weak](HttpTransfer& t) {
      std::erase_if(transfers_, [&t](const auto& p) { return p.get() == &t; });
      if (auto d = weak.lock()) OnFetchDone(d);
    });
  return d;
}

void ContentStore::OnFetchDone(const std::shared_ptr<ContentDownload>& d) {
  // Aborting the remaining transfers after a failure can lead back here; the first result stands.
  if (d->IsDone()) return;
  bool allDone = true;
  // Runs after each transfer ends. One failure ends the download at once even if others still run;
  // otherwise nothing happens until the last is done.
  for (auto& f : d->fetches_) {
    const HttpTransfer& t = *f->transfer;
    if (!t.IsDone()) {
      allDone = false;
      continue;
    }
    if (t.succeeded()) continue;
    bool refused = !f->refusal.empty();
    FinishDownload(d, refused ? ContentError::Verification : ErrorOf(t),
                   "group \"" + f->group.name + "\": " + (refused ? f->refusal : t.error()));
    return;
  }
  if (!allDone) return;

  // Every group is staged and checked: move them into the cache.
  for (auto& f : d->fetches_) {
    std::string target = CachePath(f->group);
    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    // A move, not a copy: staging lies inside the cache folder, so a half-written archive does not
    // appear under its final name. If a later move fails, the groups already moved stay cached and
    // a retry fetches only the rest.
    fs::rename(f->staged, target, ec);
    if (ec) {
      FinishDownload(d, ContentError::Storage, "couldn't store group \"" + f->group.name + "\": " + ec.message());
      return;
    }
    // Older versions of the group are of no further use.
    for (const auto& entry : fs::directory_iterator(fs::path(target).parent_path(), ec))
      if (entry.path() != fs::path(target)) fs::remove_all(entry.path(), ec);
  }
  FinishDownload(d, ContentError::None, {});
}

void ContentStore::FinishDownload(const std::shared_ptr<ContentDownload>& d, ContentError error, std::string message) {
  if (error != ContentError::None) {
    Log::Warning("Content download of \"" + d->key_ + "\" failed: " + message);
    // Ended before the aborts, so that their callbacks meet a finished download in OnFetchDone.
    d->Fail(error, message);
    for (auto& f : d->fetches_) f->transfer->Abort();
  } else {
    Log::Info("Content download of \"" + d->key_ + "\" done");
    // The archives are in the cache by now, so callbacks can read them at once.
    d->Succeed();
  }
  std::error_code ec;
  fs::remove_all(d->stagingFolder_, ec);
}

bool ContentStore::ClearCachedDependencies(const std::string& name) {
  auto closure = catalogue().Closure(name);
  if (!closure) return false;
  // False means that something stayed: a group in use or a folder that could not be removed.
  // Groups with nothing cached count as cleared.
  bool all = true;
  for (const ContentGroupEntry* g : *closure) {
    // Only the group of a loaded asset is counted, not that group's dependencies.
    if (loadedCount(g->name) > 0) {
      Log::Warning("Content group \"" + g->name + "\" is in use and stays cached");
      all = false;
      continue;
    }
    std::error_code ec;
    fs::remove_all(fs::path(settings_.cacheFolder) / g->name, ec);
    if (ec) all = false;
  }
  return all;
}

int ContentStore::PruneCache() {
  int removed = 0;
  std::error_code ec;
  // Folders are collected before anything is deleted, so the directory is not changed while it is
  // being listed. Plain files such as catalog.json are left alone.
  std::vector<fs::path> folders;
  for (const auto& folder : fs::directory_iterator(settings_.cacheFolder, ec))
    if (folder.is_directory(ec)) folders.push_back(folder.path());
  for (const fs::path& folder : folders) {
    const std::string name = folder.filename().string();
    // The staging folder (".staging") is the store's own; groups in use stay.
    if (name.empty() || name.front() == '.' || loadedCount(name) > 0) continue;
    const ContentGroupEntry* g = catalogue().FindGroup(name);
    std::vector<fs::path> stale;
    // Everything but the archive the current catalogue names is stale; for a group it no longer
    // lists, that is the whole content.
    for (const auto& file : fs::directory_iterator(folder, ec))
      if (!g || file.path() != fs::path(CachePath(*g))) stale.push_back(file.path());
    for (const fs::path& p : stale)
      if (fs::remove_all(p, ec) > 0 && !ec) ++removed;
    if (!g) fs::remove(folder, ec);
  }
  return removed;
}

// --- Catalogue updates -----------------------------------------------------

std::shared_ptr<ContentCatalogueCheck> ContentStore::CheckForCatalogueUpdates() {
  auto check = std::make_shared<ContentCatalogueCheck>();
  if (!settings_.http || settings_.remoteBaseUrl.empty()) {
    check->Succeed();  // nothing to compare with
    return check;
  }
  HttpRequest r;
  r.url = settings_.remoteBaseUrl + "/" + kCatalogueHashFile;
  r.caFile = settings_.caFile;
  r.connectTimeout = settings_.connectTimeout;
  r.stallSeconds = settings_.stallSeconds;
  r.maxBodyBytes = 1024;
  auto t = settings_.http->Send(std::move(r));
  transfers_.push_back(t);
  Track(check);
  t->OnDone([this, check](HttpTransfer& t) {
    std::erase_if(transfers_, [&t](const auto& p) { return p.get() == &t; });
    if (!t.succeeded()) {
      check->Fail(ContentError::Catalogue, "couldn't fetch the catalogue hash: " + t.error());
      return;
    }
    std::string hash = Trimmed(t.body());
    if (!IsSha256Hex(hash)) {
      check->Fail(ContentError::Catalogue, "the catalogue hash is not a SHA-256");
      return;
    }
    // The id and the served hash are both taken over the exact catalogue text, so equal values
    // mean an unchanged catalogue. With none stored, the remote one counts as changed.
    if (!remote_ || remote_->id != hash) check->changed_.push_back(kRemoteCatalogue);
    check->Succeed();
  });
  return check;
}

std::shared_ptr<ContentOperation> ContentStore::UpdateCatalogues(std::vector<std::string> ids) {
  auto op = std::make_shared<ContentOperation>();
  // An empty list means every catalogue; a list without the remote one leaves nothing to do.
  if (!ids.empty() && std::find(ids.begin(), ids.end(), kRemoteCatalogue) == ids.end()) {
    op->Succeed();
    return op;
  }
  if (!settings_.http || settings_.remoteBaseUrl.empty()) {
    op->Fail(ContentError::NoServer, "no content server to update the catalogue from");
    return op;
  }
  HttpRequest r;
  r.url = settings_.remoteBaseUrl + "/" + kCatalogueFile;
  r.caFile = settings_.caFile;
  r.connectTimeout = settings_.connectTimeout;
  r.stallSeconds = settings_.stallSeconds;
  r.maxBodyBytes = kMaxCatalogueBytes;
  auto t = settings_.http->Send(std::move(r));
  transfers_.push_back(t);
  Track(op);
  t->OnDone([this, op](HttpTransfer& t) {
    std::erase_if(transfers_, [&t](const auto& p) { return p.get() == &t; });
    if (!t.succeeded()) {
      Log::Warning("Content catalogue update failed: " + t.error());
      op->Fail(ContentError::Catalogue, "couldn't fetch the catalogue: " + t.error());
      return;
    }
    std::string error;
    // Parsed before it is stored, so a bad catalogue replaces neither the file nor the one in
    // memory.
    auto cat = ContentCatalogue::Parse(t.body(), true, &error);
    if (!cat) {
      Log::Error("Fetched content catalogue is invalid, the current one stays: " + error);
      op->Fail(ContentError::Catalogue, "invalid catalogue: " + error);
      return;
    }
    // Stored before it is used, and byte for byte as fetched, so the id is the same when the next
    // run reads it.
    if (!WriteFileAtomic(settings_.cacheFolder + "/" + kCatalogueFile, t.body())) {
      op->Fail(ContentError::Storage, "couldn't store the catalogue");
      return;
    }
    // Entries of the earlier remote catalogue die here; pointers into it must not be kept across
    // callbacks.
    remote_ = std::move(*cat);
    Log::Info("Content catalogue updated (" + remote_->id.substr(0, 12) + ")");
    op->Succeed();
  });
  return op;
}

// --- Assets ----------------------------------------------------------------

bool ContentStore::ReadAsset(const ContentGroupEntry& g, const std::string& asset, std::string& out,
                             std::string& why) const {
  std::string path;
  if (Where(g, &path) == Place::Missing) {
    why = "group \"" + g.name + "\" is not on this device";
    return false;
  }
  // A folder group occurs only in the built-in catalogue, as a remote one may not list any.
  // Otherwise path is an archive.
  if (g.folder && !remote_) {
    auto bytes = ReadFile(path + "/" + asset);
    if (!bytes) {
      why = "can't read " + path + "/" + asset;
      return false;
    }
    out = std::move(*bytes);
    return true;
  }
  std::string error;
  auto index = ReadPackIndex(path, &error);
  if (!index) {
    why = error;
    return false;
  }
  for (const auto& e : *index)
    if (e.path == asset) {
      auto bytes = ReadPackEntry(path, e);
      if (!bytes) {
        why = "can't read " + asset + " from " + path;
        return false;
      }
      out = std::move(*bytes);
      return true;
    }
  why = path + " has no " + asset;
  return false;
}

// Gives the place of the bytes instead of the bytes. For a plain file the range is the whole file
// from 0; for a packed asset it is the entry's slice of the archive.
std::optional<ContentFileRange> ContentStore::FileRange(const ContentGroupEntry& g, const std::string& asset) const {
  std::string path;
  if (Where(g, &path) == Place::Missing) return std::nullopt;
  std::error_code ec;
  if (g.folder && !remote_) {
    std::string file = path + "/" + asset;
    uint64_t size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    return ContentFileRange{file, 0, size};
  }
  auto index = ReadPackIndex(path);
  if (!index) return std::nullopt;
  for (const auto& e : *index)
    if (e.path == asset) return ContentFileRange{path, e.offset, e.size};
  return std::nullopt;
}

std::optional<ContentFileRange> ContentStore::AssetFileRange(const std::string& key) const {
  const ContentKeyEntry* k = catalogue().FindKey(key);
  if (!k) return std::nullopt;
  // Parse refuses keys to unknown groups, so FindGroup can't return null here.
  return FileRange(*catalogue().FindGroup(k->group), k->asset);
}

int ContentStore::loadedCount(const std::string& group) const {
  auto it = loaded_.find(group);
  return it == loaded_.end() ? 0 : it->second;
}

std::shared_ptr<ContentLoad> ContentStore::LoadAsset(const std::string& key) {
  auto load = std::make_shared<ContentLoad>();
  load->location_.key = key;
  const ContentKeyEntry* k = catalogue().FindKey(key);
  if (!k) {
    // Tells a name that exists but is not a single asset from one that is unknown, for the message
    // alone.
    bool label = catalogue().Closure(key).has_value();
    std::string why = label ? "\"" + key + "\" names a group or label, not one asset" : "no asset \"" + key + "\"";
    Log::Warning("Content load: " + why);
    load->Fail(ContentError::NoKey, why);
    return load;
  }
  load->location_.group = k->group;
  load->location_.asset = k->asset;
  // With nothing to fetch, the load is finished before it is returned.
  if (DownloadSize(key).value_or(0) == 0) {
    FinishLoad(load);
    return load;
  }
  auto download = DownloadDependencies(key);
  Track(load);
  download->OnCompleted([this, load](ContentOperation& op) {
    if (!op.succeeded())
      load->Fail(op.error(), op.errorMessage());
    else
      FinishLoad(load);
  });
  return load;
}

void ContentStore::FinishLoad(const std::shared_ptr<ContentLoad>& load) {
  // The catalogue may have changed while the groups were fetched: look the key up again.
  const ContentKeyEntry* k = catalogue().FindKey(load->location_.key);
  if (!k) {
    load->Fail(ContentError::NoKey, "no asset \"" + load->location_.key + "\"");
    return;
  }
  const ContentGroupEntry* g = catalogue().FindGroup(k->group);
  std::string why;
  if (!ReadAsset(*g, k->asset, load->bytes_, why)) {
    Log::Error("Content load of \"" + load->location_.key + "\" failed: " + why);
    load->Fail(ContentError::BadAsset, why);
    return;
  }
  load->location_.group = k->group;
  load->location_.asset = k->asset;
  load->location_.local = true;
  load->location_.builtIn = Where(*g, nullptr) == Place::BuiltIn;
  // Counted before Succeed, because a callback may release the load at once.
  load->holdsGroup_ = true;
  ++loaded_[k->group];
  load->Succeed();
}

void ContentStore::Release(const std::shared_ptr<ContentLoad>& load) {
  if (!load || !load->holdsGroup_) return;
  load->holdsGroup_ = false;
  // Swapping with an empty string gives the memory back; clear() could keep it.
  std::string().swap(load->bytes_);
  // Uses the group recorded by FinishLoad, which stays right if the catalogue has changed since. A
  // count of 0 is erased, so the group reads as not in use.
  auto it = loaded_.find(load->location_.group);
  if (it != loaded_.end() && --it->second <= 0) loaded_.erase(it);
}

std::shared_ptr<ContentInstantiation> ContentStore::InstantiateByKey(const std::string& key, SceneObject* parent) {
  auto op = std::make_shared<ContentInstantiation>();
  if (!instantiator_) {
    op->Fail(ContentError::Instantiate, "no instantiator is set");
    return op;
  }
  Ref<SceneObject> parentRef(parent);
  // An empty parentRef can mean that no parent was asked for or that it was destroyed since; this
  // flag tells the two apart.
  bool wantsParent = parent != nullptr;
  auto load = LoadAsset(key);
  Track(op);
  // load is captured in its own callback, which keeps it alive until it ends; the callback list is
  // dropped at that point.
  load->OnCompleted([this, op, load, parentRef, wantsParent](ContentOperation&) {
    if (!load->succeeded()) {
      op->Fail(load->error(), load->errorMessage());
      return;
    }
    if (wantsParent && !parentRef) {
      Release(load);
      op->Fail(ContentError::Instantiate, "the parent was destroyed during the load");
      return;
    }
    // The instantiator is tested again, as it may have been cleared during the load. The bytes are
    // freed right after the call.
    SceneObject* made = instantiator_ ? instantiator_(load->bytes(), load->location(), parentRef.get()) : nullptr;
    Release(load);
    if (!made) {
      op->Fail(ContentError::Instantiate, "\"" + load->location().key + "\" could not be instantiated");
      return;
    }
    op->object_ = made;
    op->Succeed();
  });
  return op;
}

}  // namespace engine
