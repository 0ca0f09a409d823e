#pragma once
// HttpManager: the downloader of one cinema list entry. It fetches an
// episode's video file from the video store into the episode's video folder
// and reports progress every frame and the local file once it is there.
//
// A file on the device is always whole: the body is streamed to a temporary
// file that is renamed into place only after a complete transfer whose body
// is an MP4 video, so a cut transfer, a stall, an error page sent with status
// 200 or a full disk leave no file (and an earlier file untouched). The local
// name comes from the episode id, never from the address.
//
// One manager runs at most one transfer: asking again for the address it is
// fetching joins that transfer; asking for another address (another
// language or screen form) aborts it first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/net/http_client.h"

namespace game {

class RoutineHost;

class HttpManager {
 public:
  // Progress of the running transfer (0..1) and its address; every frame.
  using ProgressCallback = std::function<void(float progress, const std::string& url)>;
  // The local file, once it is on the device.
  using DoneCallback = std::function<void(const std::string& file)>;

  // The client every manager sends through (the game's; tests give their own).
  static void SetClient(engine::HttpClient* client);
  static engine::HttpClient* Client();
  // A transfer slower than 1 byte/s for this many seconds is given up.
  static int stallSeconds;
  // Larger bodies are refused before they fill the disk.
  static uint64_t maxBodyBytes;
  // A PEM trust anchor for a private video store (empty: the system's).
  static std::string caFile;

  HttpManager();
  ~HttpManager();  // aborts what still runs; no callback follows
  HttpManager(const HttpManager&) = delete;
  HttpManager& operator=(const HttpManager&) = delete;

  // Where episode `videoId` lives on the device: its video folder / id + ".mp4".
  static std::string LocalFile(const std::string& videoId);

  // Calls `callBack` at once when the episode's file is on the device;
  // otherwise downloads it from `videoUrl` (nothing when the address is
  // empty: no server is set). Ids outside the play list are refused.
  void DownLoadVideo(const std::string& videoId, const std::string& videoUrl, ProgressCallback callBackProgress,
                     DoneCallback callBack);
  // Stops the running transfer, if any: its file stays as it was, no callback follows.
  void Abort();
  bool isDownloading() const;
  // The address of the running (or last) transfer; empty at start.
  const std::string& currentDownloadFile() const;
  // The running transfer; null when idle.
  std::shared_ptr<engine::HttpTransfer> request() const;

 private:
  struct State;
  static engine::Routine DownloadFile(std::shared_ptr<State> state, std::string file, std::string url,
                                      ProgressCallback progress, DoneCallback done);
  std::shared_ptr<State> state_;
};

}  // namespace game
