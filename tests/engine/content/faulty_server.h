#pragma once
// A real HTTP server on 127.0.0.1 that serves the files of a folder under a
// prefix ("/content/<path>"), with a fault chosen per file: an error status,
// an HTML page sent with status 200, a body cut off half-way or changed by a
// byte, or half a body and then a stall until Release().
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/files.h"
#include "tests/engine/net/local_http_server.h"

namespace testnet {

enum class Fault { None, Status500, Status404, HtmlPage, CutHalf, FlipByte, ExtraByte, ShortByte, HoldHalf };

class FaultyServer {
 public:
  explicit FaultyServer(std::string folder, std::string prefix = "/content")
      : folder_(std::move(folder)), prefix_(std::move(prefix)) {
    http_.server().Get(prefix_ + R"(/([A-Za-z0-9._/-]+))",
                       [this](const httplib::Request& req, httplib::Response& res) { Serve(req.matches[1], res); });
    started_ = http_.Start();
  }
  bool started() const { return started_; }
  std::string base() const { return http_.url(prefix_); }
  // The server's own address, without the prefix.
  std::string root() const { return http_.base(); }
  void SetFault(const std::string& file, Fault f) {
    std::lock_guard<std::mutex> lock(m_);
    faults_[file] = f;
  }
  int requests(const std::string& file) {
    std::lock_guard<std::mutex> lock(m_);
    return requests_[file];
  }
  int totalRequests() {
    std::lock_guard<std::mutex> lock(m_);
    int n = 0;
    for (const auto& [file, count] : requests_) n += count;
    return n;
  }
  // Lets held (stalled) answers go on.
  void Release() { released_ = true; }

 private:
  void Serve(const std::string& name, httplib::Response& res) {
    Fault fault;
    {
      std::lock_guard<std::mutex> lock(m_);
      ++requests_[name];
      fault = faults_[name];
    }
    auto bytes = name.find("..") == std::string::npos ? engine::ReadFile(folder_ + "/" + name) : std::nullopt;
    if (!bytes || fault == Fault::Status404) {
      res.status = 404;
      return;
    }
    std::string body = *bytes;
    size_t half = body.size() / 2;
    switch (fault) {
      case Fault::None:
      case Fault::Status404:
        break;
      case Fault::Status500:
        res.status = 500;
        return;
      case Fault::HtmlPage:
        res.set_content("<html><body>Sorry, the page is resting</body></html>", "text/html");
        return;
      case Fault::FlipByte:
        body[half] = char(body[half] ^ 1);
        break;
      case Fault::ExtraByte:
        body += 'x';
        break;
      case Fault::ShortByte:
        body.pop_back();
        break;
      case Fault::CutHalf:
      case Fault::HoldHalf:
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [this, body, half, fault](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset == 0) return sink.write(body.data(), half);
                                   if (fault == Fault::CutHalf) return false;
                                   http_.HoldUntil([this] { return released_.load(); });
                                   return sink.write(body.data() + offset, body.size() - offset);
                                 });
        return;
    }
    res.set_content(body, "application/octet-stream");
  }

  std::string folder_;
  std::string prefix_;
  LocalHttpServer http_;
  bool started_ = false;
  std::mutex m_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, int> requests_;
  std::atomic<bool> released_{false};
};

}  // namespace testnet
