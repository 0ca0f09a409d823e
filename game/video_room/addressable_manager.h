#pragma once
// Downloadable content groups: a thin layer over the content store.
//
//   AddressableManager::Instance()->SetTask("brushing_song", onDone, onFailure, onProgress);
//
// A task checks that the key is in the catalogue (else 402), measures it,
// downloads it with progress about once a frame and ends with exactly one
// report: the download event when the groups are on the device, the failure
// event (message and code) otherwise. Every task ends after its last report
// and the manager's pruning routine then lets it go.
//
// The first task brings the catalogue up to date before it looks its key up
// (as AddressableInit does when it runs first). AddressableInit() brings the
// catalogue up to date and prunes the
// cache only after a successful update, of what the new catalogue no longer
// names: a failed update leaves the cache as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_store.h"
#include "engine/core/routine.h"
#include "game/base/singleton.h"

namespace game {

// Codes of content-download failures (one of them a text, as the kit has it).
struct ErrorCode {
  static constexpr int32_t GAME_DOWNLOAD_COMMONERROR = 400;
  static constexpr int32_t GAME_DOWNLOAD_ADRESSABLE_LABELING_FAILURE = 401;
  static constexpr int32_t GAME_DOWNLOAD_ADRESSABLE_NO_KEY = 402;
  static constexpr int32_t GAME_DOWNLOAD_ADRESSABLE_CATALOG = 403;
  static constexpr int32_t GAME_DOWNLOAD_ADRESSABLE_BUNDLE = 404;
  static constexpr int32_t GAME_FRAMEWORK_RESOURCE_NOT_FOUND = 300;
  static constexpr const char* GAME_WORKINGGAME_COMMON = "GAMECODE";
  static constexpr int32_t GAME_WRAPPER_NOGAME = 100;
  static constexpr int32_t GAME_WRAPPER_JSON_PARSING_FAILURE = 101;
};

// The texts handed to failure callbacks, exactly as the kit words them.
struct ErrorMessage {
  static constexpr const char* GAME_DOWNLOAD_COMMONERROR = "Adressable commonError ";
  static constexpr const char* GAME_DOWNLOAD_ADRESSABLE_LABELING_FAILURE = "Adressable labelng failure";
  static constexpr const char* GAME_DOWNLOAD_ADRESSABLE_NO_KEY = "There is no adressable key";
  static constexpr const char* GAME_DOWNLOAD_ADRESSABLE_CATALOG = "Adressable catalog error ";
  static constexpr const char* GAME_DOWNLOAD_ADRESSABLE_BUNDLE = "Adressable bundle error ";
  static constexpr const char* GAME_FRAMEWORK_COMMON = "GAMECODE";
  static constexpr const char* GAME_FRAMEWORK_RESOURCE_NOT_FOUND = "There is no game resource";
  static constexpr const char* GAME_WORKINGGAME_COMMON = "GAMECODE";
  static constexpr const char* GAME_WRAPPER_NOGAME = "There is no game in this version";
  static constexpr const char* GAME_WRAPPER_JSON_PARSING_FAILURE = "Json Parsing failure";
};

// Where the content groups are.
struct AddressableWrapper {
  static bool isTest;
  // The path of the catalogue and groups on the game's server.
  static constexpr const char* kRemoteFolder = "Hospital/hot/Test/update/addressable";
  // Their address on the game's one server (logged); empty when none is set.
  static std::string remotePath();
};

using DownloadEvent = std::function<void(bool)>;
using FailureEvent = std::function<void(const std::string& message, int code)>;
using ProgressEvent = std::function<void(float)>;

class AddressableDownloadTask {
 public:
  AddressableDownloadTask(DownloadEvent downloadEvent, FailureEvent failureEvent, ProgressEvent progressEvent);

  engine::Routine RequestDownloadBundle(engine::ContentStore* store, std::string key);
  // True once the key is in the store's catalogue.
  static bool IsAddresableAssetKeyExsist(const engine::ContentStore& store, const std::string& key);
  void CheckDownloadState(uint64_t size);
  // True once the task has made its one report.
  bool IsDownaldEnd() const { return m_isEndDownloadTask; }
  bool m_isDownload = false;

 private:
  engine::Routine DownloadBundle(engine::ContentStore* store, std::string key);
  void CompletedBundleDownload(const engine::ContentOperation& operation);
  void Fail(const char* message, int code);

  std::shared_ptr<engine::ContentDownload> m_asyncDownload;
  bool m_isEndDownloadTask = false;
  DownloadEvent m_downloadCompleteEvent;
  FailureEvent m_downloadFailureEvent;
  ProgressEvent m_downloadProgressEvent;
};

class AddressableManager : public Singleton<AddressableManager> {
 public:
  // Tasks started and not yet pruned.
  static std::vector<std::shared_ptr<AddressableDownloadTask>> m_addressableDownloadTasks;

  // The store tasks use (tests give one); otherwise one of the manager's own
  // on the remote path, made on first use.
  void SetStore(engine::ContentStore* store) { store_ = store; }
  engine::ContentStore* store();

  // Starts a task for `bundleKey`; all results come through the callbacks.
  void SetTask(const std::string& bundleKey, DownloadEvent downloadEvent, FailureEvent failureEvent,
               ProgressEvent progressEvent);
  // Get(), then the pruning routine.
  engine::Routine AddressableInit();
  // Brings the catalogue up to date; errors are logged, never passed on.
  engine::Routine Get();
  // The catalogue update; false with `*error` set when it failed.
  engine::Routine CheckCatalog(std::string key, bool* ok, std::string* error);
  // Every frame, lets ended tasks go.
  engine::Routine CorCheckEndDownloadTask();

  void OnStart() override;
  void OnDestroyed() override;

 private:
  // Runs Get() once for the tasks, or waits for the run that is going on.
  engine::Routine EnsureCatalogue();
  enum class Catalogue { Unchecked, Checking, Checked };
  Catalogue catalogue_ = Catalogue::Unchecked;
  engine::RoutineHandle m_corCheckEndDownloadTask;
  engine::ContentStore* store_ = nullptr;
  std::unique_ptr<engine::ContentStore> ownStore_;
};

}  // namespace game
