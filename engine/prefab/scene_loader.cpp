/*
 * Turns a scene name into live objects through a closure: the name becomes a key, the roots are
 * searched in order, and the document is parsed and then built. The first existing file decides;
 * if it can't be read, has faults or is a prefab, later roots aren't tried. Building comes last,
 * so each refusal returns before any object is made.
 */
#include "engine/prefab/scene_loader.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/prefab.h"

namespace engine {

// The closure keeps `assets` as a bare pointer, so the resolver must outlive it.
Runtime::SceneSource MakeSceneSource(std::vector<std::string> roots, AssetResolver* assets) {
  return [roots = std::move(roots), assets](const std::string& name, Scene&) -> bool {
    std::string key = "scenes/" + name;
    if (!IsSafeContentPath(key)) {
      Log::Error("Scene '" + name + "' has a name no file can have");
      return false;
    }
    for (const std::string& root : roots) {
      std::string file = root + "/" + key + ".json";
      if (!FileExists(file)) continue;
      std::optional<std::string> text = ReadFile(file);
      if (!text) {
        Log::Error("Scene '" + name + "': " + file + " couldn't be read");
        return false;
      }
      auto scene = Prefab::Parse(*text, file, key, assets);
      if (!scene) {
        Log::Error("Scene '" + name + "' has faults:\n" + scene.error().message());
        return false;
      }
      if (!scene.value()->isScene()) {
        Log::Error("Scene '" + name + "': " + file + " is a prefab, not a scene");
        return false;
      }
      // The runtime builds the scene under its own wake hold, so nothing in
      // it wakes before the old scenes are gone.
      scene.value()->InstantiateRoots(nullptr);
      return true;
    }
    Log::Error("Scene '" + name + "' not found: no scenes/" + name + ".json under the resource roots");
    return false;
  };
}

}  // namespace engine
