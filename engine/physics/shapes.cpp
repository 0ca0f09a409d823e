/*
 * Builds world-space circles and polygons and answers whether two shapes overlap, whether one
 * holds a point and where a ray first meets it. Polygon pieces lie one after another in a single
 * array, and the point and ray tests rely on their counter-clockwise winding to tell inside from
 * outside. A polygon is built with BeginPolygon, AddPiece and FinishPolygon in that order; until
 * the last call it counts as empty and meets nothing. SplitConvex turns a concave outline into
 * pieces that fit this form.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kEps = 1e-6f;

// Positive when b points counter-clockwise from a: (1, 0) and (0, 1) give 1.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Sums the cross products of neighbouring corners. The square (0,0), (2,0), (2,2), (0,2) gives 8 /
// 2 = 4; in reverse order it gives -4.
float SignedArea(const glm::vec2* p, size_t n) {
  float a = 0;
  for (size_t i = 0; i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

// A view into corners owned elsewhere, valid only while that array is unchanged.
struct Piece {
  const glm::vec2* p;
  size_t n;
};

// Ends of {3, 7} give corners 0..2 and 3..6. The callback returns false to stop the walk.
template <class F>
void ForEachPiece(const WorldShape& s, F&& f) {
  uint32_t begin = 0;
  for (uint32_t end : s.pieceEnds) {
    if (!f(Piece{s.points.data() + begin, size_t(end - begin)})) return;
    begin = end;
  }
}

void Project(const Piece& piece, glm::vec2 axis, float& lo, float& hi) {
  lo = hi = glm::dot(piece.p[0], axis);
  for (size_t i = 1; i < piece.n; ++i) {
    float d = glm::dot(piece.p[i], axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// True when some edge of `a` separates the two pieces.
bool SeparatedByEdgeOf(const Piece& a, const Piece& b) {
  for (size_t i = 0; i < a.n; ++i) {
    glm::vec2 e = a.p[(i + 1) % a.n] - a.p[i];
    glm::vec2 axis(e.y, -e.x);
    float alo, ahi, blo, bhi;
    Project(a, axis, alo, ahi);
    Project(b, axis, blo, bhi);
    // The axis is as long as the edge, which saves a square root but scales the projections, so
    // the tolerance grows with it. An edge of length 10 gives 1e-4 on the projections, a real gap
    // of 1e-5.
    float tol = kEps * std::max(1.f, glm::dot(axis, axis));
    if (ahi < blo - tol || bhi < alo - tol) return true;
  }
  return false;
}

// Two convex polygons that are apart can be separated along the normal of an edge of one of them,
// so trying the edges of both settles it.
bool PiecesOverlap(const Piece& a, const Piece& b) { return !SeparatedByEdgeOf(a, b) && !SeparatedByEdgeOf(b, a); }

bool PieceContains(const Piece& piece, glm::vec2 q) {
  for (size_t i = 0; i < piece.n; ++i) {
    glm::vec2 a = piece.p[i], b = piece.p[(i + 1) % piece.n];
    glm::vec2 e = b - a;
    // The inside lies to the left of each edge, so a clearly negative cross product on one edge is
    // enough to rule the point out.
    if (Cross(e, q - a) < -kEps * std::max(1.f, glm::length(e))) return false;
  }
  return true;
}

float SegmentDistanceSq(glm::vec2 q, glm::vec2 a, glm::vec2 b) {
  glm::vec2 e = b - a;
  float len2 = glm::dot(e, e);
  // Clamping keeps the nearest point on the segment, and a zero-length edge counts as its start.
  // From (0,0) to (10,0) with q = (13,4), t drops from 1.3 to 1 and the result is 9 + 16 = 25.
  float t = len2 > 0 ? std::clamp(glm::dot(q - a, e) / len2, 0.f, 1.f) : 0.f;
  glm::vec2 d = q - (a + e * t);
  return glm::dot(d, d);
}

bool PieceOverlapsCircle(const Piece& piece, glm::vec2 c, float r) {
  // Without this, a small circle deep inside a large piece would be missed, as no edge is within
  // its radius.
  if (PieceContains(piece, c)) return true;
  float r2 = r * r + kEps;
  for (size_t i = 0; i < piece.n; ++i)
    if (SegmentDistanceSq(c, piece.p[i], piece.p[(i + 1) % piece.n]) <= r2) return true;
  return false;
}

// Cyrus-Beck clipping of the ray against a convex piece.
bool RaycastPiece(const Piece& piece, glm::vec2 o, glm::vec2 d, float maxDistance, float& distance, glm::vec2& normal) {
  // The ray is inside all edges seen so far between tEnter and tExit, and each edge can only
  // narrow that range. For a box from x = 2 to 4 and a ray from the origin along +x, the left edge
  // sets tEnter to 2 and the right one tExit to 4.
  float tEnter = 0, tExit = maxDistance;
  glm::vec2 enterNormal(0);
  bool entered = false;
  for (size_t i = 0; i < piece.n; ++i) {
    glm::vec2 a = piece.p[i], e = piece.p[(i + 1) % piece.n] - a;
    glm::vec2 n = glm::normalize(glm::vec2(e.y, -e.x));  // outward for counter-clockwise pieces
    float num = glm::dot(n, a - o);                      // >= 0 when the origin is on the inner side
    float den = glm::dot(n, d);
    if (std::abs(den) < kEps) {
      if (num < 0) return false;  // parallel and outside this edge
      continue;
    }
    float t = num / den;
    if (den < 0) {
      if (t > tEnter) {
        tEnter = t;
        enterNormal = n;
        entered = true;
      }
    } else {
      tExit = std::min(tExit, t);
    }
    // An empty range is a miss; this also covers a piece behind the origin, whose tExit is
    // negative.
    if (tEnter > tExit) return false;
  }
  if (!entered) return false;  // the origin is inside (handled by the caller)
  distance = tEnter;
  normal = enterNormal;
  return true;
}

bool IsConvexCcw(const std::vector<glm::vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < -kEps) return false;
  return true;
}

// Points on the border count as inside, so a corner touching a candidate ear blocks it too.
bool PointInTriangle(glm::vec2 q, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
}

}  // namespace

void WorldShape::SetCircle(glm::vec2 c, float r) {
  circle = true;
  center = c;
  // A negative radius counts as positive; a zero radius is a point that can still be hit.
  radius = std::abs(r);
  points.clear();
  pieceEnds.clear();
  bounds = {c - glm::vec2(radius), c + glm::vec2(radius)};
  empty = false;
}

void WorldShape::BeginPolygon() {
  circle = false;
  radius = 0;
  points.clear();
  pieceEnds.clear();
  empty = true;
}

void WorldShape::AddPiece(const glm::vec2* corners, size_t count) {
  if (count < 3) return;
  size_t start = points.size();
  points.insert(points.end(), corners, corners + count);
  // Only the corners just added are turned round; earlier pieces keep theirs.
  if (SignedArea(points.data() + start, count) < 0) std::reverse(points.begin() + long(start), points.end());
  pieceEnds.push_back(uint32_t(points.size()));
}

void WorldShape::FinishPolygon() {
  empty = points.empty();
  if (empty) {
    bounds = {};
    return;
  }
  // Starts from a real corner, as starting from zero would stretch the bounds to the world origin.
  bounds.min = bounds.max = points[0];
  for (glm::vec2 p : points) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
  center = (bounds.min + bounds.max) * 0.5f;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (a.empty || b.empty || !a.bounds.Overlaps(b.bounds)) return false;
  if (a.circle && b.circle) {
    glm::vec2 d = a.center - b.center;
    float r = a.radius + b.radius;
    // Squares are compared to avoid a root: radii 3 and 2 at distance 5 give 25 against 25, an
    // overlap.
    return glm::dot(d, d) <= r * r + kEps;
  }
  if (a.circle || b.circle) {
    const WorldShape& c = a.circle ? a : b;
    const WorldShape& p = a.circle ? b : a;
    bool hit = false;
    ForEachPiece(p, [&](const Piece& piece) {
      hit = PieceOverlapsCircle(piece, c.center, c.radius);
      return !hit;
    });
    return hit;
  }
  bool hit = false;
  ForEachPiece(a, [&](const Piece& pa) {
    ForEachPiece(b, [&](const Piece& pb) {
      hit = PiecesOverlap(pa, pb);
      return !hit;
    });
    return !hit;
  });
  return hit;
}

bool ShapeContains(const WorldShape& s, glm::vec2 q) {
  if (s.empty) return false;
  if (s.circle) {
    glm::vec2 d = q - s.center;
    return glm::dot(d, d) <= s.radius * s.radius + kEps;
  }
  if (q.x < s.bounds.min.x - kEps || q.y < s.bounds.min.y - kEps || q.x > s.bounds.max.x + kEps ||
      q.y > s.bounds.max.y + kEps)
    return false;
  bool inside = false;
  ForEachPiece(s, [&](const Piece& piece) {
    inside = PieceContains(piece, q);
    return !inside;
  });
  return inside;
}

bool RaycastShape(const WorldShape& s, glm::vec2 o, glm::vec2 d, float maxDistance, float& distance,
                  glm::vec2& normal) {
  if (s.empty || maxDistance < 0) return false;
  // Must come first, since RaycastPiece reports no hit for an origin inside the piece.
  if (ShapeContains(s, o)) {
    distance = 0;
    normal = -d;
    return true;
  }
  if (s.circle) {
    glm::vec2 m = o - s.center;
    float b = glm::dot(m, d);
    float c = glm::dot(m, m) - s.radius * s.radius;
    float disc = b * b - c;
    if (disc < 0) return false;
    // The smaller root is where the ray enters. With radius 1 around (5, 0) and a ray from the
    // origin along +x, b = -5, c = 24 and disc = 1, so t = 4.
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(o + d * t - s.center);
    return true;
  }
  // The first entry into any piece lies on the outline of the whole shape.
  bool hit = false;
  float best = std::numeric_limits<float>::infinity();
  ForEachPiece(s, [&](const Piece& piece) {
    float t;
    glm::vec2 n;
    if (RaycastPiece(piece, o, d, maxDistance, t, n) && t < best) {
      best = t;
      normal = n;
      hit = true;
    }
    // The walk goes on after a hit, because pieces are not stored in order along the ray.
    return true;
  });
  if (hit) distance = best;
  return hit;
}

bool SplitConvex(const std::vector<glm::vec2>& polygon, std::vector<glm::vec2>& pieces, std::vector<uint32_t>& ends) {
  pieces.clear();
  ends.clear();
  if (polygon.size() < 3) return false;
  std::vector<glm::vec2> p = polygon;
  float area = SignedArea(p.data(), p.size());
  if (std::abs(area) < kEps) return false;
  if (area < 0) std::reverse(p.begin(), p.end());
  if (IsConvexCcw(p)) {
    pieces = p;
    ends.push_back(uint32_t(p.size()));
    return true;
  }
  // Ear clipping.
  std::vector<size_t> idx(p.size());
  // Clipping removes entries from this index list only, so p stays whole and the indices stay
  // valid.
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < polygon.size() * polygon.size()) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      glm::vec2 a = p[ia], b = p[ib], c = p[ic];
      if (Cross(b - a, c - b) <= kEps) continue;  // reflex or flat corner
      bool blocked = false;
      for (size_t j : idx)
        if (j != ia && j != ib && j != ic && PointInTriangle(p[j], a, b, c)) {
          blocked = true;
          break;
        }
      if (blocked) continue;
      // For (0,0), (4,0), (1,1), (0,4) the corner (0,0) is blocked by (1,1). The next, (4,0), is
      // free and gives the triangle (0,0), (4,0), (1,1), leaving three corners for the last piece.
      pieces.insert(pieces.end(), {a, b, c});
      ends.push_back(uint32_t(pieces.size()));
      idx.erase(idx.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was found
  }
  if (idx.size() == 3) {
    pieces.insert(pieces.end(), {p[idx[0]], p[idx[1]], p[idx[2]]});
    ends.push_back(uint32_t(pieces.size()));
  }
  return !ends.empty();
}

}  // namespace engine
