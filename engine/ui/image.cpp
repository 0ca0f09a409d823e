/*
 * Turns the settings of an image into rectangles or a triangle fan in a DrawList. Image::Populate
 * fits the rectangle, picks a texture and its UV range, then draws the picture whole, cut along
 * one axis, or as a radial fan. Positions and UVs are cut by the same fractions, so a partial fill
 * reveals the picture without squeezing it. RawImage draws its own texture directly with the UVs
 * it holds.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {
namespace {

// The point where a ray from the centre at `angle` (radians) leaves the
// square [-1, 1]^2.
glm::vec2 SquareBoundary(float angle) {
  // Dividing by the larger component puts the point on an edge: 0 degrees gives (1, 0) and 45
  // degrees gives (1, 1). For a unit vector that component is at least about 0.707, so it is never
  // zero.
  glm::vec2 d(std::cos(angle), std::sin(angle));
  float m = std::max(std::abs(d.x), std::abs(d.y));
  return d / m;
}

void AddRadialFill(DrawList& list, const std::shared_ptr<Texture>& tex, Rect2 r, glm::vec2 uvMin, glm::vec2 uvMax,
                   glm::vec4 color, BlendMode blend, int origin, float amount, bool clockwise) {
  // Angles run counter-clockwise from the right: origin 0 is the bottom, 1 the right, 2 the top
  // and 3 the left.
  const float startDeg[4] = {-90.f, 0.f, 90.f, 180.f};
  float a0 = startDeg[std::clamp(origin, 0, 3)];
  float sweep = amount * 360.f;
  float dir = clockwise ? -1.f : 1.f;

  // Sweep offsets (degrees from the start) of the boundary points: the start,
  // every square corner passed, and the end.
  std::vector<float> offsets{0.f};
  // Distance from the start to the first corner in the sweep direction; corners lie at 45 degrees
  // plus multiples of 90. From the top it is 45, so an amount of 0.5 gives offsets 0, 45, 135 and
  // 180. Without the corner points the fan would cut straight across the corners.
  float first = std::fmod(clockwise ? a0 - 45.f : 45.f - a0, 90.f);
  if (first <= 0) first += 90.f;
  for (float t = first; t < sweep; t += 90.f) offsets.push_back(t);
  offsets.push_back(sweep);

  glm::vec2 center = r.center(), half = r.size * 0.5f;
  glm::vec2 uvCenter = (uvMin + uvMax) * 0.5f, uvHalf = (uvMax - uvMin) * 0.5f;
  std::vector<Vertex> v;
  v.reserve(offsets.size() + 1);
  v.push_back({center, color, uvCenter});
  for (float t : offsets) {
    glm::vec2 q = SquareBoundary(glm::radians(a0 + dir * t));
    v.push_back({center + q * half, color, uvCenter + q * uvHalf});
  }
  std::vector<uint32_t> idx;
  // A fan around vertex 0, the centre: four offsets make five vertices and three triangles.
  for (uint32_t i = 1; i + 1 < v.size(); ++i) idx.insert(idx.end(), {0u, i, i + 1});
  list.AddTriangles(tex, v.data(), v.size(), idx.data(), idx.size(), blend);
}

}  // namespace

// The lengths of the matrix's x and y axes, so pixels per unit whatever the rotation or mirroring:
// a scale of 2 turned by 90 degrees still gives (2, 2).
glm::vec2 PixelScaleOf(const glm::mat4& m) {
  return {glm::length(glm::vec2(m[0][0], m[0][1])), glm::length(glm::vec2(m[1][0], m[1][1]))};
}

void Image::SetNativeSize() {
  if (!sprite || !object()) return;
  UiRect& r = rect();
  // Anchors that coincide make the size delta the size itself; with spread anchors the parent's
  // size would be added.
  r.SetAnchorMax(r.anchorMin());
  r.SetSizeDelta(sprite->size);
}

// Shrinks one side to the sprite's aspect and shares out the spare room by the pivot. A 100x100
// sprite in a 300x200 rectangle with pivot 0.5 is drawn 200 wide, moved 50 to the right; pivot 0
// would keep it at the left edge.
Rect2 Image::DrawnRect() const {
  Rect2 r = rect().rect();
  if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || r.size.x <= 0 || r.size.y <= 0)
    return r;
  float aspect = sprite->size.x / sprite->size.y;
  glm::vec2 pivot = rect().pivot();
  if (r.size.x / r.size.y > aspect) {
    float w = r.size.y * aspect;
    r.min.x += (r.size.x - w) * pivot.x;
    r.size.x = w;
  } else {
    float h = r.size.x / aspect;
    r.min.y += (r.size.y - h) * pivot.y;
    r.size.y = h;
  }
  return r;
}

void Image::Populate(DrawList& list) {
  Rect2 r = DrawnRect();
  if (r.size.x <= 0 || r.size.y <= 0) return;
  std::shared_ptr<Texture> tex;
  glm::vec2 uvMin(0), uvMax(1);
  if (sprite) {
    // The size the whole picture is drawn at: the rectangle's, or more where
    // a covering picture overflows it.
    glm::vec2 whole = r.size, shown(1);
    if (coverAspect && !preserveAspect && kind == ImageKind::Simple && sprite->size.x > 0 && sprite->size.y > 0) {
      // The larger ratio fills both sides: a 100x100 sprite in 300x200 scales by 3 to 300x300. Two
      // thirds of its height is shown, so a sixth of the UV span is cut at the top and at the
      // bottom.
      const float scale = std::max(r.size.x / sprite->size.x, r.size.y / sprite->size.y);
      whole = sprite->size * scale;
      shown = glm::min(glm::vec2(1), r.size / whole);
    }
    // Asks for the size of the whole picture in pixels, not just the visible part, because the UVs
    // then select a portion of it.
    tex = sprite->TextureFor(whole * PixelScaleOf(list.matrix()));
    const glm::vec2 span = sprite->uvMax - sprite->uvMin, cut = span * (1.f - shown) * 0.5f;
    uvMin = sprite->uvMin + cut;
    uvMax = sprite->uvMax - cut;
  }
  if (kind == ImageKind::Simple || fillAmount >= 1.f) {
    list.AddRect(tex, r.min, r.size, color_, uvMin, uvMax, blend);
    return;
  }
  float amount = std::clamp(fillAmount, 0.f, 1.f);
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Radial360) {
    AddRadialFill(list, tex, r, uvMin, uvMax, color_, blend, fillOrigin, amount, fillClockwise);
    return;
  }
  int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  // Origin 1 fills from the far end: an amount of 0.25 covers 0.75 to 1. Other origins start at
  // the near end.
  float from = fillOrigin == 1 ? 1.f - amount : 0.f;
  float to = from + amount;
  Rect2 part = r;
  part.min[axis] = r.min[axis] + r.size[axis] * from;
  part.size[axis] = r.size[axis] * amount;
  glm::vec2 pMin = uvMin, pMax = uvMax;
  pMin[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * from;
  pMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * to;
  list.AddRect(tex, part.min, part.size, color_, pMin, pMax, blend);
}

void RawImage::SetNativeSize() {
  if (!texture || !object()) return;
  UiRect& r = rect();
  r.SetAnchorMax(r.anchorMin());
  // The size of the part the UVs select, in texels. Mirrored UVs run from high to low, hence the
  // absolute value: 1 to 0.5 across 512 texels gives 256.
  r.SetSizeDelta(glm::round(glm::vec2(texture->size()) * glm::abs(uvMax - uvMin)));
}

void RawImage::OnWake() {
  // A texture that is already set wins over `picture`, whose UV range is copied along with its
  // texture.
  if (texture || !picture || !picture->texture) return;
  texture = picture->texture;
  uvMin = picture->uvMin;
  uvMax = picture->uvMax;
  if (pictureNativeSize) SetNativeSize();
}

void RawImage::Populate(DrawList& list) {
  Rect2 r = rect().rect();
  if (r.size.x <= 0 || r.size.y <= 0) return;
  // Recorded only when something is drawn; an empty rectangle leaves the previous value in place.
  drawnPixels_ = r.size * PixelScaleOf(list.matrix());
  list.AddRect(texture, r.min, r.size, color_, uvMin, uvMax, blend);
}

}  // namespace engine
