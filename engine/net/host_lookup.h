#pragma once
// Host-name lookup without blocking the frame: the system resolver runs on a
// worker thread and the result is read on the main thread once IsDone() is true.
//
//   auto lookup = HostLookup::Start("cdn.example.org");
//   co_await WaitOperation(lookup);
//   bool online = lookup->succeeded();
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class HostLookup : public AsyncOperation {
 public:
  // Begins resolving `host` (a name or a numeric address). Never blocks.
  static std::shared_ptr<HostLookup> Start(std::string host);

  bool IsDone() const override;
  // True when the name resolved to at least one address. Valid once done.
  bool succeeded() const;
  // Numeric addresses (IPv4 and IPv6), in the resolver's order. Valid once done.
  const std::vector<std::string>& addresses() const;
  // The resolver's reason for a failure. Valid once done.
  const std::string& error() const;
  const std::string& host() const { return host_; }

  struct State;

 private:
  HostLookup() = default;
  std::string host_;
  std::shared_ptr<State> state_;  // shared with the worker, which may outlive this object
};

}  // namespace engine
