#pragma once
// The content store: assets addressed by key, grouped into groups that are
// shipped with the game (a built-in folder) or fetched from a content server
// into a bundle cache under the persistent data folder.
//
//   ContentStore store({.builtInFolder = dataPath + "/content", .remoteBaseUrl = url, .http = &http});
//   auto download = store.DownloadDependencies("video1_pad_");
//   co_await WaitOperation(download);
//   auto load = store.LoadAsset("elephantPatient");
//
// The game works with no server: the built-in catalogue and groups are used
// until a remote catalogue has been fetched (it is kept in the cache for later
// runs). A group of the remote catalogue whose hash equals a built-in group's
// is read from the built-in copy. Downloads are checked against the catalogue's
// size and SHA-256 and enter the cache only whole: a download that fails
// leaves the cache exactly as it was.
//
// Everything runs on the main thread; operations finish inside the HTTP
// client's Poll() (or at once, when nothing needs fetching).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_catalogue.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {

class HttpClient;
class HttpTransfer;
class ContentStore;

enum class ContentError {
  None,
  NoKey,         // the key or label is not in the catalogue
  NoServer,      // something must be fetched but no content server is set
  Network,       // the server could not be reached, or the answer was cut off
  Server,        // the server answered with an error status
  Verification,  // a download's size or hash differs from the catalogue
  Storage,       // the cache could not be written
  Catalogue,     // a catalogue could not be fetched or is invalid
  BadAsset,      // a local group is missing, damaged or lacks the asset
  Instantiate,   // no instantiator is set, or it refused the asset
  Cancelled,     // the store went away first
};
const char* ContentErrorName(ContentError error);

// Base of every store operation: running, then succeeded or failed once.
class ContentOperation : public AsyncOperation {
 public:
  enum class Status { Running, Succeeded, Failed };
  bool IsDone() const override { return status_ != Status::Running; }
  Status status() const { return status_; }
  bool succeeded() const { return status_ == Status::Succeeded; }
  ContentError error() const { return error_; }
  const std::string& errorMessage() const { return message_; }
  // Called once on the main thread when the operation ends; at once if it has.
  void OnCompleted(std::function<void(ContentOperation&)> callback);

 protected:
  friend class ContentStore;
  void Succeed();
  void Fail(ContentError error, std::string message);

 private:
  Status status_ = Status::Running;
  ContentError error_ = ContentError::None;
  std::string message_;
  std::vector<std::function<void(ContentOperation&)>> callbacks_;
};

// Fetching the groups a key needs.
class ContentDownload : public ContentOperation {
 public:
  // Bytes received / bytes to fetch; 1 once succeeded.
  float Progress() const override;
  uint64_t bytesTotal() const { return total_; }
  uint64_t bytesReceived() const;
  const std::string& key() const { return key_; }

 private:
  friend class ContentStore;
  struct Fetch;
  std::string key_;
  uint64_t total_ = 0;
  std::string stagingFolder_;
  std::vector<std::shared_ptr<Fetch>> fetches_;
};

// Where an asset lives.
struct ContentLocation {
  std::string key;  // the asset's own key (its path inside the content)
  std::string group;
  std::string asset;   // path inside the group
  bool local = false;  // built-in or cached: loadable without a download
  bool builtIn = false;
};

// A byte range of a file on this device that holds one asset.
struct ContentFileRange {
  std::string file;
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Loading one asset's bytes (fetching its groups first when needed).
class ContentLoad : public ContentOperation {
 public:
  const std::string& bytes() const { return bytes_; }
  const ContentLocation& location() const { return location_; }

 private:
  friend class ContentStore;
  std::string bytes_;
  ContentLocation location_;
  bool holdsGroup_ = false;
};

// Asking the server whether its catalogue changed.
class ContentCatalogueCheck : public ContentOperation {
 public:
  // Identifiers of catalogues with updates (for UpdateCatalogues).
  const std::vector<std::string>& changed() const { return changed_; }

 private:
  friend class ContentStore;
  std::vector<std::string> changed_;
};

class ContentInstantiation : public ContentOperation {
 public:
  SceneObject* object() const { return object_.get(); }

