/*
 * Translates SoundType values to their names, and registers the same names with the type registry
 * for use in assets.
 */
#include "game/sound/sound_type.h"

#include "engine/prefab/type_registry.h"

namespace game {
namespace {
// Indexed by the enum's value, so the order must match SoundType: entry 14 is "click_xray".
constexpr const char* kNames[] = {"click1",   "click2",     "cheer1",     "cheer2",    "bitwave1",     "bitwave2",
                                  "computer", "photo",      "flip",       "starfly",   "starBgExtend", "bgm",
                                  "attack",   "starArrive", "click_xray", "cant_touch"};
}  // namespace

std::string SoundTypeName(SoundType type) {
  const int v = static_cast<int>(type);
  if (v < 0 || v >= int(std::size(kNames))) return {};
  return kNames[v];
}

}  // namespace game

ENGINE_ENUM(game::SoundType) {
  for (int v = 0; v < int(std::size(game::kNames)); ++v) type.Value(game::kNames[v], static_cast<game::SoundType>(v));
}
