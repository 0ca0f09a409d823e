/*
 * Starts one endlessly repeating tween when the component starts, towards the place `endPos` has
 * at that moment; without an `endPos` the fish stays still.
 */
#include "game/hospital/fish_move.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"

ENGINE_COMPONENT(game::FishMove) { type.Field("endPos", &game::FishMove::endPos); }

namespace game {

void FishMove::OnStart() {
  engine::SceneObject* end = endPos.get();
  if (!end) return;
  engine::MoveTo(object(), end->rect().position(), kSwimSeconds).Loop(engine::kLoopForever, engine::LoopMode::Restart);
}

}  // namespace game
