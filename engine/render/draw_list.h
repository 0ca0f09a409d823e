#pragma once
// A list of things to draw for one frame (or into one render target): textured
// triangles with per-vertex colour, clip rectangles, alpha masks and darkening
// overlays with a hole. Graphics fill it; the renderer executes it in order.
//
// Spaces. Stored vertices are in target pixels, origin bottom-left, y up (the
// screen space of the pointer). Callers add geometry in any space they like
// and say how it maps to target pixels with the matrix stack: a layer sets the
// view (world -> pixels) and a graphic pushes its object's localToWorld on top,
// then adds its geometry in local space.
//
// Masks. A clip rectangle is an axis-aligned rectangle in target pixels (given
// in the current space, it is reduced to its bounding box there); nested clips
// intersect. An alpha mask clips by a picture's shape: what is drawn inside
// multiplies its opacity by the mask texture's opacity where the mask quad
// covers it, and vanishes outside the quad. Alpha masks cost an off-screen pass
// over the mask's bounding box (render, read back, multiply, draw), so they
// are for the few shaped masks a page has; rectangular masks should use clip
// rectangles.
//
// Sampling. On the software renderer an upright quad (AddQuad/AddRect without
// rotation, one colour) is copied texel for texel; rotated quads and meshes go
// through SDL's triangle rasteriser, which may sample up to one texel off.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

struct Vertex {
  glm::vec2 position{0};  // target pixels after the matrix (see above)
  glm::vec4 color{1};     // 0..1, multiplies the texture
  glm::vec2 uv{0};        // 0..1, y up
};

// One executed step of the list.
struct DrawCommand {
  enum class Kind {
    Triangles,  // the triangles of indices [firstIndex, +indexCount)
    PushClip,   // clip to `clip` (already intersected with the enclosing clip)
    PopClip,
    PushMask,  // begin content masked by `texture` over the quad `maskCorners`
    PopMask,
  };
  Kind kind = Kind::Triangles;
  std::shared_ptr<Texture> texture;  // null: plain colour
  BlendMode blend = BlendMode::Alpha;
  uint32_t firstIndex = 0;  // into DrawList::indices() (which index DrawList::vertices())
  uint32_t indexCount = 0;
  uint32_t firstVertex = 0;  // the vertices those indices use: [firstVertex, +vertexCount)
  uint32_t vertexCount = 0;
  glm::vec4 clip{0};  // x0, y0, x1, y1 in target pixels (PushClip)
  // PushMask: the mask quad's corners in target pixels (bottom-left, top-left,
  // top-right, bottom-right) and its uv rectangle.
  std::array<glm::vec2, 4> maskCorners{};
  glm::vec2 maskUvMin{0}, maskUvMax{1};
};

enum class HoleShape { Circle, Rectangle };

// A darkening overlay with a transparent hole. Sizes in the current space.
struct HoleOverlay {
  HoleShape shape = HoleShape::Circle;
  glm::vec2 center{0};       // hole centre
  float radius = 0;          // circle
  glm::vec2 halfExtents{0};  // rectangle
  glm::vec4 color{0, 0, 0, 0.6f};
  // The overlay's own rectangle (bottom-left, size); the hole is cut from it.
  glm::vec2 areaMin{0}, areaSize{0};
  int segments = 0;  // circle bands; 0 picks one from the radius on screen
};

class DrawList {
 public:
  DrawList();

  // --- Spaces ------------------------------------------------------------
  // Replaces the whole stack with one matrix (space of later vertices -> pixels).
  void SetMatrix(const glm::mat4& toPixels);
  // Pushes `m` on top: later vertices are in a space that `m` maps into the current one.
  void PushMatrix(const glm::mat4& m);
  void PopMatrix();
  const glm::mat4& matrix() const { return matrices_.back(); }
  // Pushes on construction, pops on destruction.
  class MatrixScope {
   public:
    MatrixScope(DrawList& list, const glm::mat4& m) : list_(list) { list_.PushMatrix(m); }
    ~MatrixScope() { list_.PopMatrix(); }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;

   private:
    DrawList& list_;
  };

  // --- Tint ----------------------------------------------------------------
  // Multiplies the colour of every later vertex by `c` (on top of the tints
  // already pushed): group fades, disabled looks.
  void PushColorScale(glm::vec4 c);
  void PopColorScale();
  glm::vec4 colorScale() const { return tints_.back(); }

  // --- Geometry ------------------------------------------------------------
  // Triangles from `vertices` (positions in the current space) and `indices`
  // (three per triangle, into `vertices`). Texture null: flat colour.
  void AddTriangles(const std::shared_ptr<Texture>& texture, const Vertex* vertices, size_t vertexCount,
                    const uint32_t* indices, size_t indexCount, BlendMode blend = BlendMode::Alpha);
  // A quad from four corners (bottom-left, top-left, top-right, bottom-right)
  // with the uv rectangle uvMin..uvMax and one colour.
  void AddQuad(const std::shared_ptr<Texture>& texture, const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin,
               glm::vec2 uvMax, glm::vec4 color, BlendMode blend = BlendMode::Alpha);
  // An axis-aligned rectangle (in the current space), min corner and size.
  void AddRect(const std::shared_ptr<Texture>& texture, glm::vec2 min, glm::vec2 size, glm::vec4 color,
               glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1}, BlendMode blend = BlendMode::Alpha);
  // A flat-coloured rectangle.
  void AddColorRect(glm::vec2 min, glm::vec2 size, glm::vec4 color) { AddRect(nullptr, min, size, color); }
  // A darkening overlay over `areaMin..areaMin+areaSize` with its hole left clear.
  void AddHoleOverlay(const HoleOverlay& overlay);

  // --- Masks -------------------------------------------------------------
  // Clips what follows to the rectangle (current space, bounding box in
  // pixels), intersected with the clip already in force.
  void PushClipRect(glm::vec2 min, glm::vec2 size);
  void PopClipRect();
  // Masks what follows by `mask`'s opacity over the quad `corners` (current
  // space; bottom-left, top-left, top-right, bottom-right). Null mask: the
  // quad's shape alone clips.
  void PushAlphaMask(const std::shared_ptr<Texture>& mask, const std::array<glm::vec2, 4>& corners,
                     glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
  void PopAlphaMask();
  // The clip in force (x0, y0, x1, y1 pixels), or none when nothing clips.
  bool currentClip(glm::vec4& clip) const;

  // --- Reading -----------------------------------------------------------
  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  bool empty() const { return commands_.empty(); }
  // Forgets everything (keeps capacity) and resets the matrix to identity.
  void Clear();
  // Unbalanced pushes are closed at execution; this says whether any are open.
  int openScopes() const { return int(clipStack_.size()) + maskDepth_; }

 private:
  glm::vec2 ToPixels(glm::vec2 p) const;
  void AppendTriangles(const std::shared_ptr<Texture>& texture, BlendMode blend, size_t firstVertex,
                       const uint32_t* indices, size_t indexCount);

  std::vector<glm::mat4> matrices_;
  std::vector<glm::vec4> tints_;
  std::vector<DrawCommand> commands_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<glm::vec4> clipStack_;
  int maskDepth_ = 0;
};

}  // namespace engine
