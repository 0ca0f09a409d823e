#pragma once
// Scenes as documents: the runtime's scene source reading scenes/<name>.json.
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/prefab/asset_resolver.h"

namespace engine {

// A scene source for Runtime::SetSceneSource: builds the scene <name> from
// <root>/scenes/<name>.json, the first root that has it. A missing or faulty
// document is logged (every fault) and the load refused, leaving the
// current scenes as they are. Nested prefabs and assets come from `assets`
// (the global resolver when null).
Runtime::SceneSource MakeSceneSource(std::vector<std::string> roots, AssetResolver* assets = nullptr);

}  // namespace engine
