#pragma once
// Paper: a paint surface. Ointment, gel or medicine is applied by painting
// with the finger on a transparent surface laid over a tooth. A stroke is a
// chain of brush stamps drawn on the graphics device into an off-screen
// render target (`texRender`); the stamps shrink as the finger moves faster
// and the chain is smoothed with a cubic curve through the last four points.
// The same surface can switch to an eraser, which works on a readable copy
// (`texRender2D`) in 2 x 2 pixel blocks and uploads only what changed.
//
// Set-up: on its first frame the surface makes its two pictures, shows the
// render target in its raw image, waits a frame, registers its bus events
// and deactivates its own object; the patient activates it (with
// `isDraggingBool` set) when its step begins. The surface only reports that
// it is being painted ("PaperDraw", "PutMedicien" every frame the finger
// paints on it); patients decide when enough is painted.
//
// Bus events handled (owner: the surface): "SetDrawColor" (glm::vec4),
// "SetDrawColors" (std::vector<glm::vec4>), "SetDrawMat"
// (std::shared_ptr<PaintMaterial>), "SetDrawTex" (std::shared_ptr<Texture>),
// "SetPenShape" (PenShape), "OnEraseBtn", "ClosePaper", "SetBrushList"
// (std::vector<std::shared_ptr<Texture>>).
//
// Spaces. Stroke points are in the local space of `rt` (origin at its pivot,
// the centre); surface pixels are local points plus half the surface size.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace game {

enum class PaintStatus { NONE = 0, PAINTING = 1, ERASING = 2 };
enum class PenShape { Pen = 0, Fill = 1 };

// The stamp material: the brush picture multiplied by the paint colour
// ("_Color"), drawn with `blend`.
struct PaintMaterial {
  std::shared_ptr<engine::Texture> mainTexture;  // the brush picture it was given
  engine::BlendMode blend = engine::BlendMode::Alpha;
};

class Paper : public engine::Named<Paper> {
 public:
  // --- Editor fields -----------------------------------------------------
  PaintStatus status = PaintStatus::NONE;  // what a press does; NONE disables the surface
  PenShape penShape = PenShape::Pen;
  engine::Ref<engine::RawImage> raw;   // shows the paint; own RawImage when unset
  float brushScale = 0.8f;             // stamp scale of the current stroke point
  float brushStartScale = 1;           // base stamp scale
  std::shared_ptr<PaintMaterial> mat;  // made at start when unset
  // The brush picture; a soft round brush is made at start when unset.
  std::shared_ptr<engine::Texture> brushTypeTexture;
  std::vector<std::shared_ptr<engine::Texture>> brushList;  // stored only
  engine::Ref<engine::SceneObject> rt;                      // the surface rectangle; own object when unset
  float brushScaleFactor = 1;                               // user size factor
  int num = 50;                                             // curve resolution
  int stencilSize = 40;                                     // eraser radius, pixels
  glm::vec4 drawColor{1, 1, 1, 1};
  std::vector<glm::vec4> colorSeq;             // colours cycled along the stroke; may be empty
  engine::Ref<engine::Camera> mainCam;         // main camera when unset
  engine::Ref<engine::SceneObject> drawPoint;  // when set, the painting point instead of the finger
  bool isAddMask = false;                      // kept for content; unused
  bool isDraggingBool = false;                 // the surface accepts input
  float miniminWidth = 0.01f;                  // smallest stamp scale factor
  float gap = 6;                               // smallest distance between two stamps, pixels
  int brushIndex = 0;                          // kept for content; unused

  // --- State -------------------------------------------------------------
  std::shared_ptr<engine::RenderTarget> texRender;  // the paint
  std::shared_ptr<engine::Texture> texRender2D;     // readable copy, for erasing
  std::array<glm::vec3, 4> positionArray1{};        // curve window, oldest first
  int b = 0;                                        // points in the window
  std::array<float, 4> speedArray{};                // their distances moved
  int s = 0;                                        // speeds in the window
  float rawWidth = 0, rawHeight = 0, rawWidthHalf = 0, rawHeightHalf = 0;
  int rawWidthInt = 0, rawHeightInt = 0, rawWidthHalfInt = 0, rawHeightHalfInt = 0;
  float stencilRadius = 1600;  // stencilSize squared
  bool isPressing = false;     // the finger is on this surface
  int colorIndex = 0;
  float colorStep = 0;
  glm::vec3 startPosition{0}, endPosition{0};  // (0, 0, 0): no stroke yet
  // Movement reference; never updated, so every frame counts as moved.
  glm::vec3 prevMousePos{-std::numeric_limits<float>::infinity()};
  glm::vec3 lastV3{0};  // position of the last stamp

