#pragma once
// FishMove: a decoration fish that swims to the world position of `endPos`
// in 90 s with the default ease, and starts over from where it began, forever.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace game {

class FishMove : public engine::Named<FishMove> {
 public:
  static constexpr float kSwimSeconds = 90.f;
  engine::Ref<engine::SceneObject> endPos;
  void OnStart() override;
};

}  // namespace game
