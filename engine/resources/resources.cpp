#include "engine/resources/resources.h"

#include <map>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/prefab.h"

namespace engine {
namespace {

struct Kind {
  std::vector<std::string> extensions;
  Resources::FileLoader loader;
};

struct State {
  std::vector<std::string> roots;
  std::map<std::string, Kind, std::less<>> kinds;
  std::unordered_map<std::string, AnyAsset> cache;  // kind, path and type
};

State& S();

// Content that names an asset by path reaches the built-in file through the
// global resolver.
void ConnectResolver(const std::string& kind) {
  AssetResolver::Global().SetLoader(kind,
                                    [kind](const std::string& key, const std::type_info& wanted, std::string& error) {
                                      return Resources::LoadAny(kind, key, wanted, &error);
                                    });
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
  auto r = ParseRecordDocument(*text, file, wanted, &AssetResolver::Global());
  if (!r) {
    error = r.error().message();
    return {};
  }
  return r.value();
}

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
  bool hasLoader = bool(loader);
  S().kinds[kind] = Kind{std::move(extensions), std::move(loader)};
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
  auto fail = [&](std::string why, bool worthLogging) {
    if (error)
      *error = std::move(why);
    else if (worthLogging)
      Log::Error("Resource '" + std::string(path) + "' (" + std::string(kind) + ") couldn't be loaded: " + why);
    return AnyAsset{};
  };
  State& s = S();
  std::string key = CacheKey(kind, path, wanted);
  if (auto c = s.cache.find(key); c != s.cache.end()) return c->second;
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
  if (a.type != std::type_index(wanted))
    return fail(
        *file + ": the loader made a " + DemangledName(a.type.name()) + ", not a " + DemangledName(wanted.name()),
        true);
  s.cache[key] = a;
  return a;
}

void Resources::ClearCache() {
  S().cache.clear();
  // The resolver keeps what content loaded from here too.
  AssetResolver::Global().ClearCache();
}

void Resources::ResetForTests() {
  S().roots.clear();
  ClearCache();
}

}  // namespace engine
