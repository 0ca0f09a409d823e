#pragma once
// GameStep: the data asset "GameStep", the pages of one visit in order.
#include <vector>

#include "game/ui/ui_define.h"

namespace game {

struct GameStep {
  std::vector<UIInfo> GameStepList;

  // The list when it has at least one page; otherwise logs
  // "GameStepList数据为空" and returns nullptr.
  const std::vector<UIInfo>* GetGameStepList() const;
};

}  // namespace game
