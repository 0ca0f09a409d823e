/*
 * Resolves a host name on a detached worker thread and hands the result over through a shared
 * State. The worker fills in addresses or an error and sets `done` last; the getters ask IsDone
 * before they touch the rest, so no lock is needed. Until then they answer with placeholders.
 */
#include "engine/net/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace engine {

// Written by the worker before `done` is set; read-only afterwards.
struct HostLookup::State {
  std::atomic<bool> done{false};
  std::vector<std::string> addresses;
  std::string error;
};

namespace {
void Resolve(const std::string& host, HostLookup::State& state) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  // An empty name skips the resolver and fails like an unknown one. `list` is still null then, so
  // the early return has nothing to free.
  int rc = host.empty() ? EAI_NONAME : ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) {
    state.error = ::gai_strerror(rc);
    return;
  }
  for (addrinfo* a = list; a; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* where = nullptr;
    if (a->ai_family == AF_INET) where = &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr;
    if (a->ai_family == AF_INET6) where = &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr;
    // Entries of other families leave `where` null and are skipped.
    if (!where || !::inet_ntop(a->ai_family, where, text, sizeof text)) continue;
    // Keeps the first copy of each address, so A, B, A gives A, B.
    bool seen = false;
    for (const auto& s : state.addresses) seen = seen || s == text;
    if (!seen) state.addresses.emplace_back(text);
  }
  ::freeaddrinfo(list);
  if (state.addresses.empty()) state.error = "no address";
}
}  // namespace

std::shared_ptr<HostLookup> HostLookup::Start(std::string host) {
  std::shared_ptr<HostLookup> lookup(new HostLookup());
  lookup->host_ = host;
  lookup->state_ = std::make_shared<State>();
  // The resolver cannot be interrupted, so the worker is detached; it holds
  // the state alive and finishes on its own even when nobody waits any more.
  std::thread([host = std::move(host), state = lookup->state_] {
    Resolve(host, *state);
    // Must stay last: the release store makes the results visible to whoever sees `done` through
    // the acquire load.
    state->done.store(true, std::memory_order_release);
  }).detach();
  return lookup;
}

bool HostLookup::IsDone() const { return state_->done.load(std::memory_order_acquire); }
bool HostLookup::succeeded() const { return IsDone() && !state_->addresses.empty(); }

const std::vector<std::string>& HostLookup::addresses() const {
  static const std::vector<std::string> none;
  // The worker may still be writing the vector before `done`, so callers get a static empty one.
  return IsDone() ? state_->addresses : none;
}

const std::string& HostLookup::error() const {
  static const std::string pending = "pending";
  return IsDone() ? state_->error : pending;
}

}  // namespace engine
