/*
 * Registers colliders, works out on each fixed step which pairs touch, and turns the difference
 * from the last step into begin, stay and end calls on both objects. Step gathers everything into
 * scratch arrays and merges it with the key-sorted contacts_ before it calls out, because handlers
 * may change the collider list. Remove is the other way a contact ends; it raises endings_, by
 * which Deliver and Tell notice that contacts_ changed during a call. Queries don't look at
 * contacts: they rebuild shapes on the spot, so they see objects where they stand now.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Holds a runtime's world on a hidden kept object, so that the world ends with
// the runtime (its scenes are torn down with it).
class PhysicsHost final : public Named<PhysicsHost> {
 public:
  Runtime* runtime = nullptr;
  std::unique_ptr<PhysicsWorld> world;
};

// One cache serves the whole process, so it may still name the host of another runtime; check with
// Usable before taking its world.
Ref<PhysicsHost>& CachedHost() {
  static Ref<PhysicsHost> host;
  return host;
}

bool Usable(const PhysicsHost* h, const Runtime* rt) {
  return h && h->runtime == rt && h->world && !h->object()->destroyRequested();
}

// A layer outside 0..31 has no bit, so its colliders match no mask, not even kAllLayers. Layer 3
// gives 8, which a mask of 12 accepts.
bool InMask(const Collider* c, uint32_t mask) { return (LayerBit(c->object()->layer()) & mask) != 0; }

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime* runtime) : runtime_(runtime) {
  if (runtime_) runtime_->AddSystem(this);
}

// The list does not own its colliders. Those still in it are unlinked without any end calls, so
// that registered() turns false and no pointer to this world remains in them.
PhysicsWorld::~PhysicsWorld() {
  if (runtime_) runtime_->RemoveSystem(this);
  for (Collider* c : colliders_) {
    c->world_ = nullptr;
    c->worldHost_.reset();
  }
}

PhysicsWorld* PhysicsWorld::Current() {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  if (PhysicsHost* h = CachedHost().get(); Usable(h, rt)) return h->world.get();
  // The cache can miss while this runtime already has a host, for instance after another runtime
  // used the cache. Searching the kept roots avoids making a second world.
  if (Scene* kept = rt->keptScene()) {
    for (size_t i = 0; i < kept->rootCount(); ++i) {
      PhysicsHost* h = kept->root(i)->Get<PhysicsHost>();
      if (Usable(h, rt)) {
        CachedHost() = h;
        return h->world.get();
      }
    }
  }
  SceneObject* o = SceneObject::Create("[PhysicsWorld]");
  if (!o) return nullptr;
  o->KeepAcrossLoads();
  PhysicsHost* h = o->Add<PhysicsHost>();
  h->runtime = rt;
  h->world = std::make_unique<PhysicsWorld>(rt);
  CachedHost() = h;
  return h->world.get();
}

void PhysicsWorld::Add(Collider* c) {
  if (c->world_ == this) return;
  // The host is checked before the old world is touched, since world_ alone can't tell whether
  // that world still exists. Contacts there end with their calls before the collider joins this
  // one.
  if (c->world_ && c->worldHost_) c->world_->Remove(c, true);
  // Only a world on its host can take colliders: the host tells them whether it still exists.
  PhysicsHost* host = CachedHost().get();
  if (!host || host->world.get() != this) return;
  c->world_ = this;
  c->worldHost_ = host;
  // The stored index lets Remove find the entry without a search, so it must be kept right
  // whenever an entry moves.
  c->worldIndex_ = colliders_.size();
  colliders_.push_back(c);
}

void PhysicsWorld::Remove(Collider* c, bool report) {
  if (c->world_ != this) return;
  size_t i = c->worldIndex_;
  if (i < colliders_.size() && colliders_[i] == c) {
    // The last entry fills the gap: taking A out of A, B, C leaves C, B, and C's index becomes 0.
    // The list is therefore not in order of age.
    colliders_[i] = colliders_.back();
    colliders_[i]->worldIndex_ = i;
    colliders_.pop_back();
  }
  // Unlinked before any handler runs, so a nested Remove of the same collider returns at once.
  c->world_ = nullptr;
  c->worldHost_.reset();

  const uint64_t id = c->instanceId();
  std::vector<Contact> ended;
  // The partition must be stable: the contacts that stay need their key order for the binary
  // search in FindContact, and the ended ones are reported in that order too.
  auto keep = std::stable_partition(contacts_.begin(), contacts_.end(),
                                    [id](const Contact& k) { return k.key.lo != id && k.key.hi != id; });
  ended.assign(std::make_move_iterator(keep), std::make_move_iterator(contacts_.end()));
  contacts_.erase(keep, contacts_.end());
  if (!ended.empty()) ++endings_;
  if (!report) return;
  for (const Contact& k : ended) {
    Collider* a = k.a.get();
    Collider* b = k.b.get();
    if (!a || !b) continue;
    if (k.heardA) Tell(a, b, Phase::End, k.key);
    if (k.heardB) Tell(b, a, Phase::End, k.key);
  }
}

// Gives the same key whichever way round the pair comes: ids 9 and 4 make {4, 9} in both cases.
PhysicsWorld::Key PhysicsWorld::KeyOf(const Collider* x, const Collider* y) {
  uint64_t a = x->instanceId(), b = y->instanceId();
  return a < b ? Key{a, b} : Key{b, a};
}

// The returned pointer holds only until contacts_ next changes.
PhysicsWorld::Contact* PhysicsWorld::FindContact(const Key& key) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                             [](const Contact& c, const Key& k) { return c.key < k; });
  return it != contacts_.end() && it->key == key ? &*it : nullptr;
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
  return const_cast<PhysicsWorld*>(this)->FindContact(KeyOf(&a, &b)) != nullptr;
}

void PhysicsWorld::Step() {
  // A handler that calls Step during delivery gets no nested step.
  if (stepping_) return;
  stepping_ = true;

  // 1. Every collider's shape where it stands now.
  const size_t n = colliders_.size();
  shapes_.resize(n);
  statics_.clear();
  movers_.clear();
  float widestStatic = 0;
  for (size_t i = 0; i < n; ++i) {
    colliders_[i]->BuildWorldShape(shapes_[i]);
    // An empty shape keeps its slot, so that shapes_ and colliders_ share indices, but it goes
    // into neither list and so meets nothing.
    if (shapes_[i].empty) continue;
    if (colliders_[i]->isStatic) {
      statics_.push_back(uint32_t(i));
      widestStatic = std::max(widestStatic, shapes_[i].bounds.max.x - shapes_[i].bounds.min.x);
    } else {
      movers_.push_back(uint32_t(i));
    }
  }

  // 2. Overlapping pairs: every moving collider against the moving ones after
  // it and against the static ones, found by sweeping along x (two static
  // colliders never meet), then the exact test.
  auto byMinX = [this](uint32_t a, uint32_t b) { return shapes_[a].bounds.min.x < shapes_[b].bounds.min.x; };
  std::sort(statics_.begin(), statics_.end(), byMinX);
  std::sort(movers_.begin(), movers_.end(), byMinX);
  found_.clear();
  auto test = [this](uint32_t i, uint32_t j) {
    Collider* a = colliders_[i];
    Collider* b = colliders_[j];
    if (!a->isTrigger && !b->isTrigger) return;
    if (a->object() == b->object()) return;
    const WorldShape& si = shapes_[i];
    const WorldShape& sj = shapes_[j];
    // Only y is compared here, because the sweep below passes on only pairs whose x ranges already
    // meet.
    if (si.bounds.min.y > sj.bounds.max.y || sj.bounds.min.y > si.bounds.max.y) return;
    if (!ShapesOverlap(si, sj)) return;
    Contact c;
    c.key = KeyOf(a, b);
    // Puts the sides in the order of the key, so that a goes with lo and heardA with the older
    // collider.
    if (a->instanceId() > b->instanceId()) std::swap(a, b);
    c.a = a;
    c.b = b;
    found_.push_back(std::move(c));
  };
  for (size_t k = 0; k < movers_.size(); ++k) {
    const uint32_t i = movers_[k];
    const Bounds2& bi = shapes_[i].bounds;
    // Starting after k tests each moving pair once. With the list sorted by left edge, the first
    // one that starts beyond this right edge ends the search.
    for (size_t m = k + 1; m < movers_.size() && shapes_[movers_[m]].bounds.min.x <= bi.max.x; ++m) test(i, movers_[m]);
    // A static that reaches this mover starts at most widestStatic to the left of it. With a
    // widest of 50 and a mover starting at 200, the search begins at 150: one starting at 149 ends
    // by 199.
    auto first = std::lower_bound(statics_.begin(), statics_.end(), bi.min.x - widestStatic,
                                  [this](uint32_t s, float x) { return shapes_[s].bounds.min.x < x; });
    for (auto it = first; it != statics_.end() && shapes_[*it].bounds.min.x <= bi.max.x; ++it)
      if (shapes_[*it].bounds.max.x >= bi.min.x) test(i, *it);
  }
  std::sort(found_.begin(), found_.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });

  // 3. Compare with the last step: ended, begun, going on.
  events_.clear();
  {
    size_t i = 0, j = 0;
    std::vector<Event> begun, stays;
    // Merges two lists sorted by key. With {1,2}, {3,4} before and {3,4}, {5,6} now, {1,2} ends,
    // {3,4} stays and {5,6} begins.
    while (i < contacts_.size() || j < found_.size()) {
      if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
        const Contact& k = contacts_[i];
        events_.push_back({Phase::End, k.key, k.a, k.b, k.heardA, k.heardB});
        ++i;
      } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
        begun.push_back({Phase::Begin, found_[j].key, found_[j].a, found_[j].b});
        ++j;
      } else {
        // found_ is about to become contacts_, so what each side has heard must be carried over,
        // or later ends would go unreported.
        found_[j].heardA = contacts_[i].heardA;
        found_[j].heardB = contacts_[i].heardB;
        stays.push_back({Phase::Stay, found_[j].key, found_[j].a, found_[j].b});
        ++i;
        ++j;
      }
    }
    events_.insert(events_.end(), begun.begin(), begun.end());
    events_.insert(events_.end(), stays.begin(), stays.end());
  }
  // Swapped before delivery, so that handlers asking InContact, and the lookups in Deliver, see
  // this step's contacts.
  contacts_.swap(found_);

  // 4. Tell the handlers. They may move, disable or destroy things meanwhile.
  std::vector<Event> events;
  // Delivery runs from a local list; afterwards it is cleared, which drops its references, and its
  // memory goes back to events_ for the next step.
  events.swap(events_);
  for (const Event& e : events) Deliver(e);
  events.clear();
  events_.swap(events);
  stepping_ = false;
}

void PhysicsWorld::Deliver(const Event& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b) return;
  if (e.phase == Phase::End) {
    if (e.heardA) Tell(a, b, Phase::End, e.key);
    // The first side's handlers may have destroyed either collider, so both references are read
    // again.
    if (e.heardB && (a = e.a.get()) && (b = e.b.get())) Tell(b, a, Phase::End, e.key);
    return;
  }
  Contact* c = FindContact(e.key);
  if (!c) return;  // ended meanwhile (a collider left)
  // Marked before the call: if a handler switches a collider off during OnTriggerBegin, Remove
  // then knows that this side is owed an end.
  if (e.phase == Phase::Begin) c->heardA = true;
  const uint64_t endings = endings_;
  Tell(a, b, e.phase, e.key);
  // An erase in Remove can shift or drop the entry, so the old pointer may no longer be used. If
  // the contact is gone, the second side hears neither a beginning nor an end.
  if (endings_ != endings) c = FindContact(e.key);  // contacts_ changed under us
  if (!c || !(a = e.a.get()) || !(b = e.b.get())) return;
  if (e.phase == Phase::Begin) c->heardB = true;
  Tell(b, a, e.phase, e.key);
}

void PhysicsWorld::Tell(Collider* self, Collider* otherCollider, Phase phase, const Key& key) {
  Ref<SceneObject> object = self->object();
  Ref<Collider> other = otherCollider;
  if (!object || object->destroyRequested()) return;
  // Handlers are gathered first: a handler may add or remove components.
  Ref<Component> few[4];
  // Up to four handlers are held without a heap allocation. A fifth becomes more[0], read below as
  // index 4 minus 4.
  std::vector<Ref<Component>> more;
  size_t count = 0;
  for (const auto& comp : object->components()) {
    if (!dynamic_cast<TriggerHandler*>(comp.get())) continue;
    if (count < std::size(few))
      few[count] = comp.get();
    else
      more.emplace_back(comp.get());
    ++count;
  }
  const uint64_t endings = endings_;
  for (size_t i = 0; i < count; ++i) {
    Component* comp = (i < std::size(few) ? few[i] : more[i - std::size(few)]).get();
    // Checked again before each handler, since the one before may have destroyed the object or the
    // other collider.
    if (!object || object->destroyRequested() || !other) return;
    // A handler may have ended this contact (by switching a collider off).
    if (phase != Phase::End && endings_ != endings && !FindContact(key)) return;
    // A handler removed or disabled meanwhile is skipped, while those after it still hear the
    // event.
    if (!comp || !comp->IsActiveAndEnabled()) continue;
    auto* h = dynamic_cast<TriggerHandler*>(comp);
    switch (phase) {
      case Phase::Begin:
        h->OnTriggerBegin(*other);
        break;
      case Phase::Stay:
        h->OnTriggerStay(*other);
        break;
      case Phase::End:
        h->OnTriggerEnd(*other);
        break;
    }
  }
}

// Walks every collider and builds its shape into the shared queryShape_. The shape passed to f is
// overwritten by the next one, so f must not keep it or start another query on this world.
template <class F>
void PhysicsWorld::ForEachCandidate(const Bounds2& area, uint32_t layerMask, F&& f) const {
  for (Collider* c : colliders_) {
    if (!InMask(c, layerMask)) continue;
    c->BuildWorldShape(queryShape_);
    if (queryShape_.empty || !queryShape_.bounds.Overlaps(area)) continue;
    f(c, queryShape_);
  }
}

namespace {
// Needed because Remove reorders colliders_; ids bring back the order in which the colliders were
// made.
void SortByAge(std::vector<Collider*>& v) {
  std::sort(v.begin(), v.end(), [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
}
}  // namespace

Collider* PhysicsWorld::OverlapPoint(glm::vec2 point, uint32_t layerMask) const {
  Collider* best = nullptr;
  ForEachCandidate({point, point}, layerMask, [&](Collider* c, const WorldShape& s) {
    // The cheap id comparison comes first, so the exact test runs only for a collider older than
    // the best so far.
    if ((!best || c->instanceId() < best->instanceId()) && ShapeContains(s, point)) best = c;
  });
  return best;
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(glm::vec2 point, uint32_t layerMask) const {
  std::vector<Collider*> out;
  ForEachCandidate({point, point}, layerMask, [&](Collider* c, const WorldShape& s) {
    if (ShapeContains(s, point)) out.push_back(c);
  });
  SortByAge(out);
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(glm::vec2 center, float radius, uint32_t layerMask) const {
  WorldShape probe;
  probe.SetCircle(center, radius);
  std::vector<Collider*> out;
  ForEachCandidate(probe.bounds, layerMask, [&](Collider* c, const WorldShape& s) {
    if (ShapesOverlap(probe, s)) out.push_back(c);
  });
  SortByAge(out);
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(glm::vec2 center, glm::vec2 size, float degrees,
                                                uint32_t layerMask) const {
  float r = glm::radians(degrees);
  glm::vec2 ax(std::cos(r), std::sin(r)), ay(-ax.y, ax.x);
  // A negative size counts as its positive value. Size (40, 20) turned by 90 degrees gives ax =
  // (0, 1) and ay = (-1, 0), so the box reaches 10 along x and 20 along y.
  glm::vec2 h = glm::abs(size) * 0.5f;
  glm::vec2 corners[4] = {center - ax * h.x - ay * h.y, center + ax * h.x - ay * h.y, center + ax * h.x + ay * h.y,
                          center - ax * h.x + ay * h.y};
  WorldShape probe;
  probe.BeginPolygon();
  probe.AddPiece(corners, 4);
  probe.FinishPolygon();
  std::vector<Collider*> out;
  ForEachCandidate(probe.bounds, layerMask, [&](Collider* c, const WorldShape& s) {
    if (ShapesOverlap(probe, s)) out.push_back(c);
  });
  SortByAge(out);
  return out;
}

std::vector<RayHit> PhysicsWorld::RaycastAll(glm::vec2 origin, glm::vec2 direction, float maxDistance,
                                             uint32_t layerMask) const {
  std::vector<RayHit> out;
  float len = glm::length(direction);
  // Written as a negation so that a NaN length also lands here instead of being divided by.
  if (!(len > 1e-6f)) {
    for (Collider* c : OverlapPointAll(origin, layerMask)) out.push_back({c, origin, glm::vec2(0), 0.f});
    return out;
  }
  // With a unit direction, t is a distance in world units, as RaycastShape requires.
  glm::vec2 d = direction / len;
  if (std::isnan(maxDistance) || maxDistance < 0) return out;
  // The ray's bounds; an unlimited ray is cut at a length no scene reaches.
  float reach = std::isfinite(maxDistance) ? maxDistance : 1e9f;
  glm::vec2 end = origin + d * reach;
  Bounds2 area{glm::min(origin, end), glm::max(origin, end)};
  ForEachCandidate(area, layerMask, [&](Collider* c, const WorldShape& s) {
    float t;
    glm::vec2 normal;
    if (RaycastShape(s, origin, d, reach, t, normal)) out.push_back({c, origin + d * t, normal, t});
  });
  // Hits at equal distance go by id, which makes the order repeatable and gives Raycast its tie
  // rule.
  std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->instanceId() < b.collider->instanceId();
  });
  return out;
}

RayHit PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float maxDistance, uint32_t layerMask) const {
  std::vector<RayHit> all = RaycastAll(origin, direction, maxDistance, layerMask);
  return all.empty() ? RayHit{} : all.front();
}

}  // namespace engine