 private:
  friend class ContentStore;
  Ref<SceneObject> object_;
};

struct ContentStoreSettings {
  std::string builtInFolder;  // holds "catalog.json" and the groups shipped with the game
  std::string cacheFolder;    // empty: persistentDataPath() + "/bundles"
  std::string remoteBaseUrl;  // where "catalog.json", "catalog.hash" and groups are; empty: no server
  HttpClient* http = nullptr;
  std::string caFile;  // trust anchor for a private server
  double connectTimeout = 15;
  int stallSeconds = 30;
};

class ContentStore {
 public:
  // The identifier of the remote catalogue in update checks.
  static constexpr const char* kRemoteCatalogue = "remote";

  explicit ContentStore(ContentStoreSettings settings);
  ~ContentStore();  // running operations fail with Cancelled
  ContentStore(const ContentStore&) = delete;
  ContentStore& operator=(const ContentStore&) = delete;

  // --- Catalogue -------------------------------------------------------
  const ContentCatalogue& catalogue() const;
  bool usingRemoteCatalogue() const { return remote_.has_value(); }
  std::shared_ptr<ContentCatalogueCheck> CheckForCatalogueUpdates();
  // Fetches the listed catalogues (all when empty) and, when valid, uses and
  // keeps them; on any failure the catalogue in use stays.
  std::shared_ptr<ContentOperation> UpdateCatalogues(std::vector<std::string> ids = {});
  bool HasKey(const std::string& keyOrLabel) const;
  // Every asset a key or label names; empty when unknown.
  std::vector<ContentLocation> Locations(const std::string& keyOrLabel) const;

  // --- Downloads -------------------------------------------------------
  // Bytes still to fetch for a key or label (0 when all is built in or
  // cached); nullopt when the name is unknown.
  std::optional<uint64_t> DownloadSize(const std::string& keyOrLabel) const;
  std::shared_ptr<ContentDownload> DownloadDependencies(const std::string& keyOrLabel);
  // Removes the cached groups a key or label needs. Groups with loaded assets
  // are kept (false is returned); built-in groups are never touched.
  bool ClearCachedDependencies(const std::string& keyOrLabel);
  // Removes what the catalogue in use no longer names: cached groups it does
  // not list and cached versions of a group other than the one it lists.
  // Groups with loaded assets stay. Returns the number of files removed.
  int PruneCache();

  // --- Assets ----------------------------------------------------------
  // Loads an asset's bytes, fetching its groups first when needed.
  std::shared_ptr<ContentLoad> LoadAsset(const std::string& key);
  // Gives back a loaded asset: its bytes are dropped and its group may be cleared.
  void Release(const std::shared_ptr<ContentLoad>& load);
  // Where a local asset's bytes are on disk (for streaming players); nullopt
  // when the key is unknown or its group is not on this device.
  std::optional<ContentFileRange> AssetFileRange(const std::string& key) const;
  // Number of loaded, unreleased assets of a group.
  int loadedCount(const std::string& group) const;

  // Turns a loaded asset (prefab text) into scene objects under `parent`.
  using Instantiator =
      std::function<SceneObject*(const std::string& text, const ContentLocation& where, SceneObject* parent)>;
  void SetInstantiator(Instantiator instantiator) { instantiator_ = std::move(instantiator); }
  std::shared_ptr<ContentInstantiation> InstantiateByKey(const std::string& key, SceneObject* parent = nullptr);

  const std::string& cacheFolder() const { return settings_.cacheFolder; }

 private:
  enum class Place { Missing, BuiltIn, Cached };
  Place Where(const ContentGroupEntry& g, std::string* path) const;
  std::string CachePath(const ContentGroupEntry& g) const;
  bool ReadAsset(const ContentGroupEntry& g, const std::string& asset, std::string& out, std::string& why) const;
  std::optional<ContentFileRange> FileRange(const ContentGroupEntry& g, const std::string& asset) const;
  void FinishLoad(const std::shared_ptr<ContentLoad>& load);
  void FinishDownload(const std::shared_ptr<ContentDownload>& d, ContentError error, std::string message);
  void OnFetchDone(const std::shared_ptr<ContentDownload>& d);
  std::shared_ptr<HttpTransfer> Fetch(const std::string& file, uint64_t maxBytes);
  void Track(std::shared_ptr<ContentOperation> op);

  ContentStoreSettings settings_;
  ContentCatalogue builtIn_;
  std::optional<ContentCatalogue> remote_;
  std::map<std::string, int> loaded_;  // group -> loaded assets
  Instantiator instantiator_;
  uint64_t nextDownload_ = 1;
  std::vector<std::shared_ptr<ContentOperation>> running_;  // kept alive until they end
  std::vector<std::shared_ptr<HttpTransfer>> transfers_;    // aborted when the store goes
};

}  // namespace engine
