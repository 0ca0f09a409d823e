#pragma once
// RectGuidanceController: the rectangular spotlight (see
// circle_guidance_controller.h). Measured once, when it is created: the hole
// starts beyond the page canvas's corners and closes onto the target's
// rectangle. The GuidanceEventPenetrate on the same object, if any, is given
// the target so that touches inside the hole reach it.
#include <array>
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/render/graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/treatment/circle_guidance_controller.h"
#include "game/treatment/guidance_event_penetrate.h"

namespace game {

class RectGuidanceController : public engine::Named<RectGuidanceController, engine::Graphic> {
 public:
  RectGuidanceController();

  // --- Editor fields ---------------------------------------------------
  engine::Ref<engine::Image> Target;
  float _shrinkTime = 0.5f;

  // --- State -----------------------------------------------------------
  std::array<glm::vec3, 4> _corners{};
  glm::vec4 _center{0};
  float _targetOffsetX = 0;  // half width of the hole at rest
  float _targetOffsetY = 0;  // half height of the hole at rest
  float _currentOffsetX = 0;
  float _currentOffsetY = 0;
  float _shrinkVelocityX = 0;
  float _shrinkVelocityY = 0;
  engine::Ref<GuidanceEventPenetrate> _eventPenetrate;
  GuidanceMaterial _material;

  void OnWake() override;
  void OnFrame(float dt) override;
  void Populate(engine::DrawList& list) override;

 private:
  engine::Ref<engine::Canvas> canvas_;
};

}  // namespace game
