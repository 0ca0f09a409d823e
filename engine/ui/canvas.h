#pragma once
// Canvases: the roots of UI trees. A root canvas lays itself out over the whole
// screen at a size in canvas units chosen by its CanvasScaler, and places
// itself in the world according to its render mode:
//
// - ScreenSpace: world coordinates are screen pixels (origin bottom-left,
//   y up); the canvas is centred on the screen and scaled by the scale factor,
//   so one canvas unit is `scaleFactor` pixels. Drawn over everything else.
// - CameraSpace: the canvas stands `planeDistance` world units in front of its
//   camera (the main camera when none is set) and exactly fills the camera's
//   view. With the game's 2560x1440 reference and a camera of orthographic
//   size 7.2 and a height-matched scaler, 100 canvas units make one world unit,
//   so UI objects and 2D colliders share one world.
//
// A canvas inside another canvas is nested: it inherits the root's placement
// and render mode and draws inline in its parent's order, unless it overrides
// the sorting order, in which case it draws as its own batch among the root
// canvases at its `sortingOrder`.
#include <glm/glm.hpp>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpace, CameraSpace };

enum class CanvasScalerMode {
  ConstantPixelSize,    // one canvas unit = `constantScaleFactor` pixels
  ScaleWithScreenSize,  // scale the reference resolution to the screen
};

// Chooses the scale factor of the root canvas on the same object.
class CanvasScaler : public Named<CanvasScaler> {
 public:
  CanvasScalerMode mode = CanvasScalerMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution = kReferenceResolution;
  // 0 matches the width, 1 the height; values in between blend logarithmically.
  float matchWidthOrHeight = 0;
  float constantScaleFactor = 1;

  // The scale factor for a screen of `screen` pixels (1 for a degenerate screen).
  float ScaleFactorFor(glm::vec2 screen) const;
  // Lays the canvas on this object out at once, so placements read right
  // after building a page are already scaled.
  void OnEnabled() override;
};

class Canvas : public Named<Canvas> {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  // CameraSpace: the camera the canvas faces; empty means the main camera.
  // Without any camera a camera-space canvas behaves as a screen-space one.
  Ref<Camera> camera;
  float planeDistance = 10.f;
  // Nested canvases: draw as an own batch at `sortingOrder`.
  bool overrideSorting = false;
  // Order among batches; larger draws later (on top). Root canvases always use it.
  int sortingOrder = 0;

  // True when no enabled canvas sits above this one.
  bool isRoot() const;
  // The outermost enabled canvas of this tree (this one when it is a root).
  Canvas* rootCanvas() const;
  // The canvas whose batch this one draws in: itself when it is a root or
  // overrides sorting, else the nearest such ancestor.
  Canvas* sortingCanvas() const;
  // The render mode in effect: the root's, ScreenSpace when no camera exists.
  CanvasRenderMode effectiveRenderMode() const;
  // The camera the tree is seen through, nullptr for screen space.
  Camera* worldCamera() const;
  // Screen pixels per canvas unit, as the root's scaler chooses (1 without one).
  float scaleFactor() const;
  // The sorting order of this canvas's batch.
  int effectiveSortingOrder() const { return sortingCanvas()->sortingOrder; }

  // Lays a root canvas out for the current screen and camera (nested canvases
  // do nothing). Runs when the canvas is enabled, every late frame, and before
  // every hit test and draw, so reading world positions after a screen change
  // only needs a call here.
  void Refresh();

  // The world ray through a screen point as this canvas's tree sees it.
  void ScreenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;
  // The world point under a screen point on the plane of `target` (a rectangle
  // of this tree); false when the plane is edge-on.
  bool ScreenToWorldOnPlane(glm::vec2 screen, const UiRect& target, glm::vec3& world) const;
  // Where a world point shows on the screen, in pixels.
  glm::vec2 WorldToScreen(glm::vec3 world) const;
  // The matrix from world space to screen pixels for drawing this tree.
  glm::mat4 WorldToScreenMatrix() const;

  // The canvas that `object` belongs to (the nearest enabled canvas on it or above it).
  static Canvas* Of(const SceneObject* object);

  void OnEnabled() override;
  void OnLateFrame(float dt) override;
};

// Screen points and UI rectangles, seen through `camera` (nullptr: a
// screen-space canvas, whose world units are pixels).
// The world point under `screen` on the plane of `rect`; false when the plane is edge-on.
bool ScreenToWorldInRect(const UiRect& rect, glm::vec2 screen, const Camera* camera, glm::vec3& world);
// The same point in `rect`'s local space (origin at its pivot).
bool ScreenToLocalInRect(const UiRect& rect, glm::vec2 screen, const Camera* camera, glm::vec2& local);
// Where a world point shows on the screen.
glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 world);

}  // namespace engine
