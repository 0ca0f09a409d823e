#pragma once
// 2D shape geometry for trigger contacts and queries: circles and convex
// polygons (a concave polygon is kept as several convex pieces), tested with
// separating axes. Shapes that only touch count as overlapping.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct Bounds2 {
  glm::vec2 min{0}, max{0};
  bool Overlaps(const Bounds2& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

// A shape in world space. Polygon pieces are counter-clockwise.
struct WorldShape {
  bool circle = false;
  glm::vec2 center{0};
  float radius = 0;
  std::vector<glm::vec2> points;    // every piece's corners, one piece after another
  std::vector<uint32_t> pieceEnds;  // one past the last corner of each piece
  Bounds2 bounds;
  bool empty = true;  // nothing to collide with (degenerate polygon)

  void SetCircle(glm::vec2 c, float r);
  // Starts a polygon shape; add pieces with AddPiece, then call FinishPolygon.
  void BeginPolygon();
  // Adds a convex piece given in any winding.
  void AddPiece(const glm::vec2* corners, size_t count);
  void FinishPolygon();
};

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
bool ShapeContains(const WorldShape& s, glm::vec2 point);
// The first crossing of the ray origin + t * direction (direction of unit
// length), 0 <= t <= maxDistance. A ray starting inside hits at distance 0
// with the normal facing back along the ray.
bool RaycastShape(const WorldShape& s, glm::vec2 origin, glm::vec2 direction, float maxDistance, float& distance,
                  glm::vec2& normal);

// Splits a simple polygon (no self-crossing, any winding) into convex pieces:
// itself when convex, else triangles. `ends` gets one past the last corner of
// each piece. False when the polygon has fewer than three corners or no area.
bool SplitConvex(const std::vector<glm::vec2>& polygon, std::vector<glm::vec2>& pieces, std::vector<uint32_t>& ends);

}  // namespace engine