  // --- Operations --------------------------------------------------------
  void SetStatus(PaintStatus next);
  // Takes the raw image and rectangle of its own object, sets the rectangle's
  // size and makes the pictures.
  void InitWithSize(glm::vec2 size);
  // Clears the paint to transparent white; with `updateRender` the readable
  // copy too.
  void Clear(bool updateRender);
  // No texture: brings the readable copy up to date. A texture of the
  // surface's size becomes the readable copy, is shown and copied into the paint.
  void SetTexture2D(std::shared_ptr<engine::Texture> texture);
  // The readable copy, brought up to date first.
  std::shared_ptr<engine::Texture> GetTexture2D();
  // Paints at a local point without a finger: one stroke step, and a single stamp.
  void OutDraw(glm::vec3 point);
  void OutDrawSingle(glm::vec3 point);
  void SetBrushScaleFactor(float f) { brushScaleFactor = f; }
  void OnBrushSizeChanged(float f) { brushScaleFactor = f; }
  // Stamp scale for a move of `distance` pixels (brushStartScale and
  // brushScaleFactor applied); also stores it in brushScale.
  float SetScale(float distance);
  // The speed factor k(v) before the minimum and the scale factors.
  static float SpeedScale(float distance);

  // One stroke step at a local point (what a finger frame does).
  void StrokeStep(glm::vec3 point);
  // Ends the stroke: the curve window and the stroke start are reset.
  void EndStroke();
  // Stamps drawn since creation (each one quad on the render target).
  int64_t stampCount() const { return stampCount_; }
  // The picture shown now (the paint, or the readable copy while erasing).
  std::shared_ptr<engine::Texture> shownTexture() const;
  bool ready() const { return texRender != nullptr; }
  // The first-frame set-up is over (the surface has hidden itself for its
  // step); a patient that shows the surface earlier sees it hide again.
  bool setUpDone() const { return eventsRegistered_; }

  void OnStart() override;
  void OnFrame(float dt) override;

  // Bus handlers.
  void SetDrawColor(glm::vec4 color);
  void SetDrawColors(std::vector<glm::vec4> colors);
  void SetDrawMat(std::shared_ptr<PaintMaterial> material);
  void SetDrawTex(std::shared_ptr<engine::Texture> texture);
  void SetPenShape(PenShape shape);
  void OnEraseBtn();
  void ClosePaper();
  void SetBrushList(std::vector<std::shared_ptr<engine::Texture>> list);

 private:
  engine::Routine SetUpRoutine();
  engine::Routine BlobRoutine(glm::vec3 point);
  bool MakeTextures(int width, int height);
  void RegisterEvents();
  // The pointer (or drawPoint) as a world point, seen as the surface's canvas sees it.
  glm::vec3 PointerWorld() const;
  glm::vec3 WorldToSurface(glm::vec3 world) const;
  void HandleInput();
  void Stamp(glm::vec3 q, float scale);
  void FlushStamps();
  void AddToCurve(glm::vec3 p, float distance);
  void EraseLine(glm::vec3 from, glm::vec3 to, bool strokeBegun);
  void EraseSpot(glm::vec3 p);
  void AdvanceColour();
  void Show(const std::shared_ptr<engine::Texture>& t);
  std::shared_ptr<engine::Texture> BrushPicture() const;
  // Brings texRender2D up to date with the paint when the paint is newer.
  void SyncCopyFromPaint();

  engine::DrawList stamps_;  // stamps of the current step, drawn in one go
  int pendingStamps_ = 0;
  int64_t stampCount_ = 0;
  bool hasStamped_ = false;  // lastV3 holds a real stamp
  // Where the current picture lives: false in the render target (painting),
  // true in the readable copy (after erasing), whatever the status is now.
  bool pictureInCopy_ = false;
  engine::PixelRect eraseDirty_;
  std::mt19937 jitter_{20240607u};
  bool eventsRegistered_ = false;
};

}  // namespace game
