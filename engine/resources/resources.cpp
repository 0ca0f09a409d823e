/*
 * Finds files under a list of root folders, loads them through a loader chosen by kind, and caches
 * the results in one process-wide State. LoadAny is the centre: it tries the cache, then resolves
 * the path with FindFile, runs the loader, checks the type it made and stores the result. Kinds
 * with a cost share a byte budget; the rest stay until the cache is cleared. Content parsed
 * through the global resolver can come back into LoadAny, so loads may nest.
 */
#include "engine/resources/resources.h"

#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/prefab.h"

namespace engine {
namespace {

struct Kind {
  std::vector<std::string> extensions;
  Resources::FileLoader loader;
  std::function<size_t(const AnyAsset&)> cost;  // empty: kept for the run
};

// A loaded resource. Costly ones may be let go (`held` empty) and are then
// found through `weak` while someone else still holds them.
struct Entry {
  AnyAsset held;
  std::weak_ptr<void> weak;
  // Needed to rebuild `held` from `weak`, which has lost the type.
  std::type_index type = typeid(void);
  size_t cost = 0;
  uint64_t lastUse = 0;
};

constexpr size_t kDefaultCostBudget = size_t(64) << 20;

struct State {
  std::vector<std::string> roots;
  std::map<std::string, Kind, std::less<>> kinds;
  std::unordered_map<std::string, Entry> cache;  // kind, path and type
  size_t costBudget = kDefaultCostBudget;
  // Sum of `cost` over the entries whose `held` is set; whatever sets or empties `held` must
  // adjust it.
  size_t heldCost = 0;
  uint64_t uses = 0;
};

// Lets go of the least recently used costly resources until the budget
// holds, keeping `keep` (the one being handed out).
void TrimToBudget(State& s, const Entry* keep) {
  // With a budget of 100 and entries costing 60 and 50, keeping the 50, the 60 is let go. When
  // `keep` alone exceeds the budget there is no candidate left, and the function returns still
  // over it.
  while (s.heldCost > s.costBudget) {
    Entry* oldest = nullptr;
    for (auto& [key, e] : s.cache)
      if (e.cost > 0 && e.held && &e != keep && (!oldest || e.lastUse < oldest->lastUse)) oldest = &e;
    if (!oldest) return;
    // The entry itself stays, so LoadAny can still find the resource through `weak`.
    oldest->held = {};
    s.heldCost -= oldest->cost;
  }
}

State& S();

// Content that names an asset by path reaches the built-in file through the
// global resolver, which leaves the keeping to this cache (a costly resource
// let go here must not stay held there).
void ConnectResolver(const std::string& kind) {
  AssetResolver::Global().SetLoader(
      kind,
      [kind](const std::string& key, const std::type_info& wanted, std::string& error) {
        // Passing `error` makes LoadAny hand the reason to the resolver instead of logging it.
        return Resources::LoadAny(kind, key, wanted, &error);
      },
      false);
}

AnyAsset LoadText(const std::string& file, const std::string&, const std::type_info&, std::string& error) {
  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    error = "couldn't read " + file;
    return {};
  }
  auto t = std::make_shared<TextAsset>();
  t->text = std::move(*text);
  return AnyAsset::Of(std::move(t));
}

AnyAsset LoadPrefab(const std::string& file, const std::string& path, const std::type_info&, std::string& error) {
  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    error = "couldn't read " + file;
    return {};
  }
  auto p = Prefab::Parse(*text, file, path, &AssetResolver::Global());
  if (!p) {
    error = p.error().message();
    return {};
  }
  return AnyAsset::Of(std::const_pointer_cast<Prefab>(p.value()));
}

AnyAsset LoadRecord(const std::string& file, const std::string&, const std::type_info& wanted, std::string& error) {
  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    error = "couldn't read " + file;
    return {};
  }
  // `wanted` steers the parse, so the result belongs to that type alone; CacheKey includes the
  // type for this reason.
  auto r = ParseRecordDocument(*text, file, wanted, &AssetResolver::Global());
  if (!r) {
    error = r.error().message();
    return {};
  }
  return r.value();
}

