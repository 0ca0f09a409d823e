/*
 * Checks 2D collision: which colliders touch, which calls their objects hear about it, and what
 * point, area and ray queries find. Colliders are placed in a Runtime, and a frame with one fixed
 * step makes the PhysicsWorld compare them and call the listeners. These write into a shared log,
 * which a test takes and compares in exact order, so a change in the order of calls fails as well.
 * Queries work without a step, on the current placement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Writes "<object> <phase> <other object>" for every contact call.
class Listener : public Named<Listener>, public TriggerHandler {
 public:
  // Logged before the hook runs, so that calls the hook brings about appear after their cause.
  void OnTriggerBegin(Collider& other) override {
    g_log.push_back(name() + " begin " + other.name());
    if (onBegin) onBegin(other);
  }
  void OnTriggerStay(Collider& other) override { g_log.push_back(name() + " stay " + other.name()); }
  void OnTriggerEnd(Collider& other) override { g_log.push_back(name() + " end " + other.name()); }
  std::function<void(Collider&)> onBegin;
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The engine's log is emptied too, because one test counts the warnings in it.
  void SetUp() override {
    g_log.clear();
    Log::SetEcho(false);
    Log::Clear();
  }
  // One frame holding exactly one fixed step.
  void Step() { rt.Step(rt.time().fixedDeltaTime); }
  // Empties the log as it returns it, so each comparison sees only what has happened since the
  // last one. Called without using the result, it discards the opening calls.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
  }
  template <class C>
  C* Make(const std::string& name, glm::vec2 at, bool trigger = true, bool listen = true) {
    SceneObject* o = SceneObject::Create(name);
    o->rect().SetPosition({at, 0});
    C* c = o->Add<C>();
    c->isTrigger = trigger;
    if (listen) o->Add<Listener>();
    return c;
  }
  static void MoveTo(Collider* c, glm::vec2 at) { c->rect().SetPosition({at, 0}); }
  PhysicsWorld& world() { return *PhysicsWorld::Current(); }

  Runtime rt;
};

using Log_ = std::vector<std::string>;

TEST_F(PhysicsTest, ContactsBeginStayAndEndOnFixedSteps) {
  auto* zone = Make<BoxCollider>("zone", {0, 0});
  zone->size = {10, 10};
  auto* tool = Make<CircleCollider>("tool", {20, 0}, false);
  tool->radius = 2;
  Step();
  EXPECT_TRUE(Take().empty());
  // The zone's edge is at x = 5. At 6 the circle of radius 2 reaches back to 4 and overlaps; at
  // 7.5 it reaches only 5.5 and is clear.
  MoveTo(tool, {6, 0});
  EXPECT_TRUE(Take().empty()) << "contacts are found on fixed steps only";
  Step();
  EXPECT_EQ(Take(), (Log_{"zone begin tool", "tool begin zone"}));
  EXPECT_TRUE(world().InContact(*zone, *tool));
  Step();
  Step();
  EXPECT_EQ(Take(), (Log_{"zone stay tool", "tool stay zone", "zone stay tool", "tool stay zone"}));
  MoveTo(tool, {7.5f, 0});  // just outside (touching counts as inside)
  Step();
  EXPECT_EQ(Take(), (Log_{"zone end tool", "tool end zone"}));
  EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(PhysicsTest, EndsComeBeforeBeginsWithinAStep) {
  auto* left = Make<BoxCollider>("left", {-10, 0});
  auto* right = Make<BoxCollider>("right", {10, 0});
  left->size = right->size = {8, 8};
  // Made without a listener, so only the two boxes write to the log. They cover x from -14 to -6
  // and from 6 to 14, and the pen jumps from one to the other within a single step.
  auto* pen = Make<CircleCollider>("pen", {-10, 0}, true, false);
  pen->radius = 1;
  Step();
  Take();
  MoveTo(pen, {10, 0});
  Step();
  EXPECT_EQ(Take(), (Log_{"left end pen", "right begin pen"}));
}

// A pair meets when at least one of the two is a trigger, at least one is not static and they sit
// on different objects. All shapes lie on the same spot, so these rules alone decide.
TEST_F(PhysicsTest, WhichPairsMeet) {
  struct Case {
    const char* what;
    bool triggerA, triggerB, staticA, staticB, sameObject;
    bool meet;
  };
  const Case cases[] = {
      {"trigger and solid", true, false, false, false, false, true},
      {"two triggers", true, true, false, false, false, true},
      {"two solids", false, false, false, false, false, false},
      {"static trigger and moving solid", true, false, true, false, false, true},
      {"two static", true, true, true, true, false, false},
      {"on one object", true, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = c.sameObject ? a : SceneObject::Create("b");
    auto* ca = a->Add<BoxCollider>();
    auto* cb = b->Add<CircleCollider>();
    ca->isTrigger = c.triggerA;
    cb->isTrigger = c.triggerB;
    ca->isStatic = c.staticA;
    cb->isStatic = c.staticB;
    Step();
    EXPECT_EQ(world().InContact(*ca, *cb), c.meet) << c.what;
    a->Destroy();
    b->Destroy();
    // Destruction is carried out at the end of a frame, so this step clears the objects away
    // before the next case.
    Step();
  }
}

TEST_F(PhysicsTest, ShapesFollowRotationScaleAndOffset) {
  // A 2x2 box turned by 45 degrees reaches sqrt(2) along x but only 1 along the diagonal.
  struct Case {
    glm::vec2 circleAt;
    bool turned, meet;
  };
  // The circle's radius is 0.5. At x = 1.6 it starts at 1.1, within 1.414 but beyond 1, so only
  // the turned box meets it; at 2.0 it starts at 1.5, too far for both. At (1.2, 1.2) it is 1.697
  // from the centre and starts at 1.197, clear of the turned side at 1, while the unturned corner
  // (1, 1) is just 0.283 away.
  const Case cases[] = {
      {{1.6f, 0}, true, true},     {{1.6f, 0}, false, false},   {{2.0f, 0}, true, false},
      {{1.2f, 1.2f}, true, false}, {{1.2f, 1.2f}, false, true},
  };
  for (const Case& c : cases) {
    SceneObject* box = SceneObject::Create("box");
    box->rect().SetLocalEulerAngles({0, 0, c.turned ? 45.f : 0.f});
    auto* b = box->Add<BoxCollider>();
    b->size = {2, 2};
    b->isTrigger = true;
    SceneObject* ball = SceneObject::Create("ball");
    ball->rect().SetPosition({c.circleAt, 0});
    ball->Add<CircleCollider>()->radius = 0.5f;
    Step();
    EXPECT_EQ(world().contactCount(), c.meet ? 1u : 0u)
        << c.circleAt.x << "," << c.circleAt.y << " turned " << c.turned;
    box->Destroy();
    ball->Destroy();
    Step();
  }

  // Under a parent turned by 90 degrees and scaled by 2, a 10x2 box offset by
  // (5, 0) covers x in [-2, 2] and y in [0, 20].
  SceneObject* parent = SceneObject::Create("parent");
  parent->rect().SetLocalEulerAngles({0, 0, 90});
  parent->rect().SetLocalScale({2, 2, 1});
  SceneObject* child = SceneObject::Create("child", parent);
  auto* box = child->Add<BoxCollider>();
  box->size = {10, 2};
  box->offset = {5, 0};
  EXPECT_TRUE(box->OverlapPoint({0, 15}));
  EXPECT_TRUE(box->OverlapPoint({-1.9f, 0.5f}));
  EXPECT_FALSE(box->OverlapPoint({15, 0}));
  EXPECT_FALSE(box->OverlapPoint({0, 21}));
  // A circle grows with the larger scale.
  auto* ring = child->Add<CircleCollider>();
  ring->radius = 1;
  // Together with the parent's 2 this gives scales of 2 and 6. The larger one counts, so the
  // radius of 1 becomes 6, and the points tried lie just inside and just outside it.
  child->rect().SetLocalScale({1, 3, 1});
  EXPECT_TRUE(ring->OverlapPoint({5.9f, 0}));
  EXPECT_FALSE(ring->OverlapPoint({6.1f, 0}));
}

TEST_F(PhysicsTest, ConcavePolygons) {
  // An L: the notch at the top right is outside.
  auto* l = Make<PolygonCollider>("L", {0, 0});
  l->points = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
  EXPECT_TRUE(l->OverlapPoint({3, 0.5f}));
  EXPECT_TRUE(l->OverlapPoint({0.5f, 3}));
  EXPECT_FALSE(l->OverlapPoint({3, 3}));
  // The arms' inner edges run along x = 1 and y = 1, each 1.5 away from this centre: a radius of 1
  // stays clear and 1.6 touches.
  auto* ball = Make<CircleCollider>("ball", {2.5f, 2.5f});
  ball->radius = 1;  // inside the notch, clear of both arms
  Step();
  EXPECT_EQ(world().contactCount(), 0u);
  ball->radius = 1.6f;  // reaches the arms' inner edges
  Step();
  EXPECT_EQ(world().contactCount(), 1u);
  // Clockwise corners and an offset work the same.
  l->points = {{0, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 0}, {0, 0}};
  // The offset moves the shape 10 to the right, so (13, 0.5) and (13, 3) are the earlier points
  // (3, 0.5) and (3, 3).
  l->offset = {10, 0};
  EXPECT_TRUE(l->OverlapPoint({13, 0.5f}));
  EXPECT_FALSE(l->OverlapPoint({13, 3}));
  // No area: collides with nothing, said once.
  l->points = {{0, 0}, {1, 1}, {2, 2}};
  EXPECT_FALSE(l->OverlapPoint({1, 1}));
  Step();
  Step();
  // The query and both steps all meet the flat shape, yet a single line is logged, so the warning
  // does not fill the log frame by frame.
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAtOnce) {
  auto* zone = Make<BoxCollider>("zone", {0, 0});
  auto* tool = Make<CircleCollider>("tool", {0, 0}, false);
  Step();
  Take();
  tool->SetEnabled(false);
  // Taken without a step in between: the end is reported from within SetEnabled.
  EXPECT_EQ(Take(), (Log_{"zone end tool", "tool end zone"})) << "both objects are still active";
  Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(world().OverlapPointAll({0, 0}) == std::vector<Collider*>{zone}) << "a disabled collider is not found";
  tool->SetEnabled(true);
  Step();
  // Switched back on, the pair counts as a new contact and starts with begin, not stay.
  EXPECT_EQ(Take(), (Log_{"zone begin tool", "tool begin zone"}));
}

TEST_F(PhysicsTest, DeactivatingAnObjectEndsItsContactsForTheOtherSideOnly) {
  Make<BoxCollider>("zone", {0, 0});
  auto* tool = Make<CircleCollider>("tool", {0, 0}, false);
  Step();
  Take();
  tool->object()->SetActive(false);
  // The tool's listener sits on the object that was switched off and hears nothing, unlike when
  // only the collider is disabled.
  EXPECT_EQ(Take(), (Log_{"zone end tool"}));
  Step();
  EXPECT_TRUE(Take().empty());
  tool->object()->SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Log_{"zone begin tool", "tool begin zone"}));
}

TEST_F(PhysicsTest, ADestroyedObjectHearsNothingAndItsContactsEndForTheSurvivor) {
  Make<BoxCollider>("zone", {0, 0});
  auto* tool = Make<CircleCollider>("tool", {0, 0}, false);
  Step();
  Take();
  tool->object()->Destroy();
  Step();  // the fixed step comes before the end-of-frame destruction
  // The collider is still there during the fixed step, so the zone gets one more stay before the
  // end. The tool's own listener is silent from the moment Destroy is called.
  EXPECT_EQ(Take(), (Log_{"zone stay tool", "zone end tool"}));
  Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(world().colliderCount(), 1u);
  EXPECT_EQ(world().contactCount(), 0u);

  // Destroying just the collider component: its object still hears the end.
  auto* probe = Make<CircleCollider>("probe", {0, 0}, false);
  Step();
  Take();
  // Only the collider goes, and not until the end of the frame, so both listeners hear a last stay
  // and then the end.
  SceneObject::Destroy(probe);
  Step();
  EXPECT_EQ(Take(), (Log_{"zone stay probe", "probe stay zone", "zone end probe", "probe end zone"}));
}

TEST_F(PhysicsTest, AHandlerThatSwitchesTheOtherColliderOffCutsTheContactShort) {
  auto* zone = Make<BoxCollider>("zone", {0, 0});
  auto* tool = Make<CircleCollider>("tool", {0, 0}, false);
  // Runs in the middle of reporting the new contact, after the zone has been told and before the
  // tool has.
  zone->object()->Get<Listener>()->onBegin = [](Collider& other) { other.SetEnabled(false); };
  Step();
  // The tool's side never heard the beginning, so it hears no end either.
  EXPECT_EQ(Take(), (Log_{"zone begin tool", "zone end tool"}));
  EXPECT_FALSE(tool->registered());
}

TEST_F(PhysicsTest, PointCircleAndBoxQueriesWithLayerMasks) {
  auto* a = Make<BoxCollider>("a", {0, 0}, true, false);
  auto* b = Make<CircleCollider>("b", {1, 0}, false, false);
  auto* c = Make<BoxCollider>("c", {0, 0}, false, false);
  a->size = {4, 4};
  b->radius = 2;
  c->size = {1, 1};
  c->object()->SetLayer(5);
  EXPECT_EQ(world().OverlapPoint({0, 0}), a) << "the oldest collider first";
  EXPECT_EQ(world().OverlapPointAll({0, 0}), (std::vector<Collider*>{a, b, c}));
  // A mask picks layers by bit: only c is on layer 5, and the inverted mask below finds everything
  // but c.
  EXPECT_EQ(world().OverlapPointAll({0, 0}, LayerBit(5)), (std::vector<Collider*>{c}));
  EXPECT_EQ(world().OverlapPointAll({0, 0}, ~LayerBit(5)), (std::vector<Collider*>{a, b}));
  // The box a ends at x = 2 and the circle b at 1 + 2 = 3, so only b still covers 2.9.
  EXPECT_EQ(world().OverlapPointAll({2.9f, 0}), (std::vector<Collider*>{b}));
  EXPECT_EQ(world().OverlapPoint({9, 9}), nullptr);
  // A radius of 2.1 reaches from 5 back to 2.9, inside b's edge at 3; 1.9 stops at 3.1.
  EXPECT_EQ(world().OverlapCircle({5, 0}, 2.1f), (std::vector<Collider*>{b}));
  EXPECT_EQ(world().OverlapCircle({5, 0}, 1.9f), (std::vector<Collider*>{}));
  // A box turned by 45 degrees reaches the circle's edge at x = 3 only when turned.
  EXPECT_EQ(world().OverlapBox({4.3f, 0}, {2, 2}, 45), (std::vector<Collider*>{b}));
  // Unturned, the box's left side stands at 4.3 - 1 = 3.3; turned, its corner comes to 4.3 - 1.414
  // = 2.886.
  EXPECT_EQ(world().OverlapBox({4.3f, 0}, {2, 2}, 0), (std::vector<Collider*>{}));
}

TEST_F(PhysicsTest, RayQueries) {
  auto* near = Make<BoxCollider>("near", {5, 0}, false, false);
  auto* far = Make<CircleCollider>("far", {10, 0}, true, false);
  auto* side = Make<BoxCollider>("side", {5, 5}, false, false);
  near->size = {2, 2};
  far->radius = 1;
  side->size = {1, 1};

  // The direction has length 2 but the distance is still 4, the near box's left side: distances
  // are in world units, not multiples of the direction.
  RayHit hit = world().Raycast({0, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, near);
  EXPECT_FLOAT_EQ(hit.distance, 4);
  EXPECT_EQ(hit.point, glm::vec2(4, 0));
  EXPECT_EQ(hit.normal, glm::vec2(-1, 0));

  std::vector<RayHit> all = world().RaycastAll({0, 0}, {1, 0});
  // Sorted from near to far. The side box begins at y = 4.5 and is missed.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider, far);
  EXPECT_FLOAT_EQ(all[1].distance, 9);
  EXPECT_NEAR(all[1].normal.x, -1, 1e-5);

  EXPECT_FALSE(world().Raycast({0, 0}, {1, 0}, 3.9f)) << "too short";
  EXPECT_EQ(world().RaycastAll({0, 0}, {1, 0}, 9.5f).size(), 2u);
  EXPECT_EQ(world().Raycast({0, 0}, {-1, 0}).collider, nullptr) << "behind the origin";
  // The near box ends at y = 1, which this ray has passed long before x = 4, so it goes on to
  // enter the side box at (4.5, 4.5).
  EXPECT_EQ(world().Raycast({0, 0}, {1, 1}).collider, side) << "diagonal";
  EXPECT_EQ(world().Raycast({0, 0}, {1, 0}, 100, ~LayerBit(0)).collider, nullptr);

  // A ray that starts inside a collider hits it at distance 0, with a normal pointing back against
  // the ray because no surface was crossed.
  RayHit inside = world().Raycast({5, 0.5f}, {1, 0});
  EXPECT_EQ(inside.collider, near);
  EXPECT_EQ(inside.distance, 0);
  EXPECT_EQ(inside.normal, glm::vec2(-1, 0));

  // A ray straight into the screen has no 2D direction: it tests its origin.
  EXPECT_EQ(world().Raycast({10, 0.5f}, {0, 0}).collider, far);
  // This point lies in the gap between the near box, which ends at 6, and the far circle, which
  // begins at 9.
  EXPECT_FALSE(world().Raycast({7.5f, 0}, {0, 0}));
}

TEST_F(PhysicsTest, ContactsReadWherePlacementHasMovedSinceTheLastStep) {
  // Colliders register as they are enabled, so queries see new ones at once.
  auto* a = Make<BoxCollider>("a", {0, 0}, true, false);
  EXPECT_EQ(world().OverlapPoint({0, 0}), a);
  // No step follows the move, yet the queries below already find the box in its new place and no
  // longer in the old one.
  MoveTo(a, {100, 0});
  EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(world().OverlapPoint({100, 0}), a);
}

}  // namespace
