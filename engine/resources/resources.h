#pragma once
// Built-in resources: files shipped with the game, found by a path without
// extension, "/"-separated and relative to one of several root folders
// ("_common/sounds/btn" finds "<root>/_common/sounds/btn.wav" or ".ogg").
//
// Every kind of resource has the extensions its files may have, in order of
// preference, and a loader that the module owning the type registers (the
// sound module for "sound", the renderer for "sprite", ...):
//
//   Resources::RegisterType<SoundClip>({".wav", ".ogg"}, [](const std::string& file, std::string& error) {
//     return SoundClip::FromFile(file, error);  // nullptr + error on failure
//   });
//
// Known from the start: "sprite" (.svg .png), "sound" (.wav .ogg), "video"
// (.mp4), "text" (.txt .json, loaded as TextAsset), "prefab" and "record"
// (.json, through the prefab reader). Registering a kind also makes it the
// global AssetResolver's loader for that kind, so content naming an asset by
// path finds the built-in file.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/prefab/asset_resolver.h"

namespace engine {

// A text file as it is (kind "text").
struct TextAsset {
  static constexpr const char* kAssetType = "text";
  std::string text;
};

class Resources {
 public:
  // Loads a file of a kind; `path` is the resource path the file was found by.
  using FileLoader = std::function<AnyAsset(const std::string& file, const std::string& path,
                                            const std::type_info& wanted, std::string& error)>;

  // The folders searched, in order; the first that has a file wins. Forgets
  // everything loaded from the previous roots.
  static void SetRoots(std::vector<std::string> roots);
  static const std::vector<std::string>& roots();

  // Declares a kind with its extensions (leading dot) and loader. A kind
  // declared again takes the new extensions and loader.
  static void RegisterKind(std::string kind, std::vector<std::string> extensions, FileLoader loader);
  // Installs the loader of a kind, keeping its extensions.
  static void SetLoader(std::string_view kind, FileLoader loader);
  template <class T>
  static void RegisterType(std::vector<std::string> extensions,
                           std::function<std::shared_ptr<T>(const std::string& file, std::string& error)> load) {
    RegisterKind(std::string(AssetKindOf<T>()), std::move(extensions),
                 [load = std::move(load)](const std::string& file, const std::string&, const std::type_info&,
                                          std::string& error) { return AnyAsset::Of<T>(load(file, error)); });
  }
  // Gives a kind a cost in bytes per loaded resource (decoded sounds are
  // large). Costly resources are cached within a budget: past it the least
  // recently loaded are let go, and stay found only while someone holds them.
  // Kinds without a cost are kept for the run.
  static void SetCost(std::string_view kind, std::function<size_t(const AnyAsset&)> cost);
  template <class T>
  static void SetCost(std::function<size_t(const T&)> cost) {
    SetCost(AssetKindOf<T>(),
            [cost = std::move(cost)](const AnyAsset& a) { return cost(*static_cast<const T*>(a.ptr.get())); });
  }
  // The bytes costly resources may keep cached (64 MiB unless set).
  static void SetCostBudget(size_t bytes);
  // Bytes of costly resources the cache holds now.
  static size_t cachedCost();
  static void RemoveKind(std::string_view kind);
  static bool HasKind(std::string_view kind);

  // The file a path finds for a kind, or nullopt.
  static std::optional<std::string> FindFile(std::string_view path, std::string_view kind);
  // True when a file of any known kind exists at `path`.
  static bool Exists(std::string_view path);
  static bool Exists(std::string_view path, std::string_view kind);

  // The resource of type T at `path`, or nullptr when there is none. A file
  // that exists but can't be loaded is logged. Loaded resources are kept
  // (costly kinds within their budget, see SetCost).
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAny(AssetKindOf<T>(), path, typeid(T)).ptr);
  }
  // `error` (when given) receives why nothing was loaded.
  static AnyAsset LoadAny(std::string_view kind, std::string_view path, const std::type_info& wanted,
                          std::string* error = nullptr);

  // Forgets loaded resources, here and in the global resolver.
  static void ClearCache();
  // No roots, nothing cached and the default budget (tests); kinds stay as registered.
  static void ResetForTests();
};

}  // namespace engine
