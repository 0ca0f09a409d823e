#include "game/base/msg.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/scene_object.h"

namespace game {
namespace detail {
uint64_t NextLambdaId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace detail

namespace {

struct Registration {
  EvtItem item;
  uint64_t seq = 0;
  bool removed = false;  // out of the list; a running send may still hold it
};

// The registrations of one name, in registration order. Registrations of dead
// owners found during a send are flagged and swept when the send ends, so one
// send that meets many dead owners stays linear.
struct Bucket {
  std::vector<std::shared_ptr<Registration>> list;
  size_t flagged = 0;
  void Sweep() {
    if (flagged == 0) return;
    std::erase_if(list, [](const auto& r) { return r->removed; });
    flagged = 0;
  }
};

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// All names together form the bus list; keeping one bucket per name only spares
// each send from walking the other names' registrations. Buckets are never
// erased, so a send may keep a reference to its bucket while handlers run.
struct Bus {
  std::unordered_map<std::string, Bucket, NameHash, std::equal_to<>> byName;
  uint64_t nextSeq = 1;
  std::vector<std::vector<std::shared_ptr<Registration>>> spareSnapshots;
};

Bus& TheBus() {
  static Bus bus;
  return bus;
}

}  // namespace

void Msg::AddItem(std::string_view name, AnyCallback cb, engine::Ref<engine::Component> owner) {
  Bus& bus = TheBus();
  auto it = bus.byName.find(name);
  if (it == bus.byName.end()) it = bus.byName.emplace(std::string(name), Bucket{}).first;
  auto reg = std::make_shared<Registration>();
  reg->item.evt = std::string(name);
  reg->item.cb = std::move(cb);
  reg->item.mono = owner;
  reg->seq = bus.nextSeq++;
  it->second.list.push_back(std::move(reg));
}

void Msg::RemoveItem(std::string_view name, MatchFn match, const void* ctx) {
  if (name.empty()) return;
  Bus& bus = TheBus();
  auto it = bus.byName.find(name);
  if (it == bus.byName.end()) return;
  Bucket& bucket = it->second;
  std::erase_if(bucket.list, [&](const std::shared_ptr<Registration>& r) {
    if (r->removed || !match(ctx, r->item.cb)) return false;
    r->removed = true;
    return true;
  });
}

void Msg::Walk(std::string_view name, CallFn call, const void* ctx) {
  if (name.empty()) return;
  Bus& bus = TheBus();
  auto it = bus.byName.find(name);
  if (it == bus.byName.end() || it->second.list.empty()) return;
  Bucket& bucket = it->second;

  std::vector<std::shared_ptr<Registration>> snapshot;
  if (!bus.spareSnapshots.empty()) {
    snapshot = std::move(bus.spareSnapshots.back());
    bus.spareSnapshots.pop_back();
  }
  for (const auto& r : bucket.list)
    if (!r->removed) snapshot.push_back(r);

  // Runs however the walk ends, a handler's exception included.
  struct Finish {
    Bus& bus;
    Bucket& bucket;
    std::vector<std::shared_ptr<Registration>>& snapshot;
    ~Finish() {
      bucket.Sweep();
      snapshot.clear();
      bus.spareSnapshots.push_back(std::move(snapshot));
    }
  } finish{bus, bucket, snapshot};

  for (const auto& r : snapshot) {
    engine::Component* owner = r->item.mono.get();
    if (!owner || !owner->object() || !r->item.cb.targetAlive()) {
      if (!r->removed) {
        r->removed = true;
        ++bucket.flagged;
      }
      continue;
    }
    if (!owner->object()->activeInHierarchy()) continue;
    call(ctx, r->item.cb);
  }
}

void Msg::ThrowTypeError(std::string_view name, const AnyCallback& cb, const std::string& sent) {
  throw MsgTypeError("The handler registered for \"" + std::string(name) + "\" takes " + cb.signatureName() +
                     " but the send passes " + sent);
}

void Msg::Cleanup() {
  for (auto& [name, bucket] : TheBus().byName) {
    for (auto& r : bucket.list) r->removed = true;
    bucket.list.clear();
    bucket.flagged = 0;
  }
}

std::vector<EvtItem> Msg::evtList() {
  std::vector<const Registration*> all;
  for (auto& [name, bucket] : TheBus().byName)
    for (auto& r : bucket.list)
      if (!r->removed) all.push_back(r.get());
  std::sort(all.begin(), all.end(), [](const Registration* a, const Registration* b) { return a->seq < b->seq; });
  std::vector<EvtItem> out;
  out.reserve(all.size());
  for (const Registration* r : all) out.push_back(r->item);
  return out;
}

size_t Msg::Count() {
  size_t n = 0;
  for (auto& [name, bucket] : TheBus().byName) n += Count(name);
  return n;
}

size_t Msg::Count(std::string_view name) {
  auto& byName = TheBus().byName;
  auto it = byName.find(name);
  if (it == byName.end()) return 0;
  return it->second.list.size() - it->second.flagged;
}

}  // namespace game
