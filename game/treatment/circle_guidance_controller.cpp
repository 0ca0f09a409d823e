/*
 * Closes a hole in a dark overlay onto a target image. Enabling measures target and canvas once,
 * stores the centre in the material and opens the hole to the farthest canvas corner; each frame
 * then eases the radius towards its resting size and writes it back. Drawing takes centre and
 * radius from the material alone and converts them to the overlay's own space. A target that moves
 * afterwards is not followed until the next enabling.
 */
#include "game/treatment/circle_guidance_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/ui_math.h"

namespace game {

void GuidanceMaterial::SetVector(const std::string& name, glm::vec4 value) {
  values_[name] = value;
  // Counts each write, even one that stores the value already there.
  ++writes_;
}

glm::vec4 GuidanceMaterial::GetVector(const std::string& name) const {
  // Looked up with find, so that reading an unknown name adds no entry and Has keeps telling what
  // was really set.
  auto it = values_.find(name);
  return it == values_.end() ? glm::vec4(0) : it->second;
}

namespace guidance {

engine::Canvas* FindPageCanvas(const std::string& who) {
  engine::Runtime* rt = engine::Runtime::Current();
  engine::SceneObject* page = rt ? rt->FindObject("Page", true) : nullptr;
  engine::Canvas* canvas = page ? page->Get<engine::Canvas>() : nullptr;
  if (!canvas) engine::Log::Error(who + ": no canvas on the scene object \"Page\"");
  return canvas;
}

glm::vec2 ToCanvas(const engine::Canvas& canvas, glm::vec3 world) {
  const engine::Camera* camera = canvas.worldCamera();
  glm::vec2 screen = engine::WorldToScreenPoint(camera, world);
  glm::vec2 local(0);
  // If the screen point cannot be brought onto the canvas rectangle, the world point is
  // transformed directly, so there is a result either way.
  if (!engine::ScreenToLocalInRect(canvas.rect(), screen, camera, local))
    local = glm::vec2(canvas.rect().InverseTransformPoint(world));
  return local;
}

glm::vec3 Midpoint(const std::array<glm::vec3, 4>& c) {
  // Corner 0 is bottom-left, 1 top-left and 3 bottom-right. Corners (0,0), (0,2), (4,2), (4,0)
  // give width 4, height 2 and midpoint (2,1). Only x and y differences count, so the rectangle
  // must be upright; z is that of corner 0.
  float width = c[3].x - c[0].x;
  float height = c[1].y - c[0].y;
  return c[0] + glm::vec3(width * 0.5f, height * 0.5f, 0);
}

void DrawOverlay(engine::DrawList& list, const engine::Graphic& overlay, const engine::Canvas* canvas,
                 engine::HoleShape shape, glm::vec2 center, glm::vec2 size) {
  const engine::UiRect& rect = overlay.rect();
  engine::HoleOverlay hole;
  hole.shape = shape;
  hole.color = overlay.color();
  engine::Rect2 area = rect.rect();
  hole.areaMin = area.min;
  hole.areaSize = area.size;
  // The values are canvas-local; the list is in the overlay's own space.
  float scale = 1;
  // The centre travels through world space, the lengths by the ratio of the x scales: canvas 0.01
  // and overlay 0.02 give 0.5, so a radius of 300 is drawn as 150. An overlay scale of 0 leaves
  // the ratio at 1 instead of dividing by it.
  if (canvas) {
    glm::vec3 world = canvas->rect().TransformPoint(glm::vec3(center, 0));
    center = glm::vec2(rect.InverseTransformPoint(world));
    float own = rect.lossyScale().x;
    if (own != 0) scale = canvas->rect().lossyScale().x / own;
  }
  hole.center = center;
  hole.radius = size.x * scale;
  hole.halfExtents = size * scale;
  list.AddHoleOverlay(hole);
}

}  // namespace guidance

namespace {
// Equal within float tolerance: the hole is only redrawn for a real change.
bool Approximately(float a, float b) {
  // The tolerance is a millionth of the larger value but at least 1e-5, a floor that holds up to a
  // magnitude of 10. At 800 it is 0.0008.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
}  // namespace

CircleGuidanceController::CircleGuidanceController() { color_ = engine::HoleOverlay{}.color; }

void CircleGuidanceController::OnEnabled() {
  engine::Canvas* canvas = guidance::FindPageCanvas("CircleGuidanceController");
  canvas_ = canvas;
  engine::Image* target = Target.get();
  if (!canvas || !target) {
    if (!target) engine::Log::Error("CircleGuidanceController on " + object()->name() + " has no Target");
    return;
  }
  canvas->Refresh();
  _corners = target->rect().WorldCorners();
  glm::vec2 bottomLeft = guidance::ToCanvas(*canvas, _corners[0]);
  glm::vec2 topRight = guidance::ToCanvas(*canvas, _corners[2]);
  // Half the diagonal, so the circle encloses the whole target: 300 by 400 gives 250.
  _radius = glm::distance(bottomLeft, topRight) * 0.5f;
  glm::vec2 center = guidance::ToCanvas(*canvas, guidance::Midpoint(_corners));
  _center = glm::vec4(center, 0, 0);
  _material.SetVector("_Center", _center);
  // With the target in the middle of a 1000 by 600 canvas the farthest corner is about 583 away.
  // The maximum starts from the radius already held, so enabling again never makes the hole
  // smaller.
  for (glm::vec3 corner : canvas->rect().WorldCorners())
    _currentRadius = std::max(_currentRadius, glm::distance(guidance::ToCanvas(*canvas, corner), center));
  _material.SetFloat("_Slider", _currentRadius);
}

void CircleGuidanceController::OnFrame(float dt) {
  // _shrinkVelocity carries the speed from one frame to the next and must not be cleared while the
  // hole is closing.
  float value = engine::SmoothDamp(_currentRadius, _radius, _shrinkVelocity, _shrinkTime, dt);
  if (Approximately(value, _currentRadius)) return;
  _currentRadius = value;
  _material.SetFloat("_Slider", _currentRadius);
}

void CircleGuidanceController::Populate(engine::DrawList& list) {
  guidance::DrawOverlay(list, *this, canvas_.get(), engine::HoleShape::Circle,
                        glm::vec2(_material.GetVector("_Center")), glm::vec2(_material.GetFloat("_Slider")));
}

}  // namespace game

ENGINE_COMPONENT(game::CircleGuidanceController) {
  type.Field("Target", &game::CircleGuidanceController::Target)
      .Field("_shrinkTime", &game::CircleGuidanceController::_shrinkTime);
}
