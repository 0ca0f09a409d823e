/*
 * Hands out the visit's page list by pointer into the asset, which must therefore outlive any use
 * of it.
 */
#include "game/ui/game_step.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"

ENGINE_RECORD(game::GameStep) { type.Field("GameStepList", &game::GameStep::GameStepList); }

namespace game {

const std::vector<UIInfo>* GameStep::GetGameStepList() const {
  if (GameStepList.empty()) {
    engine::Log::Error("GameStepList数据为空");
    return nullptr;
  }
  return &GameStepList;
}

}  // namespace game
