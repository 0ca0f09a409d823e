#pragma once
// 2D colliders: shapes on scene objects, placed by the object's UiRect (world
// position, rotation and scale; a collider's sizes are in the object's local
// units). They feed two things:
//  - trigger contacts: on every fixed step the physics world finds which
//    colliders overlap, where at least one of the two is a trigger, and tells
//    every TriggerHandler component on both objects when a contact begins,
//    goes on (every later step) and ends;
//  - queries: what lies at a point, in a circle or box, or along a ray
//    (physics_world.h).
// Colliders take part while enabled and active in the hierarchy.
// There are no physical responses: non-trigger colliders only block nothing,
// they can be found by queries and touched by triggers.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/shapes.h"

namespace engine {

class PhysicsWorld;
class Collider;

// Implemented by components that want to hear about the trigger contacts of
// the colliders on their object. `other` is the collider on the other object.
// Only enabled components of active objects hear anything; an object whose
// destruction has been asked for hears nothing more.
//
// When a collider stops taking part (disabled, deactivated or destroyed) its
// contacts end at once: the other side hears OnTriggerEnd with the leaving
// collider (still alive during the call); the leaving side's own handlers
// hear it too if they can (not when their object is inactive or being
// destroyed). A side that never heard the beginning of a contact never hears
// its end.
class TriggerHandler {
 public:
  virtual ~TriggerHandler() = default;
  virtual void OnTriggerBegin(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}  // every fixed step after the beginning
  virtual void OnTriggerEnd(Collider& other) {}
};

// Layer bit masks for queries: bit n stands for SceneObject::layer() n (0..31).
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

class Collider : public Named<Collider> {
 public:
  ~Collider() override;

  glm::vec2 offset{0};     // centre of the shape from the object's pivot, local units
  bool isTrigger = false;  // reports contacts with every collider it overlaps
  // A static collider never moves relative to other static ones, so two static
  // colliders are never tested against each other (walls, zones). It still
  // meets every non-static collider.
  bool isStatic = false;

  // Taking part in contacts and queries now.
  bool registered() const { return world_ != nullptr; }
  // The shape where the object stands now.
  void BuildWorldShape(WorldShape& out) const;
  bool OverlapPoint(glm::vec2 world) const;
  Bounds2 WorldBounds() const;

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  // Writes the shape, given the object's local-to-world matrix and lossy scale.
  virtual void BuildShape(const glm::mat4& toWorld, glm::vec3 lossyScale, WorldShape& out) const = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  Ref<Component> worldHost_;  // the world is alive while this is
  size_t worldIndex_ = 0;
};

class BoxCollider : public Named<BoxCollider, Collider> {
 public:
  glm::vec2 size{100, 100};

 protected:
  void BuildShape(const glm::mat4& toWorld, glm::vec3 lossyScale, WorldShape& out) const override;
};

// The radius grows with the larger of the object's x and y scales.
class CircleCollider : public Named<CircleCollider, Collider> {
 public:
  float radius = 50;

 protected:
  void BuildShape(const glm::mat4& toWorld, glm::vec3 lossyScale, WorldShape& out) const override;
};

// Any simple polygon (convex or not, either winding), in local units around
// the offset. Fewer than three corners or no area: it collides with nothing.
class PolygonCollider : public Named<PolygonCollider, Collider> {
 public:
  std::vector<glm::vec2> points;

 protected:
  void BuildShape(const glm::mat4& toWorld, glm::vec3 lossyScale, WorldShape& out) const override;

 private:
  // Convex split of `points`, redone when they change.
  mutable std::vector<glm::vec2> splitOf_;
  mutable std::vector<glm::vec2> pieces_;
  mutable std::vector<uint32_t> ends_;
  mutable bool splitValid_ = false;
};

}  // namespace engine
