#pragma once
// A real HTTP server on 127.0.0.1 that serves the files of a folder under a
// prefix ("/content/<path>" by default) and fails on purpose, file by file:
// status 500 or 404, an HTML page sent with status 200, a body cut off half
// way, one byte flipped, one too many or one short, or half the body held
// back until Release(). Content downloads, patch lists and videos are tested
// against it.
//
//   test_support::FaultyFileServer server(folder);
//   server.SetFault("video1.mp4", test_support::Fault::CutHalf);
//   store.SetBaseUrl(server.base());
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "tests/support/local_http_server.h"

namespace test_support {

enum class Fault { None, Status500, Status404, HtmlPage, CutHalf, FlipByte, ExtraByte, ShortByte, HoldHalf };

class FaultyFileServer {
 public:
  explicit FaultyFileServer(std::string folder, std::string prefix = "/content");
  bool started() const { return started_; }
  // The address the folder's files are under ("http://127.0.0.1:PORT/content").
  std::string base() const { return http_.url(prefix_); }
  // The server's own address, without the prefix.
  std::string root() const { return http_.base(); }
  void SetFault(const std::string& file, Fault f);
  // How often `file` was asked for, and all files together.
  int requests(const std::string& file);
  int totalRequests();
  // Lets the held halves (HoldHalf) go.
  void Release() { released_ = true; }

 private:
  void Serve(const std::string& name, httplib::Response& res);

  std::string folder_;
  std::string prefix_;
  testnet::LocalHttpServer http_;
  bool started_ = false;
  std::mutex m_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, int> requests_;
  std::atomic<bool> released_{false};
};

}  // namespace test_support
