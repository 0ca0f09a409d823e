#pragma once
// The canvas system: the order in which UI graphics draw, the hit test that
// finds what lies under a screen point, and the render layers that draw the
// canvases.
//
// Order. Canvases draw in batches: every root canvas, and every nested canvas
// that overrides its sorting order, is a batch. Batches of camera-space trees
// draw first (beneath), then those of screen-space trees; within each group by
// ascending sorting order, ties in creation order. Inside a batch, graphics
// draw depth first in hierarchy order: a parent before its children, a sibling
// before the next sibling (later siblings on top). Inactive objects, disabled
// graphics and the subtrees of override-sorting canvases (their own batches)
// are skipped. A disabled Canvas component does not act as a canvas at all.
//
// Hit test. The reverse of the drawing order: the top-most graphic first.
// A graphic counts when it is active and enabled, takes touches, contains the
// point (its rectangle by default), lies inside every clip mask above it, and
// no touch filter on it or its ancestors refuses the point. A transparent
// graphic still takes touches (invisible touch blockers rely on it).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

namespace engine {

class Graphic;
class ClipMask;
class Runtime;

struct UiDrawEntry {
  enum class Kind { Graphic, PushClip, PopClip };
  Kind kind = Kind::Graphic;
  Graphic* graphic = nullptr;  // Kind::Graphic
  ClipMask* clip = nullptr;    // PushClip / PopClip
  // False for a mask's own graphic when the mask hides it: not drawn, but it
  // still takes touches.
  bool draw = true;
};

struct UiBatch {
  Canvas* canvas = nullptr;  // the root or override-sorting canvas
  std::vector<UiDrawEntry> entries;
};

// Every batch of the current runtime's active canvases, in drawing order
// (canvases are refreshed first).
std::vector<UiBatch> CollectUiBatches();

struct UiHit {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;    // the canvas the graphic belongs to
  glm::vec3 worldPosition{0};  // the point on the graphic's plane
  Camera* camera = nullptr;    // the camera its canvas is seen through, or nullptr
};

// Everything under a screen point that takes touches, top-most first. With
// `within`, only graphics on that object or below it.
std::vector<UiHit> HitTestUi(glm::vec2 screen, const SceneObject* within = nullptr);

// Hit testing restricted to the canvas on the same object and the canvases
// inside it (the page layer's tester that tools ask "is the pen over this image").
class CanvasHitTester : public Named<CanvasHitTester> {
 public:
  std::vector<UiHit> HitTest(glm::vec2 screen) const { return HitTestUi(screen, object()); }
  // Whether `target` (or a child of it) is among the hits at `screen`.
  bool IsOver(glm::vec2 screen, const SceneObject* target) const;
};

// Draws the batches of one render mode as a render layer. The UI registers two
// (see UiSystem): camera-space canvases over the world layer, screen-space
// canvases over everything.
class CanvasRenderer : public RenderLayer {
 public:
  static constexpr int kCameraSpaceOrder = 100;
  static constexpr int kScreenSpaceOrder = 1000;

  CanvasRenderer(CanvasRenderMode mode, int order) : mode_(mode), order_(order) {}
  int renderOrder() const override { return order_; }
  void Draw(DrawList& list, const RenderView& view) override;
  // Draws `batch` into `list`, whose matrix maps pixels; for render targets and tests.
  static void DrawBatch(const UiBatch& batch, DrawList& list, int width, int height);

 private:
  CanvasRenderMode mode_;
  int order_;
};

}  // namespace engine
