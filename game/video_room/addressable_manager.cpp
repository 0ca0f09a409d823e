/*
 * Fetches content groups from the game's server in routines spread over frames. SetTask lists a
 * task and starts a routine that first passes the catalogue gate, then looks up the key, downloads
 * and reports through the task's callbacks. The gate is the catalogue_ state, moved by Get and
 * awaited by EnsureCatalogue. A report sets the task's end flag, and a separate endless routine
 * drops flagged tasks from the static list.
 */
#include "game/video_room/addressable_manager.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/base/server_address.h"
#include "game/video_room/http_manager.h"

namespace game {

bool AddressableWrapper::isTest = false;

std::string AddressableWrapper::remotePath() {
  std::string url = ServerAddress::Url(kRemoteFolder);
  engine::Log::Info("Addressable remote path: " + (url.empty() ? std::string("(no server)") : url));
  return url;
}

// --- Download task -----------------------------------------------------------

AddressableDownloadTask::AddressableDownloadTask(DownloadEvent downloadEvent, FailureEvent failureEvent,
                                                 ProgressEvent progressEvent)
    : m_downloadCompleteEvent(std::move(downloadEvent)),
      m_downloadFailureEvent(std::move(failureEvent)),
      m_downloadProgressEvent(std::move(progressEvent)) {}

// A key that is known but has no locations counts as missing, since there would be nothing to
// fetch for it.
bool AddressableDownloadTask::IsAddresableAssetKeyExsist(const engine::ContentStore& store, const std::string& key) {
  return store.HasKey(key) && !store.Locations(key).empty();
}

// The flag is set for size 0 too, so the complete event later receives true even when there was
// nothing left to fetch. Size 0 merely goes unlogged.
void AddressableDownloadTask::CheckDownloadState(uint64_t size) {
  if (size != 0) engine::Log::Info("Addressable download size: " + std::to_string(size) + " bytes");
  m_isDownload = true;
}

// The end flag is raised before the callback, so the task already counts as ended while the
// callback runs. A missing failure callback is allowed.
void AddressableDownloadTask::Fail(const char* message, int code) {
  m_isEndDownloadTask = true;
  if (m_downloadFailureEvent) m_downloadFailureEvent(message, code);
}

engine::Routine AddressableDownloadTask::RequestDownloadBundle(engine::ContentStore* store, std::string key) {
  m_isEndDownloadTask = false;
  co_await DownloadBundle(store, std::move(key));
}

engine::Routine AddressableDownloadTask::DownloadBundle(engine::ContentStore* store, std::string key) {
  // A null store is reported exactly like an unknown key: the failure event gets code 402.
  if (!store || !IsAddresableAssetKeyExsist(*store, key)) {
    engine::Log::Warning("Addressable key \"" + key + "\" does not exist");
    Fail(ErrorMessage::GAME_DOWNLOAD_ADRESSABLE_NO_KEY, ErrorCode::GAME_DOWNLOAD_ADRESSABLE_NO_KEY);
    co_return;
  }
  // An unknown size is taken as 0 and does not stop the download.
  CheckDownloadState(store->DownloadSize(key).value_or(0));
  m_asyncDownload = store->DownloadDependencies(key);
  // The local pointer keeps the operation alive across the frames this routine waits, whatever
  // happens to the member.
  std::shared_ptr<engine::ContentDownload> op = m_asyncDownload;
  while (!op->IsDone()) {
    co_await engine::NextFrame{};
    // Asked again after the wait, so that no progress follows the end of the operation. A download
    // that is done at once reports no progress at all.
    if (!op->IsDone() && m_downloadProgressEvent) m_downloadProgressEvent(op->Progress());
  }
  CompletedBundleDownload(*op);
  m_asyncDownload.reset();
}

void AddressableDownloadTask::CompletedBundleDownload(const engine::ContentOperation& operation) {
  // Only groups that are really on the device count as downloaded.
  if (!operation.succeeded()) {
    engine::Log::Warning(std::string("Addressable download failed (") + engine::ContentErrorName(operation.error()) +
                         "): " + operation.errorMessage());
    Fail(ErrorMessage::GAME_DOWNLOAD_ADRESSABLE_BUNDLE, ErrorCode::GAME_DOWNLOAD_ADRESSABLE_BUNDLE);
    return;
  }
  engine::Log::Info("Addressable download succeeded");
  // As in Fail, the flag goes up before the callback is called.
  m_isEndDownloadTask = true;
  if (m_downloadCompleteEvent) m_downloadCompleteEvent(m_isDownload);
}

// --- Manager -----------------------------------------------------------------

std::vector<std::shared_ptr<AddressableDownloadTask>> AddressableManager::m_addressableDownloadTasks;

engine::ContentStore* AddressableManager::store() {
  // A store given through SetStore wins, even if an own one has been made already. It is not owned
  // here.
  if (store_) return store_;
  if (!ownStore_) {
    engine::ContentStoreSettings s;
    // The server address and the HTTP client are read once, when the own store is made. Both must
    // be set before the first use; a later change does not reach this store.
    s.remoteBaseUrl = AddressableWrapper::remotePath();
    s.http = HttpManager::Client();
    ownStore_ = std::make_unique<engine::ContentStore>(s);
  }
  return ownStore_.get();
}

void AddressableManager::SetTask(const std::string& bundleKey, DownloadEvent downloadEvent, FailureEvent failureEvent,
                                 ProgressEvent progressEvent) {
  auto task = std::make_shared<AddressableDownloadTask>(std::move(downloadEvent), std::move(failureEvent),
                                                        std::move(progressEvent));
  // The list and the routine share ownership, so pruning or clearing the list does not destroy a
  // task whose routine still runs.
  m_addressableDownloadTasks.push_back(task);
  // The routine keeps its task alive until it has made its report.
  StartRoutine(
      [](AddressableManager* m, std::shared_ptr<AddressableDownloadTask> t, std::string key) -> engine::Routine {
        // Manager, task and key come in as parameters because a coroutine copies those into its
        // frame. Lambda captures would be gone with the temporary closure after the first
        // suspension.
        co_await m->EnsureCatalogue();
        co_await t->RequestDownloadBundle(m->store(), std::move(key));
      }(this, task, bundleKey));
}

engine::Routine AddressableManager::EnsureCatalogue() {
  // Checked means that a run has ended, not that it succeeded: after a failure tasks go on with
  // the catalogue at hand, and the check is not repeated for each of them.
  if (catalogue_ == Catalogue::Checked) co_return;
  if (catalogue_ == Catalogue::Checking) {
    // Another routine is inside Get; waiting for it keeps a second update from running alongside.
    co_await engine::Until([this] { return catalogue_ != Catalogue::Checking; });
    co_return;
  }
  co_await Get();
}

void AddressableManager::OnStart() {
  // Tasks are let go after their report whether or not AddressableInit runs.
  if (!m_corCheckEndDownloadTask) m_corCheckEndDownloadTask = StartRoutine(CorCheckEndDownloadTask());
}

engine::Routine AddressableManager::AddressableInit() {
  co_await Get();
  // The handle test keeps a second pruning loop from starting when OnStart has already started
  // one.
  if (!m_corCheckEndDownloadTask) m_corCheckEndDownloadTask = StartRoutine(CorCheckEndDownloadTask());
}

engine::Routine AddressableManager::Get() {
  // Set before the first wait, so that tasks started meanwhile wait in EnsureCatalogue instead of
  // calling Get themselves.
  catalogue_ = Catalogue::Checking;
  engine::Log::Info("Addressable initialisation starts");
  AddressableWrapper::isTest = false;
  bool ok = true;
  std::string error;
  // The two pointers lead into this routine's own frame, which lives on while it waits for the
  // check.
  co_await CheckCatalog("default", &ok, &error);
  if (!ok) engine::Log::Warning("Addressable initialisation: " + error);
  catalogue_ = Catalogue::Checked;
}

// Works in two steps, check then update, and writes to ok and error only on failure, so the caller
// must preset ok to true. The key serves as a label in the log.
engine::Routine AddressableManager::CheckCatalog(std::string key, bool* ok, std::string* error) {
  engine::ContentStore* s = store();
  auto check = s->CheckForCatalogueUpdates();
  co_await engine::WaitOperation(check);
  if (!check->succeeded()) {
    *ok = false;
    *error = "catalogue check failed: " + check->errorMessage();
    co_return;
  }
  // Nothing changed: ok stays true, and the cache is not pruned either.
  if (check->changed().empty()) co_return;
  engine::Log::Info("Addressable catalogue update starts");
  auto update = s->UpdateCatalogues(check->changed());
  co_await engine::WaitOperation(update);
  if (!update->succeeded()) {
    // The catalogue and the cache in use stay as they were.
    *ok = false;
    *error = "catalogue check failed: " + update->errorMessage();
    co_return;
  }
  // Only now: drop the cached groups of `key` the new catalogue no longer names.
  const int pruned = s->PruneCache();
  engine::Log::Info("Addressable catalogue update ended (" + key + ": " + std::to_string(pruned) +
                    " stale files removed)");
}

engine::Routine AddressableManager::CorCheckEndDownloadTask() {
  for (;;) {
    auto& tasks = m_addressableDownloadTasks;
    // For tasks ended, running, ended, remove_if moves the running one to the front and erase cuts
    // off the rest.
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const auto& t) { return t->IsDownaldEnd(); }),
                tasks.end());
    // Gives the frame back; without this wait the endless loop would never return.
    co_await engine::NextFrame{};
  }
}

void AddressableManager::OnDestroyed() {
  // The pruning routine ends with this component.
  m_corCheckEndDownloadTask = {};
  // The list is static and would otherwise outlive this manager, handing its tasks to the next
  // one.
  m_addressableDownloadTasks.clear();
  ownStore_.reset();
}

}  // namespace game
