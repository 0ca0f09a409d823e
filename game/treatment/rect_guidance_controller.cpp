/*
 * Shrinks a rectangular hole in an overlay until it fits a target image. Waking measures the
 * target and the page canvas in canvas coordinates and stores the starting half sizes; each frame
 * then eases them towards the target's. The material carries the values from there to the drawing
 * step, so a size has to be written to it to become visible.
 */
#include "game/treatment/rect_guidance_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/ui_math.h"

namespace game {

namespace {
bool Approximately(float a, float b) {
  // The tolerance grows with the values but has a floor: near 1000 it is 0.001, near 0 it is
  // 0.00001.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
}  // namespace

RectGuidanceController::RectGuidanceController() { color_ = engine::HoleOverlay{}.color; }

void RectGuidanceController::OnWake() {
  _eventPenetrate = object()->Get<GuidanceEventPenetrate>();
  // The target is handed over before the early return below, so touches are set up even when no
  // page canvas is found.
  if (GuidanceEventPenetrate* penetrate = _eventPenetrate.get()) penetrate->SetTargetImage(Target.get());
  engine::Canvas* canvas = guidance::FindPageCanvas("RectGuidanceController");
  canvas_ = canvas;
  engine::Image* target = Target.get();
  if (!canvas || !target) {
    if (!target) engine::Log::Error("RectGuidanceController on " + object()->name() + " has no Target");
    return;
  }
  canvas->Refresh();
  _corners = target->rect().WorldCorners();
  glm::vec2 bottomLeft = guidance::ToCanvas(*canvas, _corners[0]);
  glm::vec2 topLeft = guidance::ToCanvas(*canvas, _corners[1]);
  glm::vec2 bottomRight = guidance::ToCanvas(*canvas, _corners[3]);
  // Corners 0, 1 and 3 are bottom left, top left and bottom right. A target 200 wide and 100 high
  // on the canvas gives half sizes 100 and 50.
  _targetOffsetX = glm::distance(bottomLeft, bottomRight) * 0.5f;
  _targetOffsetY = glm::distance(bottomLeft, topLeft) * 0.5f;
  glm::vec2 center = guidance::ToCanvas(*canvas, guidance::Midpoint(_corners));
  _center = glm::vec4(center, 0, 0);
  _material.SetVector("_Center", _center);
  std::array<glm::vec3, 4> canvasCorners = canvas->rect().WorldCorners();
  for (size_t i = 0; i < canvasCorners.size(); ++i) {
    float d = glm::distance(guidance::ToCanvas(*canvas, canvasCorners[i]), center);
    // Corners 0 and 2 feed the half width, 1 and 3 the half height, and the larger distance wins.
    // On an 800 by 600 canvas with the target in the middle, each corner is 500 away, so both
    // start at 500.
    float& current = (i % 2 == 0) ? _currentOffsetX : _currentOffsetY;
    current = std::max(current, d);
  }
  _material.SetFloat("_SliderX", _currentOffsetX);
  _material.SetFloat("_SliderY", _currentOffsetY);
}

void RectGuidanceController::OnFrame(float dt) {
  // The velocity member is carried from frame to frame by the damping, so it must not be reset
  // while the hole closes.
  float x = engine::SmoothDamp(_currentOffsetX, _targetOffsetX, _shrinkVelocityX, _shrinkTime, dt);
  // A step below the tolerance is dropped, which leaves the material untouched once the hole has
  // settled.
  if (!Approximately(x, _currentOffsetX)) {
    _currentOffsetX = x;
    _material.SetFloat("_SliderX", x);
  }
  float y = engine::SmoothDamp(_currentOffsetY, _targetOffsetY, _shrinkVelocityY, _shrinkTime, dt);
  if (!Approximately(y, _currentOffsetY)) {
    _currentOffsetY = y;
    _material.SetFloat("_SliderY", y);
  }
}

void RectGuidanceController::Populate(engine::DrawList& list) {
  guidance::DrawOverlay(list, *this, canvas_.get(), engine::HoleShape::Rectangle,
                        glm::vec2(_material.GetVector("_Center")),
                        glm::vec2(_material.GetFloat("_SliderX"), _material.GetFloat("_SliderY")));
}

}  // namespace game

ENGINE_COMPONENT(game::RectGuidanceController) {
  type.Field("Target", &game::RectGuidanceController::Target)
      .Field("_shrinkTime", &game::RectGuidanceController::_shrinkTime);
}