// Runs while S() is still initialising its static, so it works on `s` and must not call S().
// Sprite, sound and video start without a loader: their files can be found, but LoadAny fails
// until one is installed.
void AddBuiltInKinds(State& s) {
  s.kinds["sprite"] = Kind{{".svg", ".png"}, {}};
  s.kinds["sound"] = Kind{{".wav", ".ogg"}, {}};
  s.kinds["video"] = Kind{{".mp4"}, {}};
  s.kinds["text"] = Kind{{".txt", ".json"}, &LoadText};
  s.kinds["prefab"] = Kind{{".json"}, &LoadPrefab};
  s.kinds["record"] = Kind{{".json"}, &LoadRecord};
  for (const char* k : {"text", "prefab", "record"}) ConnectResolver(k);
}

State& S() {
  static State* state = [] {
    auto* s = new State();  // lives for the run: loaders may be asked during exit
    AddBuiltInKinds(*s);
    return s;
  }();
  return *state;
}

// The newlines keep neighbouring parts apart: without them kind "ab" with path "c" would share a
// key with kind "a" and path "bc".
std::string CacheKey(std::string_view kind, std::string_view path, const std::type_info& wanted) {
  std::string k(kind);
  k += '\n';
  k += path;
  k += '\n';
  k += wanted.name();
  return k;
}

}  // namespace

void Resources::SetRoots(std::vector<std::string> roots) {
  S().roots = std::move(roots);
  ClearCache();
}

const std::vector<std::string>& Resources::roots() { return S().roots; }

void Resources::RegisterKind(std::string kind, std::vector<std::string> extensions, FileLoader loader) {
  // Read first: after the move below, `loader` is left in an unspecified state.
  bool hasLoader = bool(loader);
  Kind& k = S().kinds[kind];  // a kind declared again keeps its cost
  k.extensions = std::move(extensions);
  k.loader = std::move(loader);
  if (hasLoader) ConnectResolver(kind);
}

void Resources::SetLoader(std::string_view kind, FileLoader loader) {
  auto it = S().kinds.find(kind);
  if (it == S().kinds.end()) {
    Log::Error("Resources: no kind '" + std::string(kind) + "' to give a loader; declare it with RegisterKind");
    return;
  }
  it->second.loader = std::move(loader);
  if (it->second.loader) ConnectResolver(it->first);
}

void Resources::RemoveKind(std::string_view kind) {
  auto it = S().kinds.find(kind);
  if (it == S().kinds.end()) return;
  S().kinds.erase(it);
  AssetResolver::Global().RemoveLoader(kind);
}

bool Resources::HasKind(std::string_view kind) { return S().kinds.find(kind) != S().kinds.end(); }

// Roots are the outer loop, so an earlier root beats a preferred extension: for "sound", "x.ogg"
// in the first root wins over "x.wav" in the second.
std::optional<std::string> Resources::FindFile(std::string_view path, std::string_view kind) {
  if (!IsSafeContentPath(path)) return std::nullopt;
  auto it = S().kinds.find(kind);
  if (it == S().kinds.end()) return std::nullopt;
  for (const std::string& root : S().roots)
    for (const std::string& ext : it->second.extensions) {
      std::string file = root + "/" + std::string(path) + ext;
      if (FileExists(file)) return file;
    }
  return std::nullopt;
}

bool Resources::Exists(std::string_view path, std::string_view kind) { return FindFile(path, kind).has_value(); }

bool Resources::Exists(std::string_view path) {
  for (auto& [kind, k] : S().kinds)
    if (FindFile(path, kind)) return true;
  return false;
}

