#pragma once
// UI pictures: Image shows a sprite (or a flat colour without one) over its
// object's rectangle, whole or filled part-way (progress bars, timers, wipes);
// RawImage shows a whole texture or render target (a video frame, a paint
// surface) with a uv rectangle. Colour and opacity tint the picture.
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/graphic.h"
#include "engine/render/texture.h"

namespace engine {

enum class ImageKind {
  Simple,  // the sprite stretched over the rectangle
  Filled,  // only the part given by fillAmount, swept by fillMethod
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Named<Image, Graphic> {
 public:
  std::shared_ptr<Sprite> sprite;  // none: a flat rectangle in `color`
  ImageKind kind = ImageKind::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
  // 1 top. Radial: the edge whose centre line the sweep starts from, 0 bottom,
  // 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;       // 0..1
  bool fillClockwise = true;  // radial sweeps
  // Shrinks the drawn picture inside the rectangle to keep the sprite's aspect.
  bool preserveAspect = false;
  // Fills the whole rectangle with the picture at the sprite's aspect, scaled
  // to cover it, and cuts what lies beyond the rectangle off both sides
  // equally (a backdrop drawn wider than any screen shows its middle).
  // Simple images only; preserveAspect wins when both are set.
  bool coverAspect = false;

  // Makes the rectangle the sprite's authored size (anchors collapse to the
  // anchor minimum so the size is absolute). Nothing without a sprite.
  void SetNativeSize();
  // The rectangle actually covered (after preserveAspect), in local space.
  Rect2 DrawnRect() const;

  void Populate(DrawList& list) override;
};

class RawImage : public Named<RawImage, Graphic> {
 public:
  std::shared_ptr<Texture> texture;  // a texture or a render target
  glm::vec2 uvMin{0, 0}, uvMax{1, 1};
  // A picture named in content (a mask's dirt, a surface's start): when the
  // image wakes without a texture it shows this picture's texture and region.
  std::shared_ptr<Sprite> picture;
  // With `picture`: the rectangle takes the picture's size in pixels then,
  // so one local unit is one pixel of it (what erase masks need).
  bool pictureNativeSize = false;

  // Makes the rectangle the size in pixels of the part of the texture shown.
  void SetNativeSize();
  // The size in target pixels the rectangle was last drawn at; zero until
  // drawn (what a video converts its pictures to).
  glm::vec2 drawnPixels() const { return drawnPixels_; }
  void Populate(DrawList& list) override;
  void OnWake() override;

 private:
  glm::vec2 drawnPixels_{0, 0};
};

// Pixels on the target per local unit along x and y under `toPixels` (for
// picking sharp raster sizes).
glm::vec2 PixelScaleOf(const glm::mat4& toPixels);

}  // namespace engine
