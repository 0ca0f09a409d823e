#pragma once
// Assets named from content: a sprite, a sound clip, a skeleton, a video, a
// record, another prefab. Content names an asset by a kind ("sprite") and a
// path or key ("patients/brotherFinko/tweezers"); the module that owns the
// kind registers a loader for it, and the resolver keeps what was loaded.
//
// An asset type names its kind with `static constexpr const char* kAssetType`;
// a type without one is a data record (kind "record").
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

// A loaded asset of any type; empty when nothing was loaded.
struct AnyAsset {
  std::shared_ptr<void> ptr;
  std::type_index type = typeid(void);

  template <class T>
  static AnyAsset Of(std::shared_ptr<T> p) {
    return AnyAsset{std::static_pointer_cast<void>(std::move(p)), typeid(T)};
  }
  explicit operator bool() const { return ptr != nullptr; }
};

// The kind under which assets of type T are loaded.
template <class T>
constexpr std::string_view AssetKindOf() {
  if constexpr (requires { T::kAssetType; })
    return T::kAssetType;
  else
    return "record";
}

class AssetResolver {
 public:
  // Loads `key` for a kind. `wanted` is the C++ type the caller asks for (a
  // loader of several types, like records, builds that one). On failure it
  // returns an empty asset and says why in `error`.
  using Loader = std::function<AnyAsset(const std::string& key, const std::type_info& wanted, std::string& error)>;

  // The resolver content uses unless told otherwise.
  static AssetResolver& Global();

  // Installs (or replaces) the loader of a kind. `cacheResults` false: the
  // loader keeps what it loads itself (built-in resources do, within their
  // budget), so the resolver asks it every time instead of holding a copy.
  void SetLoader(std::string kind, Loader loader, bool cacheResults = true);
  // Typed form: the kind is T's.
  template <class T>
  void SetLoader(std::function<std::shared_ptr<T>(const std::string& key, std::string& error)> load) {
    SetLoader(std::string(AssetKindOf<T>()),
              [load = std::move(load)](const std::string& key, const std::type_info&, std::string& error) {
                return AnyAsset::Of<T>(load(key, error));
              });
  }
  void RemoveLoader(std::string_view kind);
  bool HasLoader(std::string_view kind) const;

  // The asset, from the cache or its kind's loader. Failures are not cached.
  // An asset whose loading asks for itself (a prefab naming itself as a
  // template) fails instead of loading forever.
  AnyAsset LoadAny(std::string_view kind, const std::string& key, const std::type_info& wanted,
                   std::string* error = nullptr);
  template <class T>
  std::shared_ptr<T> Load(const std::string& key, std::string* error = nullptr) {
    AnyAsset a = LoadAny(AssetKindOf<T>(), key, typeid(T), error);
    return std::static_pointer_cast<T>(a.ptr);
  }

  // Drops cached assets (holders keep theirs alive).
  void Forget(std::string_view kind, const std::string& key);
  void ClearCache();

 private:
  std::unordered_map<std::string, Loader> loaders_;
  std::unordered_map<std::string, bool> cacheResults_;  // by kind
  std::unordered_map<std::string, AnyAsset> cache_;     // kind + '\n' + key
  std::vector<std::string> loading_;                    // cache keys being loaded, outermost first
};

// A field naming an asset: the path written in content and, once loaded, the asset.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<T> asset) : path_(std::move(path)), asset_(std::move(asset)) {}

  const std::string& path() const { return path_; }
  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  T& operator*() const { return *asset_; }
  const std::shared_ptr<T>& shared() const { return asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  bool empty() const { return path_.empty(); }
  void reset() { path_.clear(), asset_.reset(); }

 private:
  std::string path_;
  std::shared_ptr<T> asset_;
};

}  // namespace engine