AnyAsset Resources::LoadAny(std::string_view kind, std::string_view path, const std::type_info& wanted,
                            std::string* error) {
  // A caller that passes `error` gets the reason and nothing is logged. Without it, failures are
  // logged except a missing file, which is an ordinary answer for Load.
  auto fail = [&](std::string why, bool worthLogging) {
    if (error)
      *error = std::move(why);
    else if (worthLogging)
      Log::Error("Resource '" + std::string(path) + "' (" + std::string(kind) + ") couldn't be loaded: " + why);
    return AnyAsset{};
  };
  State& s = S();
  std::string key = CacheKey(kind, path, wanted);
  if (auto c = s.cache.find(key); c != s.cache.end()) {
    Entry& e = c->second;
    e.lastUse = ++s.uses;
    if (e.held) return e.held;
    // Let go for the budget but still in use elsewhere: it is taken back rather than loaded twice.
    // Its cost counts again, which may push other entries out.
    if (std::shared_ptr<void> alive = e.weak.lock()) {
      e.held = AnyAsset{std::move(alive), e.type};
      s.heldCost += e.cost;
      TrimToBudget(s, &e);
      return e.held;
    }
    s.cache.erase(c);
  }
  auto k = s.kinds.find(kind);
  if (k == s.kinds.end()) return fail("no kind '" + std::string(kind) + "' of resource is known", true);
  std::optional<std::string> file = FindFile(path, kind);
  if (!file) return fail("no file", false);
  if (!k->second.loader) return fail("no loader is installed for " + std::string(kind) + " resources", true);
  // Copied: a loader may load other resources, which may register kinds.
  FileLoader loader = k->second.loader;
  std::string why;
  AnyAsset a = loader(*file, std::string(path), wanted, why);
  if (!a) return fail(*file + ": " + (why.empty() ? "the loader made nothing" : why), true);
  // Load casts the untyped pointer straight to T, so the type must match exactly; even a derived
  // type is refused.
  if (a.type != std::type_index(wanted))
    return fail(
        *file + ": the loader made a " + DemangledName(a.type.name()) + ", not a " + DemangledName(wanted.name()),
        true);
  // The loader may have changed the kinds: look the cost up again.
  auto kindNow = s.kinds.find(kind);
  const size_t cost = kindNow != s.kinds.end() && kindNow->second.cost ? kindNow->second.cost(a) : 0;
  // Looked up only now because a nested load may have added entries, even one under this same key.
  // If that one is held, its cost must come off before it is overwritten, or it would be counted
  // twice.
  Entry& e = s.cache[key];
  if (e.held) s.heldCost -= e.cost;
  e = Entry{a, a.ptr, a.type, cost, ++s.uses};
  s.heldCost += cost;
  TrimToBudget(s, &e);
  return a;
}

void Resources::SetCost(std::string_view kind, std::function<size_t(const AnyAsset&)> cost) {
  auto it = S().kinds.find(kind);
  if (it == S().kinds.end()) {
    Log::Error("Resources: no kind '" + std::string(kind) + "' to give a cost; declare it with RegisterKind");
    return;
  }
  // Applies to later loads; entries already cached keep the cost they were stored with.
  it->second.cost = std::move(cost);
}

void Resources::SetCostBudget(size_t bytes) {
  S().costBudget = bytes;
  // Nothing is being handed out here, so a budget of 0 lets go of every costly resource.
  TrimToBudget(S(), nullptr);
}

size_t Resources::cachedCost() { return S().heldCost; }

void Resources::ClearCache() {
  // The weak pointers go too, so a resource someone still holds is loaded afresh, as a second
  // object, when next asked for.
  S().cache.clear();
  S().heldCost = 0;
  // The resolver keeps what content loaded from here too.
  AssetResolver::Global().ClearCache();
}

void Resources::ResetForTests() {
  S().roots.clear();
  S().costBudget = kDefaultCostBudget;
  ClearCache();
}

}  // namespace engine
