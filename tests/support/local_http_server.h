#pragma once
// A real HTTP(S) server on 127.0.0.1 for one test: register routes on
// `server()`, then Start(). It listens on a free port on its own thread and
// stops in the destructor. `stopping()` lets slow handlers end early.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace testnet {

class LocalHttpServer {
 public:
  LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {}
  // HTTPS with the given certificate and key (PEM files).
  LocalHttpServer(const std::string& certFile, const std::string& keyFile)
      : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), https_(true) {}
  ~LocalHttpServer() {
    stopping_ = true;
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }

  httplib::Server& server() { return *server_; }
  bool Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop() before the server runs is lost, and the destructor would then
    // wait for ever: hand the server out only once it is listening.
    for (int i = 0; i < 2500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_->is_running();
  }
  int port() const { return port_; }
  std::string base() const { return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }
  bool stopping() const { return stopping_; }

  // Blocks a handler until `open` is true or the server stops.
  template <class F>
  void HoldUntil(F open) const {
    while (!stopping_ && !open()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  bool https_ = false;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
};

}  // namespace testnet
