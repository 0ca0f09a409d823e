#pragma once
// Scratch: an erase mask. The dirt on a tooth is a picture laid over it; the
// pen tip carrying this component makes every pixel it passes over
// transparent, and once enough of the picture is gone the mask hides itself
// and announces "DrawEnd".
//
// The pen tool drives it: its press, drag and release handlers call
// PointerDown, Drag and PointerUp here (DrawPenCtrl, or a patient's own tool).
// A press erases one disc; every drag move erases a short quadratic curve of
// discs from the previous point, so fast strokes leave no gaps.
//
// Pixels. The mask picture is shown at native size with its pivot in the
// centre, so one local unit of the image object is one pixel of the picture.
// Erasing edits the CPU copy of a private RGBA texture (`MyTex`) and uploads
// only the rectangle that changed, once per disc.
//
// Completion is measured five times a second from a running count of erased
// pixels (never by scanning the picture): `colorA` / `maxColorA`, where
// `maxColorA` counts every pixel of the picture, transparent margins
// included. At `rate` percent the mask is done.
//
// Bus events sent (no arguments): "PointDownShaver", "Shaving",
// "PointUpShaver", "HideEagleStep2Guide" and "DrawEnd".
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"

namespace game {

class Scratch : public engine::Named<Scratch> {
 public:
  // --- Editor fields -------------------------------------------------------
  // The pen tip's animation; stopped when another tip takes over the pen.
  engine::Ref<engine::SkeletonImage> boneAnim;
  // When set, its position is the erasing point instead of the finger.
  engine::Ref<engine::SceneObject> drawPoint;
  // The mask image (native size, pivot in its centre). It must show a texture.
  engine::Ref<engine::RawImage> uiTex;
  int brushSize = 50;         // radius of the erasing disc, pixels
  int rate = 35;              // completion threshold, percent
  bool isPlayDragAni = true;  // vibrate the device on every drag move (engine::Vibration)
  float radius = 12;          // stroke spacing: one curve segment per `radius` pixels moved
  float distance = 1;         // smallest move (pixels) that extends a stroke

  // --- State -----------------------------------------------------------------
  bool isStartEraser = false;              // the first pixel has been processed
  bool isEndEraser = false;                // the mask is done; nothing more happens
  std::function<void()> eraserStartEvent;  // invoked once, at the first erasing
  std::function<void()> eraserEndEvent;    // kept for content; never invoked
  std::shared_ptr<engine::Texture> tex;    // the mask's source picture
  std::shared_ptr<engine::Texture> MyTex;  // the working copy that is erased and shown
  int mWidth = 0, mHeight = 0;
  float maxColorA = 0;                 // every pixel of the mask
  float colorA = 0;                    // pixels erased so far
  bool twoPoints = false;              // a stroke is in progress
  glm::vec2 lastPos{0}, penultPos{0};  // last and previous stroke points, screen pixels
  bool isFirst = false;                // kept for content; unused
  double fate = 0;                     // last measured completion, percent

  // --- Driven by the pen tool ----------------------------------------------
  void PointerDown(const engine::PointerEvent& e);
  void Drag(const engine::PointerEvent& e);
  void PointerUp(const engine::PointerEvent& e);

  // Erases one disc around the screen point (or the drawPoint when set).
  // Points outside the mask rectangle erase nothing.
  void CheckPoint(glm::vec2 screen);
  // Measures completion (see the file comment); finishes the mask at `rate`.
  // Returns the measured percent.
  double getTransparentPercent();

  // The stroke's curve from `start` through the control point to `end` in
  // `segments` pieces: start, the segments - 1 inner points, end.
  static std::vector<glm::vec2> CurvePoints(glm::vec2 start, glm::vec2 control, glm::vec2 end, int segments);
  // Curve segments for a move of `moved` pixels: moved / spacing, 1..10.
  static int SegmentsFor(float moved, float spacing);

  void OnStart() override;
  void OnEnabled() override;

 private:
  // Makes `MyTex` from the picture `uiTex` shows; false (logged) without one.
  bool CreateMask();
  void StartMeasuring();
  engine::Routine MeasureRoutine();
  // The world point for a screen point, seen as the mask's canvas sees it.
  glm::vec3 ScreenToWorld(glm::vec2 screen) const;
  glm::vec2 WorldToScreen(glm::vec3 world) const;

  bool maskReady_ = false;
  engine::RoutineHandle measuring_;
};

}  // namespace game
