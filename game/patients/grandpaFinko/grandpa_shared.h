#pragma once
// Small helpers every file of Grandpa Finko's folder uses (one definition
// each, so the folder's files can share a unity batch).
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/sound/audio_manager.h"

namespace game::grandpa {

inline void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (engine::SceneObject* obj = o.get()) obj->SetActive(shown);
}

inline AudioManager* Audio() { return AudioManager::Instance(); }

// `marker`'s position in the local space of `space`'s parent (where `space`'s
// own local positions live), whatever the two objects' parents are.
inline glm::vec3 LocalBeside(const engine::SceneObject& space, const engine::SceneObject& marker) {
  const glm::vec3 world = marker.rect().position();
  const engine::SceneObject* parent = space.parent();
  return parent ? parent->rect().InverseTransformPoint(world) : world;
}

}  // namespace game::grandpa
