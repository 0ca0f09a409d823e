/*
 * Answers each query from scratch, keeping nothing between calls. A query gathers the runtime,
 * camera and physics world, gives an empty answer if one is missing, then either casts the pointer
 * ray, which reports a single collider, or collects all colliders at the pointer's world point.
 */
#include "game/treatment/hit2d.h"

#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace game {
namespace {

using engine::Collider;

// Pointers borrowed for one query; they may be used only after the bool test has found all three.
struct PointerView {
  engine::Runtime* runtime = nullptr;
  engine::Camera* camera = nullptr;
  engine::PhysicsWorld* world = nullptr;
  explicit operator bool() const { return runtime && camera && world; }
};

PointerView View() {
  PointerView v;
  v.runtime = engine::Runtime::Current();
  if (!v.runtime) return v;
  v.camera = engine::Camera::Main();
  v.world = engine::PhysicsWorld::Current();
  return v;
}

// Reads the runtime without a check, so callers test the view first in the same condition.
bool Pressed(const PointerView& v) { return v.runtime->pointer().pressedThisFrame(); }

// The camera ray through the pointer, cast in the 2D world.
engine::RayHit CastPointerRay(const PointerView& v) {
  glm::vec3 origin, direction;
  v.camera->ScreenRay(v.runtime->pointer().position(), origin, direction);
  return v.world->Raycast(glm::vec2(origin), glm::vec2(direction));
}

std::vector<Collider*> UnderPointer(const PointerView& v) {
  glm::vec3 p = v.camera->ScreenToWorld(v.runtime->pointer().position());
  return v.world->OverlapPointAll(glm::vec2(p));
}

}  // namespace

bool Hit2d::singleHit(const std::string& name) {
  PointerView v = View();
  if (!v) return false;
  engine::RayHit hit = CastPointerRay(v);
  if (!hit) return false;
  const engine::SceneObject* o = hit.collider->object();
  return o->tag() == name || o->name() == name;
}

Collider* Hit2d::GetHitCol(const std::string& tag) {
  PointerView v = View();
  if (!v || !Pressed(v)) return nullptr;
  engine::RayHit hit = CastPointerRay(v);
  // Only the one reported collider is compared. If it has another tag the answer is none, even
  // when a collider tagged `tag` lies under the pointer too; singleHitForAll finds that one.
  return hit && hit.collider->object()->tag() == tag ? hit.collider : nullptr;
}

std::string Hit2d::singleHitObjName() {
  PointerView v = View();
  if (!v || !Pressed(v)) return {};
  engine::RayHit hit = CastPointerRay(v);
  return hit ? hit.collider->object()->name() : std::string();
}

std::vector<Collider*> Hit2d::GetHitColliders() {
  PointerView v = View();
  return v ? UnderPointer(v) : std::vector<Collider*>{};
}

std::vector<Collider*> Hit2d::GetHitCollidersAllAction() {
  PointerView v = View();
  // Tested after the view, because it reads the runtime's pointer.
  if (!v || !v.runtime->pointer().anyAction()) return {};
  return UnderPointer(v);
}

bool Hit2d::singleHitForAll(const std::string& tag) {
  PointerView v = View();
  if (!v || !Pressed(v)) return false;
  for (Collider* c : UnderPointer(v))
    if (c->object()->tag() == tag) return true;
  return false;
}

}  // namespace game
