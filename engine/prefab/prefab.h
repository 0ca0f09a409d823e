#pragma once
// Prefabs, scenes and data records as JSON documents (the format is described
// in engine/prefab/README.md).
//
// Reading a document checks all of it — types, fields, values, references
// by path, assets, nested prefabs — before anything is built, so a faulty
// document leaves nothing behind and reports every fault it has. A read
// prefab is a plan that builds its tree any number of times; each build
// happens under a wake hold, so no component wakes before every field of
// every object has its value.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/prefab/asset_resolver.h"
#include "engine/prefab/field_context.h"
#include "engine/prefab/load_result.h"

namespace engine {

class Scene;
class SceneObject;

namespace detail {
struct PrefabPlan;
}

class Prefab {
 public:
  static constexpr const char* kAssetType = "prefab";

  // Reads a prefab or scene document. `file` names it in faults; `key` is
  // its asset path, which lets a prefab that contains itself be caught.
  // Nested prefabs and assets are loaded through `assets` (the global
  // resolver when null).
  static LoadResult<std::shared_ptr<const Prefab>> Parse(std::string_view text, std::string file, std::string key = {},
                                                         AssetResolver* assets = nullptr);
  static LoadResult<std::shared_ptr<const Prefab>> FromJson(const Json& document, std::string file,
                                                            std::string key = {}, AssetResolver* assets = nullptr);

  ~Prefab();
  bool isScene() const;
  const std::string& file() const;
  // Objects one build makes (nested prefabs included).
  size_t objectCount() const;

  // Builds the tree under `parent` (nullptr: a root of the scene being
  // loaded, else of the active scene) and returns its first root. nullptr
  // (logged) only when there is no runtime.
  SceneObject* Instantiate(SceneObject* parent = nullptr) const;
  // Builds every root: a scene's objects, or a prefab's single root.
  std::vector<SceneObject*> InstantiateRoots(SceneObject* parent = nullptr) const;

 private:
  explicit Prefab(std::unique_ptr<detail::PrefabPlan> plan);
  std::unique_ptr<detail::PrefabPlan> plan_;
  friend struct detail::PrefabPlan;
};

// Loads the prefab `key` through the resolver and builds it under `parent`.
LoadResult<SceneObject*> InstantiatePrefab(const std::string& key, SceneObject* parent = nullptr,
                                           AssetResolver* assets = nullptr);

// --- Data records --------------------------------------------------------------

// Reads a record document ({"record": "TypeName", "fields": {...}}). When
// `wanted` is not void the record must be of exactly that type.
LoadResult<AnyAsset> ParseRecordDocument(std::string_view text, std::string file, const std::type_info& wanted,
                                         AssetResolver* assets = nullptr);
template <class T>
LoadResult<std::shared_ptr<T>> ParseRecord(std::string_view text, std::string file, AssetResolver* assets = nullptr) {
  LoadResult<AnyAsset> r = ParseRecordDocument(text, std::move(file), typeid(T), assets);
  if (!r) return r.error();
  return std::static_pointer_cast<T>(r.value().ptr);
}

// --- Writing back ----------------------------------------------------------------

// The document of a tree. References must point inside it; nested prefabs
// are written out in full. Fails on unregistered components, references
// that leave the tree or can't be named (a sibling earlier in the list has
// the same name), and enum values without a name.
LoadResult<Json> SavePrefab(const SceneObject& root);
// The document of every root object of a scene.
LoadResult<Json> SaveScene(const Scene& scene);
LoadResult<Json> SaveRecordDocument(const std::type_info& type, const void* record);
template <class T>
LoadResult<Json> SaveRecord(const T& record) {
  return SaveRecordDocument(typeid(T), &record);
}

// --- Cloning ---------------------------------------------------------------------

// A copy of `source` and its subtree under `parent`, with every registered
// field of every component copied; references into the source tree point to
// the matching copies, references outside it are kept. Objects wake once the
// whole copy is made. nullptr (logged) when a component's type isn't
// registered or there is no runtime.
SceneObject* CloneTree(const SceneObject& source, SceneObject* parent);
// Makes SceneObject::Clone use CloneTree (done when the registry is created).
void InstallPrefabCloner();

// --- Where documents come from ---------------------------------------------------

struct Document {
  std::string text;
  std::string file;  // for fault messages
};
// The document stored under an asset key, or nullopt.
using DocumentReader = std::function<std::optional<Document>(const std::string& key)>;
// Reads <root>/<key>.json from the first root that has it. Keys are relative
// "/"-separated paths; absolute keys and ".." segments find nothing.
DocumentReader FolderReader(std::vector<std::string> roots);
// Serves the kinds "prefab" and "record" from `reader`.
void RegisterDocumentLoaders(AssetResolver& assets, DocumentReader reader);
// True for a relative "/"-separated path without "." or ".." segments.
bool IsSafeContentPath(std::string_view path);

}  // namespace engine
