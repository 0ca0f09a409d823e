#pragma once
// The orthographic camera that maps screen pixels to world units. The game's
// canvases are laid out at a reference resolution of 2560x1440 canvas units,
// and 100 canvas units make one world unit, so a camera showing a whole
// canvas has an orthographic size of canvas height x 0.5 / 100.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

constexpr float kCanvasUnitsPerWorldUnit = 100.f;
constexpr glm::vec2 kReferenceResolution{2560.f, 1440.f};

class Camera : public Named<Camera> {
 public:
  // Half the visible height in world units.
  float orthographicSize = kReferenceResolution.y * 0.5f / kCanvasUnitsPerWorldUnit;
  glm::vec4 background{0, 0, 0, 1};
  // The first enabled camera marks itself main unless one already is.
  bool isMain = true;

  // The main camera of the current runtime (Runtime::MainCamera), or nullptr.
  static Camera* Main();

  // Screen pixels (origin bottom-left, y up) to a world point on z = 0.
  glm::vec3 ScreenToWorld(glm::vec2 screen) const;
  glm::vec2 WorldToScreen(glm::vec3 world) const;
  // A ray through a screen point: origin on the camera plane, direction +z.
  void ScreenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;
  // Visible width and height in world units.
  glm::vec2 WorldViewSize() const;
  float aspect() const;
};

// The scale factor of a canvas scaled to `screen` from `reference`, matching
// width (0) or height (1) or a blend in between (logarithmic, as UI scalers do).
float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
// Screen pixels to canvas units of a full-screen canvas (origin at its centre).
glm::vec2 ScreenToCanvas(glm::vec2 screen, glm::vec2 screenSize, float scaleFactor);
glm::vec2 CanvasToScreen(glm::vec2 canvas, glm::vec2 screenSize, float scaleFactor);

}  // namespace engine
