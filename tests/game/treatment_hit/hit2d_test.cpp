/*
 * Checks pointer queries against two overlapping trigger colliders seen by one camera. Hover and
 * Press take world points, turn them into screen pixels and step a frame, so that the queries
 * which follow see the new pointer state. Some queries answer while the pointer merely hovers,
 * others only in the frame of the press, and one also while it is held and in the release frame.
 * Where the colliders overlap, some queries see just one of them and others see both.
 */
#include "game/treatment/hit2d.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/camera.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

using namespace engine;
using game::Hit2d;

namespace {

class Hit2dTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.SetScreenSize(1920, 1080);
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->rect().SetPosition({0, 0, -10});
    cam->Add<Camera>();  // shows 25.6 x 14.4 world units: 75 pixels per unit
    // The box covers x from -1 to 1 and the circle 0.5 to 1.5, so x = 0.8 lies in both and 1.3 in
    // the circle alone. The box must be made first: the tests expect the older collider to win in
    // the overlap.
    tooth = Add<BoxCollider>("tooth", "Tooth", {0, 0});
    tooth->size = {2, 2};
    gum = Add<CircleCollider>("gum", "Gum", {1, 0});
    gum->radius = 0.5f;
  }
  template <class C>
  C* Add(const char* name, const char* tag, glm::vec2 at) {
    SceneObject* o = SceneObject::Create(name);
    o->SetTag(tag);
    o->rect().SetPosition({at, 0});
    C* c = o->Add<C>();
    c->isTrigger = true;
    return c;
  }
  // Screen pixels of a world point with the camera above.
  static glm::vec2 Screen(glm::vec2 world) { return glm::vec2(960, 540) + world * 75.f; }
  void Hover(glm::vec2 world) {
    rt.pointer().Move(Screen(world));
    rt.Step(1.f / 60);
  }
  void Press(glm::vec2 world) {
    rt.pointer().Press(Screen(world));
    rt.Step(1.f / 60);
  }

  Runtime rt;
  BoxCollider* tooth = nullptr;
  CircleCollider* gum = nullptr;
};

TEST_F(Hit2dTest, SingleHitMatchesTagOrNameWithoutAPress) {
  Hover({0, 0});
  EXPECT_TRUE(Hit2d::singleHit("Tooth"));
  EXPECT_TRUE(Hit2d::singleHit("tooth"));
  EXPECT_FALSE(Hit2d::singleHit("Gum"));
  Hover({1.3f, 0});
  EXPECT_TRUE(Hit2d::singleHit("Gum"));
  Hover({5, 5});
  EXPECT_FALSE(Hit2d::singleHit("Tooth"));
  // Where both overlap, the ray reports one collider: the older one.
  Hover({0.8f, 0});
  EXPECT_TRUE(Hit2d::singleHit("Tooth"));
  EXPECT_FALSE(Hit2d::singleHit("Gum"));
}

TEST_F(Hit2dTest, PressOnlyQueries) {
  Hover({0.8f, 0});
  EXPECT_EQ(Hit2d::GetHitCol("Tooth"), nullptr) << "not pressed";
  EXPECT_EQ(Hit2d::singleHitObjName(), "");
  EXPECT_FALSE(Hit2d::singleHitForAll("Gum"));

  Press({0.8f, 0});
  EXPECT_EQ(Hit2d::GetHitCol("Tooth"), tooth);
  EXPECT_EQ(Hit2d::GetHitCol("Gum"), nullptr) << "the ray hit the tooth";
  EXPECT_EQ(Hit2d::singleHitObjName(), "tooth");
  EXPECT_TRUE(Hit2d::singleHitForAll("Gum")) << "every collider at the point counts";
  EXPECT_FALSE(Hit2d::singleHitForAll("Lip"));

  rt.Step(1.f / 60);  // still held, no longer pressed this frame
  EXPECT_EQ(Hit2d::GetHitCol("Tooth"), nullptr);
  EXPECT_EQ(Hit2d::singleHitObjName(), "");
}

TEST_F(Hit2dTest, CollidersUnderThePointer) {
  Hover({0.8f, 0});
  // Comparing vectors checks the order too: the older collider comes first.
  EXPECT_EQ(Hit2d::GetHitColliders(), (std::vector<Collider*>{tooth, gum}));
  EXPECT_TRUE(Hit2d::GetHitCollidersAllAction().empty()) << "the pointer is up";
  Press({0.8f, 0});
  EXPECT_EQ(Hit2d::GetHitCollidersAllAction().size(), 2u);
  rt.Step(1.f / 60);
  EXPECT_EQ(Hit2d::GetHitCollidersAllAction().size(), 2u) << "held";
  // The release happens at a new point, and the gum alone is expected, so the query must use the
  // release position and not the last held one.
  rt.pointer().Release(Screen({1.3f, 0}));
  rt.Step(1.f / 60);
  EXPECT_EQ(Hit2d::GetHitCollidersAllAction(), (std::vector<Collider*>{gum})) << "released this frame";
  rt.Step(1.f / 60);
  EXPECT_TRUE(Hit2d::GetHitCollidersAllAction().empty());
  gum->SetEnabled(false);
  Hover({1.3f, 0});
  EXPECT_TRUE(Hit2d::GetHitColliders().empty()) << "a disabled collider is not hit";
}

TEST_F(Hit2dTest, NothingIsHitWithoutACamera) {
  rt.FindObject("Main Camera")->SetActive(false);
  // The press lands on the middle of the tooth, so with the camera active these queries would find
  // it.
  Press({0, 0});
  EXPECT_FALSE(Hit2d::singleHit("Tooth"));
  EXPECT_EQ(Hit2d::GetHitCol("Tooth"), nullptr);
  EXPECT_TRUE(Hit2d::GetHitColliders().empty());
  EXPECT_FALSE(Hit2d::singleHitForAll("Tooth"));
}

}  // namespace
