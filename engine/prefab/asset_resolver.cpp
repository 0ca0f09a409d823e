/*
 * Finds an asset by kind and key. LoadAny answers from the cache or else runs the kind's loader,
 * checks the type it made and stores the result unless the kind opted out. The cache and the stack
 * of running loads use the same combined key. Replacing or removing a loader leaves cached assets
 * in place until Forget or ClearCache drops them.
 */
#include "engine/prefab/asset_resolver.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {
namespace {
// The newline keeps pairs apart: without it, "ab" + "c" and "a" + "bc" would share an entry.
// LoadAny cuts at the first newline to get the key back, so a kind must not contain one.
std::string CacheKey(std::string_view kind, const std::string& key) {
  std::string k(kind);
  k += '\n';
  k += key;
  return k;
}
}  // namespace

AssetResolver& AssetResolver::Global() {
  static AssetResolver resolver;
  return resolver;
}

void AssetResolver::SetLoader(std::string kind, Loader loader, bool cacheResults) {
  // Must come first, as the next line moves from `kind`.
  cacheResults_[kind] = cacheResults;
  loaders_[std::move(kind)] = std::move(loader);
}

void AssetResolver::RemoveLoader(std::string_view kind) {
  loaders_.erase(std::string(kind));
  cacheResults_.erase(std::string(kind));
}

bool AssetResolver::HasLoader(std::string_view kind) const { return loaders_.count(std::string(kind)) > 0; }

AnyAsset AssetResolver::LoadAny(std::string_view kind, const std::string& key, const std::type_info& wanted,
                                std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::string(kind) + " '" + key + "' couldn't be loaded: " + why;
    return AnyAsset{};
  };
  std::string ck = CacheKey(kind, key);
  if (auto it = cache_.find(ck); it != cache_.end()) {
    if (it->second.type != std::type_index(wanted))
      return fail("it was loaded as " + DemangledName(it->second.type.name()) + ", not " +
                  DemangledName(wanted.name()));
    return it->second;
  }
  auto l = loaders_.find(std::string(kind));
  if (l == loaders_.end()) return fail("no loader is installed for " + std::string(kind) + " assets");
  // If a loads b and b asks for a, the stack holds a, b and the message reads "a > b > a".
  if (std::find(loading_.begin(), loading_.end(), ck) != loading_.end()) {
    std::string chain;
    for (auto it = std::find(loading_.begin(), loading_.end(), ck); it != loading_.end(); ++it)
      chain += it->substr(it->find('\n') + 1) + " > ";
    return fail("it refers to itself while it loads: " + chain + key);
  }
  std::string why;
  // The loader may load other assets (a prefab's nested prefabs), so it is
  // copied before it runs: those loads may install or replace loaders.
  Loader loader = l->second;
  loading_.push_back(ck);
  AnyAsset a = loader(key, wanted, why);
  loading_.pop_back();
  if (!a) return fail(why.empty() ? "not found" : why);
  if (a.type != std::type_index(wanted))
    return fail("the loader made a " + DemangledName(a.type.name()) + ", not a " + DemangledName(wanted.name()));
  // A kind with no flag, as when its loader was removed during the load, counts as cached.
  if (auto c = cacheResults_.find(std::string(kind)); c == cacheResults_.end() || c->second) cache_[ck] = a;
  return a;
}

void AssetResolver::Forget(std::string_view kind, const std::string& key) { cache_.erase(CacheKey(kind, key)); }

void AssetResolver::ClearCache() { cache_.clear(); }

}  // namespace engine
