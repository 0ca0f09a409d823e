/*
 * Registers colliders with the current physics world while they are enabled and turns their local
 * shapes into world-space ones. BuildWorldShape passes the object's transform to the subclass's
 * BuildShape; OverlapPoint and WorldBounds rebuild the shape on each call, so they follow the
 * latest transform.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

glm::vec2 ToWorld(const glm::mat4& m, glm::vec2 p) { return glm::vec2(m * glm::vec4(p, 0.f, 1.f)); }

}  // namespace

Collider::~Collider() {
  // Normally OnDisabled has already left the world; this covers a runtime torn
  // down without hooks.
  if (world_ && worldHost_) world_->Remove(this, false);
}

void Collider::OnEnabled() {
  // Without a current world the collider is simply not registered.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(this);
}

void Collider::OnDisabled() {
  if (world_ && worldHost_) world_->Remove(this, true);
  world_ = nullptr;
}

void Collider::BuildWorldShape(WorldShape& out) const {
  const UiRect& r = rect();
  BuildShape(r.localToWorld(), r.lossyScale(), out);
}

bool Collider::OverlapPoint(glm::vec2 world) const {
  WorldShape s;
  BuildWorldShape(s);
  return ShapeContains(s, world);
}

Bounds2 Collider::WorldBounds() const {
  WorldShape s;
  BuildWorldShape(s);
  return s.bounds;
}

void BoxCollider::BuildShape(const glm::mat4& m, glm::vec3, WorldShape& out) const {
  // The sign of `size` doesn't matter: (-4, 2) gives half extents (2, 1).
  glm::vec2 h = glm::abs(size) * 0.5f;
  glm::vec2 corners[4] = {ToWorld(m, offset + glm::vec2(-h.x, -h.y)), ToWorld(m, offset + glm::vec2(h.x, -h.y)),
                          ToWorld(m, offset + glm::vec2(h.x, h.y)), ToWorld(m, offset + glm::vec2(-h.x, h.y))};
  out.BeginPolygon();
  out.AddPiece(corners, 4);
  out.FinishPolygon();
}

void CircleCollider::BuildShape(const glm::mat4& m, glm::vec3 s, WorldShape& out) const {
  // A circle stays a circle under uneven scale, and the larger axis wins: radius 2 at scale (1,
  // -3) gives 6.
  out.SetCircle(ToWorld(m, offset), radius * std::max(std::abs(s.x), std::abs(s.y)));
}

void PolygonCollider::BuildShape(const glm::mat4& m, glm::vec3, WorldShape& out) const {
  // The split is kept in local space and redone only when `points` changes, so moving the object
  // reuses it and the warning isn't repeated on each build.
  if (!splitValid_ || splitOf_ != points) {
    splitOf_ = points;
    splitValid_ = true;
    if (!SplitConvex(points, pieces_, ends_) && !points.empty())
      Log::Warning("PolygonCollider on '" + name() + "' has no area; it collides with nothing");
  }
  out.BeginPolygon();
  static std::vector<glm::vec2> corners;  // scratch: main thread only, no reentry
  uint32_t begin = 0;
  // Each entry is the index just past a piece: ends 3 and 7 give corners 0 to 2 and 3 to 6.
  for (uint32_t end : ends_) {
    corners.clear();
    for (uint32_t i = begin; i < end; ++i) corners.push_back(ToWorld(m, offset + pieces_[i]));
    out.AddPiece(corners.data(), corners.size());
    begin = end;
  }
  out.FinishPolygon();
}

}  // namespace engine
