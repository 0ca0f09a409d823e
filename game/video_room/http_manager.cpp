/*
 * Downloads one episode file at a time per manager, in a routine run by a host object created for
 * it. DownLoadVideo decides whether to start, keep or replace a download; DownloadFile sends the
 * request and polls it once a frame. Both sides meet in a shared State, which lets the routine
 * finish cleanly after its manager has aborted or gone. The client must be set through SetClient
 * before anything can be fetched.
 */
#include "game/video_room/http_manager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/base/game_data.h"
#include "game/base/routine_host.h"
#include "game/video_room/video_play_info.h"

namespace game {
namespace {

// One client for all managers, held as a plain pointer: whoever sets it keeps ownership.
engine::HttpClient* g_videoClient = nullptr;

// An MP4 file opens with a box whose type, at bytes 4..7, is "ftyp".
bool LooksLikeMp4(const std::string& head) { return head.size() >= 8 && head.compare(4, 4, "ftyp") == 0; }

bool FileIsThere(const std::string& file) {
  std::error_code ec;
  // The error_code overloads report failure without throwing. A failed file_size returns the
  // largest value, which passes the > 0 test, so ec has to be tested last. An empty file counts as
  // absent.
  return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0 && !ec;
}

}  // namespace

// What the download routine shares with its manager; it outlives either.
struct HttpManager::State {
  // Set only while a transfer is under way; null before sending and after the end.
  std::shared_ptr<engine::HttpTransfer> request;
  std::string currentDownloadFile;
  engine::Ref<RoutineHost> MonoHelper;
  engine::RoutineHandle DownloadFileCor;
  // Set by Abort: the routine ends at its next frame without a callback.
  bool cancelled = false;
};

int HttpManager::stallSeconds = 20;
// 512 shifted by 20 bits is 536,870,912 bytes, or 512 MiB. Like the other two settings it is
// copied into each request, so a change affects later downloads only.
uint64_t HttpManager::maxBodyBytes = uint64_t(512) << 20;
std::string HttpManager::caFile;

void HttpManager::SetClient(engine::HttpClient* client) { g_videoClient = client; }
engine::HttpClient* HttpManager::Client() { return g_videoClient; }

HttpManager::HttpManager() : state_(std::make_shared<State>()) {}
HttpManager::~HttpManager() { Abort(); }

std::string HttpManager::LocalFile(const std::string& videoId) {
  return (std::filesystem::path(GameData::Instance()->PathVideo(videoId)) / (videoId + ".mp4")).string();
}

bool HttpManager::isDownloading() const { return state_->request && !state_->request->IsDone(); }
const std::string& HttpManager::currentDownloadFile() const { return state_->currentDownloadFile; }
std::shared_ptr<engine::HttpTransfer> HttpManager::request() const { return state_->request; }

void HttpManager::Abort() {
  // The routine is not stopped from here (this may run while the scene is
  // torn down): it sees the cancellation, calls nothing and lets its host go.
  state_->cancelled = true;
  if (state_->request) state_->request->Abort();
  state_->request.reset();
  // The old routine keeps the old State with its cancelled flag. A fresh one lets the next
  // download start uncancelled.
  state_ = std::make_shared<State>();
}

void HttpManager::DownLoadVideo(const std::string& videoId, const std::string& videoUrl,
                                ProgressCallback callBackProgress, DoneCallback callBack) {
  if (!VideoPlayInfo::IsEpisode(videoId)) {
    engine::Log::Warning("HttpManager: \"" + videoId + "\" is not an episode; nothing is downloaded");
    return;
  }
  // A live host means that a download is still under way.
  if (state_->MonoHelper.get()) {
    // The running download keeps the callbacks it was started with; the ones passed now are
    // dropped. Another address aborts it and starts anew.
    if (state_->currentDownloadFile == videoUrl) return;  // that download goes on
    Abort();
  }
  auto* host = engine::SceneObject::Create("DownloadVideo_" + videoId)->Add<RoutineHost>();
  state_->MonoHelper = engine::Ref<RoutineHost>(host);
  state_->currentDownloadFile = videoUrl;
  state_->DownloadFileCor = host->DestroyWhenComplete(
      DownloadFile(state_, LocalFile(videoId), videoUrl, std::move(callBackProgress), std::move(callBack)), false);
}

engine::Routine HttpManager::DownloadFile(std::shared_ptr<State> state, std::string file, std::string url,
                                          ProgressCallback progress, DoneCallback done) {
  // Tested before the address and the client, so a file already on the device is delivered without
  // a server.
  if (FileIsThere(file)) {
    if (done && !state->cancelled) done(file);
    co_return;
  }
  engine::HttpClient* client = Client();
  if (url.empty() || !client) {
    engine::Log::Info("HttpManager: no video store is set; " + file + " stays absent");
    co_return;
  }
  // Shared by the two handlers below, which may run after this scope has moved on.
  auto head = std::make_shared<std::string>();
  engine::HttpRequest req;
  req.url = url;
  req.destinationFile = file;
  req.stallSeconds = stallSeconds;
  req.maxBodyBytes = maxBodyBytes;
  req.caFile = caFile;
  req.onBodyChunk = [head](std::string_view chunk) {
    // Collects the first 16 bytes however they are split: chunks of 5 and 100 bytes add 5 and then
    // 11.
    if (head->size() < 16) head->append(chunk.substr(0, 16 - head->size()));
    return true;
  };
  req.acceptBody = [head]() -> std::string {
    // An empty text accepts the body, any other is the reason for refusing it. This keeps, for
    // instance, an HTML error page from passing as a video.
    return LooksLikeMp4(*head) ? std::string() : std::string("the body is not an MP4 video");
  };
  std::shared_ptr<engine::HttpTransfer> t = client->Send(std::move(req));
  state->request = t;
  while (!t->IsDone()) {
    if (progress) progress(t->Progress(), url);
    co_await engine::NextFrame{};
    // Tested right after the wait, so a transfer that finishes in the frame of its cancellation
    // does not reach done.
    if (state->cancelled) {
      t->Abort();
      co_return;
    }
  }
  // Cleared before the callback, so isDownloading and request already show the end when done runs.
  state->request.reset();
  // Only success calls done. Failures are just logged, and an abort stays silent.
  switch (t->outcome()) {
    case engine::HttpOutcome::Success:
      engine::Log::Info("Download successfully");
      if (done) done(file);
      break;
    case engine::HttpOutcome::ProtocolError:
      engine::Log::Error("An error occurred with the current download " + t->error());
      break;
    case engine::HttpOutcome::Aborted:
      break;
    default:
      engine::Log::Warning("HttpManager: " + url + " was not downloaded: " + t->error());
      break;
  }
}

}  // namespace game
