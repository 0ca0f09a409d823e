#pragma once
// A server on 127.0.0.1 that records every request it gets (method, path,
// headers, body) and answers each path with the status and body the test
// set (200 and an empty body otherwise). Hold() keeps answers back until
// Release(), to catch what happens while a request is out.
//
//   testnet::RecordingServer server;
//   server.Answer("/config/remote_config.json", 200, R"({"a": 1})");
//   game::ServerAddress::Set(server.base());
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/local_http_server.h"

namespace testnet {

class RecordingServer {
 public:
  struct Request {
    std::string method, path, body;
    httplib::Headers headers;
    std::string header(const std::string& name) const {
      auto it = headers.find(name);
      return it == headers.end() ? "" : it->second;
    }
  };

  RecordingServer() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      std::pair<int, std::string> answer{200, ""};
      {
        std::lock_guard lock(m_);
        requests_.push_back({req.method, req.path, req.body, req.headers});
        if (auto it = answers_.find(req.path); it != answers_.end()) answer = it->second;
      }
      server_.HoldUntil([this] { return !held_.load(); });
      res.status = answer.first;
      res.set_content(answer.second, "application/json");
    };
    server_.server().Get(".*", handler);
    server_.server().Post(".*", handler);
    started_ = server_.Start();
  }

  bool started() const { return started_; }
  std::string base() const { return server_.base(); }
  void Answer(const std::string& path, int status, std::string body = "") {
    std::lock_guard lock(m_);
    answers_[path] = {status, std::move(body)};
  }
  void Hold() { held_ = true; }
  void Release() { held_ = false; }

  // The requests to `path` so far, in order.
  std::vector<Request> To(const std::string& path) {
    std::lock_guard lock(m_);
    std::vector<Request> out;
    for (const Request& r : requests_)
      if (r.path == path) out.push_back(r);
    return out;
  }
  size_t CountTo(const std::string& path) { return To(path).size(); }

 private:
  LocalHttpServer server_;
  bool started_ = false;
  std::mutex m_;
  std::vector<Request> requests_;
  std::map<std::string, std::pair<int, std::string>> answers_;
  std::atomic<bool> held_{false};
};

}  // namespace testnet
