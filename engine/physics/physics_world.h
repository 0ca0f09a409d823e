#pragma once
// The physics world of a runtime: the colliders taking part, the trigger
// contacts found on every fixed step, and overlap and ray queries.
//
// Contact order on a step: first every contact that ended, then every one
// that began, then every one that goes on, each group in the order the
// colliders were made; within a contact, the older collider's object hears
// first. A contact's first step brings its beginning only.
//
// Each runtime gets its world on first use, on a hidden object
// "[PhysicsWorld]" kept across scene loads; it ends with the runtime.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"

namespace engine {

struct RayHit {
  Collider* collider = nullptr;  // valid until the frame ends
  glm::vec2 point{0};
  glm::vec2 normal{0};  // of the surface hit; facing back along the ray for a start inside
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld final : public FrameSystem {
 public:
  explicit PhysicsWorld(Runtime* runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current runtime, made on first use; nullptr without a runtime.
  static PhysicsWorld* Current();

  void FixedStep(float dt) override { Step(); }
  // Finds the contacts of the colliders where they stand and reports changes.
  void Step();

  // --- Queries (every collider taking part, triggers included) -------------
  // Results come in the order the colliders were made.
  Collider* OverlapPoint(glm::vec2 point, uint32_t layerMask = kAllLayers) const;
  std::vector<Collider*> OverlapPointAll(glm::vec2 point, uint32_t layerMask = kAllLayers) const;
  std::vector<Collider*> OverlapCircle(glm::vec2 center, float radius, uint32_t layerMask = kAllLayers) const;
  // A box of `size` centred on `center`, turned by `degrees` counter-clockwise.
  std::vector<Collider*> OverlapBox(glm::vec2 center, glm::vec2 size, float degrees = 0,
                                    uint32_t layerMask = kAllLayers) const;
  // The nearest collider along the ray (ties: the older collider). A zero
  // direction tests the origin point alone (hits at distance 0).
  RayHit Raycast(glm::vec2 origin, glm::vec2 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                 uint32_t layerMask = kAllLayers) const;
  // Every collider along the ray, nearest first.
  std::vector<RayHit> RaycastAll(glm::vec2 origin, glm::vec2 direction,
                                 float maxDistance = std::numeric_limits<float>::infinity(),
                                 uint32_t layerMask = kAllLayers) const;

  // --- State ------------------------------------------------------------
  // In contact as of the last step (and not ended since).
  bool InContact(const Collider& a, const Collider& b) const;
  size_t contactCount() const { return contacts_.size(); }
  size_t colliderCount() const { return colliders_.size(); }

 private:
  friend class Collider;
  enum class Phase { Begin, Stay, End };
  struct Key {
    uint64_t lo = 0, hi = 0;  // instance ids, lo < hi
    bool operator==(const Key&) const = default;
    bool operator<(const Key& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  };
  struct Contact {
    Key key;
    Ref<Collider> a, b;                   // a is the older collider (id lo)
    bool heardA = false, heardB = false;  // each side has heard the beginning
  };
  struct Event {
    Phase phase;
    Key key;
    Ref<Collider> a, b;
    bool heardA = true, heardB = true;  // for an end: which sides heard the beginning
  };

  void Add(Collider* c);
  // Takes `c` out; with `report`, its contacts end now with OnTriggerEnd.
  void Remove(Collider* c, bool report);
  Contact* FindContact(const Key& key);
  static Key KeyOf(const Collider* x, const Collider* y);
  void Deliver(const Event& e);
  // Calls the handlers on `self`'s object about `other`; stops early when the
  // contact has ended meanwhile (unless delivering the end).
  void Tell(Collider* self, Collider* other, Phase phase, const Key& key);
  template <class F>
  void ForEachCandidate(const Bounds2& area, uint32_t layerMask, F&& f) const;

  Runtime* runtime_;
  std::vector<Collider*> colliders_;  // taking part; each removes itself when it leaves
  std::vector<Contact> contacts_;     // sorted by key
  // Scratch of Step, kept to reuse its memory.
  std::vector<WorldShape> shapes_;
  std::vector<uint32_t> statics_, movers_;
  std::vector<Contact> found_;
  std::vector<Event> events_;
  mutable WorldShape queryShape_;
  bool stepping_ = false;
  uint64_t endings_ = 0;  // counts removals of contacts outside Step's own diff
};

}  // namespace engine
