#pragma once
// HeartMove: a decoration drifting along its own x axis at `speed` units per
// second; past local x 1683 it starts again at (-4214, 0, 0).
#include "engine/core/component.h"

namespace game {

class HeartMove : public engine::Named<HeartMove> {
 public:
  static constexpr float kWrapX = 1683.f;
  static constexpr float kRestartX = -4214.f;
  float speed = 60.f;
  void OnFrame(float dt) override;
};

}  // namespace game
