/*
 * Flattens geometry given in nested local spaces into shared vertex and index arrays in target
 * pixels, with an ordered command list over them. Matrix and tint are applied as geometry is
 * added, so later stack changes do not affect what is already stored. Quads and meshes alike end
 * in AppendTriangles, which extends the last command or starts a new one. Clip and mask calls
 * append commands of their own, and so also end the running batch.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"

namespace engine {

DrawList::DrawList() {
  // Each stack keeps a base entry that the pops refuse to remove, so back() is valid at any time.
  matrices_.emplace_back(1.f);
  tints_.emplace_back(1.f);
}

void DrawList::Clear() {
  matrices_.assign(1, glm::mat4(1.f));
  tints_.assign(1, glm::vec4(1.f));
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  clipStack_.clear();
  maskDepth_ = 0;
}

// Pushed matrices are dropped too, so a MatrixScope still open across this call finds only the
// base entry when it pops.
void DrawList::SetMatrix(const glm::mat4& toPixels) { matrices_.assign(1, toPixels); }
// The new matrix goes on the right, so it applies to a point first and the enclosing ones after
// it.
void DrawList::PushMatrix(const glm::mat4& m) { matrices_.push_back(matrices_.back() * m); }
void DrawList::PopMatrix() {
  if (matrices_.size() > 1)
    matrices_.pop_back();
  else
    Log::Warning("DrawList::PopMatrix without a push");
}

void DrawList::PushColorScale(glm::vec4 c) { tints_.push_back(tints_.back() * c); }
void DrawList::PopColorScale() {
  if (tints_.size() > 1)
    tints_.pop_back();
  else
    Log::Warning("DrawList::PopColorScale without a push");
}

glm::vec2 DrawList::ToPixels(glm::vec2 p) const {
  const glm::mat4& m = matrices_.back();
  // Applies only the 2D affine part, with z taken as 0 and no perspective divide; glm indexes
  // column first, so m[3] is the translation. Scale 2 with translation (10, 5) takes (3, 4) to
  // (16, 13).
  return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

// Expects the new vertices to be at the tail of vertices_ already, from firstVertex to the end;
// `indices` count from firstVertex.
void DrawList::AppendTriangles(const std::shared_ptr<Texture>& texture, BlendMode blend, size_t firstVertex,
                               const uint32_t* indices, size_t indexCount) {
  uint32_t base = uint32_t(firstVertex);
  uint32_t vertexEnd = uint32_t(vertices_.size());
  DrawCommand* last = commands_.empty() ? nullptr : &commands_.back();
  // Consecutive triangles with the same texture and blend share one draw call.
  bool merge = last && last->kind == DrawCommand::Kind::Triangles && last->texture == texture && last->blend == blend &&
               last->firstIndex + last->indexCount == indices_.size() && last->firstVertex + last->vertexCount == base;
  // Taken before the loop below grows indices_, since a new command must start at the old end.
  uint32_t firstIndex = uint32_t(indices_.size());
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  // A second matching quad turns a command of 4 vertices and 6 indices into one of 8 and 12.
  if (merge) {
    last->indexCount += uint32_t(indexCount);
    last->vertexCount = vertexEnd - last->firstVertex;
    return;
  }
  DrawCommand c;
  c.kind = DrawCommand::Kind::Triangles;
  c.texture = texture;
  c.blend = blend;
  c.firstIndex = firstIndex;
  c.indexCount = uint32_t(indexCount);
  c.firstVertex = base;
  c.vertexCount = vertexEnd - base;
  commands_.push_back(std::move(c));
}

void DrawList::AddTriangles(const std::shared_ptr<Texture>& texture, const Vertex* vertices, size_t vertexCount,
                            const uint32_t* indices, size_t indexCount, BlendMode blend) {
  if (vertexCount == 0 || indexCount < 3) return;
  // Checks every index before storing anything, so a rejected mesh leaves the list unchanged.
  for (size_t i = 0; i < indexCount; ++i)
    if (indices[i] >= vertexCount) {
      Log::Error("DrawList::AddTriangles: index out of range");
      return;
    }
  size_t first = vertices_.size();
  glm::vec4 tint = tints_.back();
  for (size_t i = 0; i < vertexCount; ++i) {
    Vertex v = vertices[i];
    v.position = ToPixels(v.position);
    v.color *= tint;
    vertices_.push_back(v);
  }
  // Drops a trailing incomplete triangle: 8 indices become 6.
  AppendTriangles(texture, blend, first, indices, indexCount - indexCount % 3);
}

void DrawList::AddQuad(const std::shared_ptr<Texture>& texture, const std::array<glm::vec2, 4>& corners,
                       glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, BlendMode blend) {
  size_t first = vertices_.size();
  color *= tints_.back();
  // Stored top-left, top-right, bottom-right, bottom-left: the software
  // renderer recognises an upright quad in this order and copies it texel for
  // texel; its triangle path would sample up to one texel off.
  const glm::vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
  // Corners arrive starting bottom-left, so the shift by one reads them as 1, 2, 3, 0 to match the
  // uvs above.
  for (int i = 0; i < 4; ++i) vertices_.push_back(Vertex{ToPixels(corners[(i + 1) % 4]), color, uvs[i]});
  static const uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  AppendTriangles(texture, blend, first, kQuad, 6);
}

void DrawList::AddRect(const std::shared_ptr<Texture>& texture, glm::vec2 min, glm::vec2 size, glm::vec4 color,
                       glm::vec2 uvMin, glm::vec2 uvMax, BlendMode blend) {
  glm::vec2 max = min + size;
  AddQuad(texture, {glm::vec2{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}}, uvMin, uvMax, color,
          blend);
}

// Covers the area with pieces that meet but do not overlap, because a translucent colour would
// darken twice where they did.
void DrawList::AddHoleOverlay(const HoleOverlay& o) {
  const float L = o.areaMin.x, B = o.areaMin.y;
  const float R = o.areaMin.x + o.areaSize.x, T = o.areaMin.y + o.areaSize.y;
  // The negated test also rejects NaN bounds.
  if (!(R > L && T > B)) return;
  // Clamping lets the hole stick out of the area: with the area ending at x = 100 and the hole at
  // 120, the right band shrinks to 100..100 and is skipped.
  auto band = [&](float x0, float y0, float x1, float y1) {
    x0 = std::clamp(x0, L, R), x1 = std::clamp(x1, L, R);
    y0 = std::clamp(y0, B, T), y1 = std::clamp(y1, B, T);
    if (x1 > x0 && y1 > y0) AddColorRect({x0, y0}, {x1 - x0, y1 - y0}, o.color);
  };
  if (o.shape == HoleShape::Rectangle) {
    glm::vec2 h = glm::abs(o.halfExtents);
    float hx0 = o.center.x - h.x, hx1 = o.center.x + h.x;
    float hy0 = o.center.y - h.y, hy1 = o.center.y + h.y;
    band(L, B, R, hy0);                                // below the hole
    band(L, hy1, R, T);                                // above it
    band(L, std::max(hy0, B), hx0, std::min(hy1, T));  // left of it
    band(hx1, std::max(hy0, B), R, std::min(hy1, T));  // right of it
    return;
  }
  const float r = std::abs(o.radius);
  const float cx = o.center.x, cy = o.center.y;
  band(L, B, R, cy - r);
  band(L, cy + r, R, T);
  // With no radius there is no hole: the two bands above meet at cy and already fill the area.
  if (r <= 0) {
    band(L, std::max(cy - r, B), R, std::min(cy + r, T));
    return;
  }
  // The circle's rows as bands sampled evenly by angle; each band leaves a
  // trapezoid left and right of the chord, so the hole is the inscribed polygon.
  int n = o.segments;
  if (n <= 0) {
    const glm::mat4& m = matrices_.back();
    // The root of the 2x2 determinant is the average scale to pixels, unaffected by rotation.
    // Radius 90 at scale 2 gives 180 / 3 = 60 bands; radius 20 at scale 1 gives 6, raised to 12.
    float scale = std::sqrt(std::abs(m[0][0] * m[1][1] - m[0][1] * m[1][0]));
    n = std::clamp(int(r * scale / 3.f), 12, 256);
  }
  std::vector<Vertex> verts;
  std::vector<uint32_t> idx;
  auto trapezoid = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    // a,b on the lower row (left, right), c,d on the upper row (left, right)
    if (b.x - a.x <= 0 && d.x - c.x <= 0) return;
    uint32_t base = uint32_t(verts.size());
    // Stored around the outline as a, c, d, b, so the two triangles share the diagonal a-d.
    for (glm::vec2 p : {a, c, d, b}) verts.push_back(Vertex{p, glm::vec4(1), {0, 0}});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
  };
  // Rounding can put y slightly beyond the circle's top or bottom; the max keeps the root from
  // turning into NaN.
  auto halfWidth = [&](float y) { return std::sqrt(std::max(0.f, r * r - (y - cy) * (y - cy))); };
  float prevY = std::clamp(cy - r, B, T);
  for (int k = 1; k <= n; ++k) {
    // Runs from just above -90 to +90 degrees, so rows lie closer together near the top and
    // bottom, where the chord width changes fastest.
    float angle = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * float(k) / float(n);
    float y = std::clamp(cy + r * std::sin(angle), B, T);
    // Rows clamped to the same area edge collapse to zero height and are skipped.
    if (y > prevY) {
      float w0 = halfWidth(prevY), w1 = halfWidth(y);
      auto cl = [&](float x) { return std::clamp(x, L, R); };
      trapezoid({L, prevY}, {cl(cx - w0), prevY}, {L, y}, {cl(cx - w1), y});
      trapezoid({cl(cx + w0), prevY}, {R, prevY}, {cl(cx + w1), y}, {R, y});
    }
    prevY = y;
  }
  for (auto& v : verts) v.color = o.color;  // AddTriangles applies the tint
  if (!idx.empty()) AddTriangles(nullptr, verts.data(), verts.size(), idx.data(), idx.size());
}

void DrawList::PushClipRect(glm::vec2 min, glm::vec2 size) {
  // All four corners are mapped because under rotation any of them can be an extreme of the
  // bounding box.
  glm::vec2 p[4] = {ToPixels(min), ToPixels(min + glm::vec2(size.x, 0)), ToPixels(min + size),
                    ToPixels(min + glm::vec2(0, size.y))};
  glm::vec4 c{p[0], p[0]};
  for (auto& q : p) c = {std::min(c.x, q.x), std::min(c.y, q.y), std::max(c.z, q.x), std::max(c.w, q.y)};
  if (!clipStack_.empty()) {
    const glm::vec4& o = clipStack_.back();
    c = {std::max(c.x, o.x), std::max(c.y, o.y), std::min(c.z, o.z), std::min(c.w, o.w)};
  }
  // Disjoint clips collapse to an empty rectangle instead of an inverted one: 0..100 against
  // 150..200 gives 150..100, stored as 150..150. Further nested clips then stay empty too.
  if (c.z < c.x) c.z = c.x;
  if (c.w < c.y) c.w = c.y;
  clipStack_.push_back(c);
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::PushClip;
  cmd.clip = c;
  commands_.push_back(std::move(cmd));
}

void DrawList::PopClipRect() {
  if (clipStack_.empty()) {
    Log::Warning("DrawList::PopClipRect without a push");
    return;
  }
  clipStack_.pop_back();
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::PopClip;
  commands_.push_back(std::move(cmd));
}

// Leaves `clip` untouched when it returns false.
bool DrawList::currentClip(glm::vec4& clip) const {
  if (clipStack_.empty()) return false;
  clip = clipStack_.back();
  return true;
}

void DrawList::PushAlphaMask(const std::shared_ptr<Texture>& mask, const std::array<glm::vec2, 4>& corners,
                             glm::vec2 uvMin, glm::vec2 uvMax) {
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::PushMask;
  cmd.texture = mask;
  // Unlike a clip rectangle, the mask keeps its mapped corners, so a rotated quad stays rotated.
  for (int i = 0; i < 4; ++i) cmd.maskCorners[i] = ToPixels(corners[i]);
  cmd.maskUvMin = uvMin;
  cmd.maskUvMax = uvMax;
  commands_.push_back(std::move(cmd));
  maskDepth_++;
}

void DrawList::PopAlphaMask() {
  // The depth counter keeps pop commands from outnumbering pushes.
  if (maskDepth_ == 0) {
    Log::Warning("DrawList::PopAlphaMask without a push");
    return;
  }
  maskDepth_--;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::PopMask;
  commands_.push_back(std::move(cmd));
}

}  // namespace engine
