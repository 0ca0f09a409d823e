#pragma once
// AssetLoader: the game's door to its addressable content. Pages, object
// templates and data records are asked for by key ("LoadingPage",
// "GameStep", "elephantData"); where they come from is decided here:
//
// 1. A content store, when one is installed (SetStore): its catalogue maps
//    the key to a group and an asset, fetched first when not on the device.
// 2. Otherwise, or when the store has no such key, the built-in resources:
//    the key is looked up as "<folder>/<key>" in each built-in folder in
//    order ("pages/LoadingPage"), then as the key itself.
//
// Every operation completes through an AsyncOperation so callers wait the
// same way whichever source answers (built-in answers are done at once).
//
//   auto op = AssetLoader::InstantiateAsync("LoadingPage");
//   co_await engine::WaitOperation(op);
//   if (engine::SceneObject* page = op->object()) ...
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/content/content_store.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace game {

// An operation of the loader: running, then done with a result or an error.
class AssetOperation : public engine::AsyncOperation {
 public:
  bool IsDone() const override { return done_; }
  bool succeeded() const { return done_ && error_.empty(); }
  // Why it failed; empty on success.
  const std::string& error() const { return error_; }

  void Succeed() { done_ = true; }
  void Fail(std::string why) {
    error_ = why.empty() ? "failed" : std::move(why);
    done_ = true;
  }

 private:
  bool done_ = false;
  std::string error_;
};

// Making an object from a prefab asset.
class InstantiateOperation : public AssetOperation {
 public:
  // The new root object; nullptr on failure or once it is destroyed.
  engine::SceneObject* object() const { return object_.get(); }
  engine::Ref<engine::SceneObject> object_;
};

// Loading a data record; `record` holds it on success.
class RecordOperation : public AssetOperation {
 public:
  std::shared_ptr<void> record;
  // The store's hold on the asset's group, released by AssetLoader::Release.
  std::shared_ptr<engine::ContentLoad> content;
};

// Fetching what a key or group needs from the content server.
class DownloadOperation : public AssetOperation {
 public:
  // Fraction fetched, 0..1 (1 once succeeded).
  float Progress() const override;
  std::shared_ptr<engine::ContentDownload> download;
};

template <class T>
class RecordLoad : public RecordOperation {
 public:
  // The record once loaded; nullptr before and on failure.
  std::shared_ptr<T> Result() const { return std::static_pointer_cast<T>(record); }
};

class AssetLoader {
 public:
  // The content store asked first (not owned; nullptr: built-in only). The
  // loader installs its prefab instantiator on the store.
  static void SetStore(engine::ContentStore* store);
  static engine::ContentStore* store();

  // Folders of the built-in resources searched for a key, in order
  // (default: "pages", "scenes").
  static void SetBuiltInFolders(std::vector<std::string> folders);
  static const std::vector<std::string>& builtInFolders();

  // Builds the prefab `key` under `parent` (nullptr: a root of the active
  // scene). Failures are logged and reported by the operation.
  static std::shared_ptr<InstantiateOperation> InstantiateAsync(const std::string& key,
                                                                engine::SceneObject* parent = nullptr);
  // Loads the data record `key`, which must be of type T.
  template <class T>
  static std::shared_ptr<RecordLoad<T>> LoadAssetAsync(const std::string& key) {
    auto op = std::make_shared<RecordLoad<T>>();
    LoadRecordInto(key, typeid(T), *op, op);
    return op;
  }
  // Gives a loaded record back; the store may then drop its group.
  static void Release(const std::shared_ptr<RecordOperation>& op);
  // Destroys an instance made by InstantiateAsync (at the end of the frame).
  static void ReleaseInstance(engine::SceneObject* instance);

  // Bytes still to fetch for a key or group: 0 when everything is on the
  // device (always, without a store); nullopt when the store does not know it.
  static std::optional<uint64_t> GetDownloadSize(const std::string& keyOrGroup);
  // Fetches what a key or group needs; fails at once without a store.
  static std::shared_ptr<DownloadOperation> DownloadDependenciesAsync(const std::string& keyOrGroup);

  // Back to no store and the default folders (tests).
  static void ResetForTests();

 private:
  static void LoadRecordInto(const std::string& key, const std::type_info& type, RecordOperation& op,
                             std::shared_ptr<RecordOperation> keep);
  // The resource path of `key` among the built-in folders for a kind, or nullopt.
  static std::optional<std::string> BuiltInPath(const std::string& key, const char* kind);
};

}  // namespace game
