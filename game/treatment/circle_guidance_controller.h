#pragma once
// Spotlight overlays: a darkening full-canvas image with a hole that closes in
// from the whole canvas onto a target image in about half a second, so the
// child sees where to touch. CircleGuidanceController cuts a round hole;
// RectGuidanceController (rect_guidance_controller.h) a rectangular one; a
// GuidanceEventPenetrate on the same object lets touches inside the hole
// reach the target.
//
// The controller is the overlay's graphic: it draws its rectangle dark (in
// its colour) with the hole described by its material's values, all in
// canvas-local units of the page canvas (the canvas on the scene object named
// "Page"):
//   "_Center"  hole centre as (x, y, 0, 0)
//   "_Slider"  radius of the round hole
//   "_SliderX", "_SliderY"  half extents of the rectangular hole
#include <array>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/render/graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace game {

// The named values an overlay is drawn with.
class GuidanceMaterial {
 public:
  void SetVector(const std::string& name, glm::vec4 value);
  void SetFloat(const std::string& name, float value) { SetVector(name, glm::vec4(value, 0, 0, 0)); }
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // (0, 0, 0, 0) / 0 for a value never set.
  glm::vec4 GetVector(const std::string& name) const;
  float GetFloat(const std::string& name) const { return GetVector(name).x; }
  // How many values were written so far (the overlay redraws its hole from them).
  int writeCount() const { return writes_; }

 private:
  std::map<std::string, glm::vec4> values_;
  int writes_ = 0;
};

namespace guidance {
// The page canvas both spotlights measure in: the Canvas on the scene object
// named "Page"; nullptr (logged) when there is none.
engine::Canvas* FindPageCanvas(const std::string& who);
// A world point as a canvas-local point: where it shows on the screen,
// brought back onto the canvas rectangle through the canvas's camera.
glm::vec2 ToCanvas(const engine::Canvas& canvas, glm::vec3 world);
// The midpoint of a rectangle's world corners (bottom-left plus half the
// width and half the height).
glm::vec3 Midpoint(const std::array<glm::vec3, 4>& corners);
// Adds the dark rectangle with its hole (centre and sizes canvas-local).
void DrawOverlay(engine::DrawList& list, const engine::Graphic& overlay, const engine::Canvas* canvas,
                 engine::HoleShape shape, glm::vec2 center, glm::vec2 size);
}  // namespace guidance

class CircleGuidanceController : public engine::Named<CircleGuidanceController, engine::Graphic> {
 public:
  CircleGuidanceController();

  // --- Editor fields ---------------------------------------------------
  engine::Ref<engine::Image> Target;  // the image the hole closes onto
  float _shrinkTime = 0.5f;           // smoothing time of the closing hole

  // --- State -----------------------------------------------------------
  std::array<glm::vec3, 4> _corners{};  // the target's world corners
  glm::vec4 _center{0};                 // hole centre, canvas-local
  float _radius = 0;                    // hole radius at rest
  float _currentRadius = 0;
  float _shrinkVelocity = 0;
  GuidanceMaterial _material;

  void OnEnabled() override;
  void OnFrame(float dt) override;
  void Populate(engine::DrawList& list) override;

 private:
  engine::Ref<engine::Canvas> canvas_;
};

}  // namespace game
