/*
 * Checks where objects end up in the world and on the screen: parent and child transforms,
 * anchored rectangles, lookups by path and the camera's mapping. A test sets local values on a
 * parent and child, then reads the derived world values, often changing the parent afterwards to
 * show that the child follows. Expected numbers are worked out by hand, and most positions are
 * compared with a small tolerance because rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/camera.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct PlacementTest : ::testing::Test {
  Runtime rt;
};

TEST_F(PlacementTest, WorldPlacementFollowsParents) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", parent);
  parent->rect().SetLocalPosition({10, 0, 0});
  parent->rect().SetLocalScale({2, 2, 1});
  parent->rect().SetLocalEulerAngles({0, 0, 90});
  child->rect().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1, 0) doubles to (2, 0), a quarter turn makes it (0, 2),
  // and the parent's (10, 0) gives (10, 2).
  ExpectNear(child->rect().position(), {10, 2, 0});
  EXPECT_NEAR(child->rect().eulerAngles().z, 90, 1e-3);
  // Moving the parent later moves the cached child too.
  parent->rect().SetLocalPosition({0, 0, 0});
  ExpectNear(child->rect().position(), {0, 2, 0});
  // Setting a world position keeps it under the rotated, scaled parent.
  child->rect().SetPosition({4, 4, 0});
  ExpectNear(child->rect().position(), {4, 4, 0});
  // The same steps undone: (4, 4) turned back by 90 degrees is (4, -4), and halving it gives (2,
  // -2).
  ExpectNear(child->rect().localPosition(), {2, -2, 0});
}

TEST_F(PlacementTest, FlipsAboutXAndYMirrorTheOtherAxis) {
  SceneObject* o = SceneObject::Create("o");
  SceneObject* c = SceneObject::Create("c", o);
  c->rect().SetLocalPosition({3, 5, 0});
  // A half turn about y negates x, so (3, 5) lands at (-3, 5); the half turn about x below negates
  // y instead.
  o->rect().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  ExpectNear(c->rect().position(), {-3, 5, 0});
  o->rect().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)));
  ExpectNear(c->rect().position(), {3, -5, 0});
  // x is kept within [-90, 90], so a flip about x reads as y and z half turns.
  ExpectNear(o->rect().localEulerAngles(), {0, 180, 180});
}

TEST_F(PlacementTest, ReparentingKeepsWorldPlacementUnlessAsked) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  SceneObject* c = SceneObject::Create("c", a);
  a->rect().SetLocalPosition({5, 0, 0});
  b->rect().SetLocalPosition({0, 7, 0});
  c->rect().SetLocalPosition({1, 1, 0});
  // The child stands at (5, 0) + (1, 1) = (6, 1) in the world and stays there, so its local
  // position under b becomes (6, 1 - 7) = (6, -6).
  c->SetParent(b);
  ExpectNear(c->rect().position(), {6, 1, 0});
  // With false the local position is kept instead, so (6, -6) is carried over unchanged and the
  // world position moves.
  c->SetParent(a, false);
  ExpectNear(c->rect().localPosition(), {6, -6, 0});
  EXPECT_EQ(c->Path(), "a/c");
}

TEST_F(PlacementTest, RectanglesResolveAnchorsPivotAndOffsets) {
  SceneObject* canvas = SceneObject::Create("canvas");
  canvas->rect().SetSizeDelta({2560, 1440});
  SceneObject* panel = SceneObject::Create("panel", canvas);
  UiRect& r = panel->rect();
  r.SetAnchors({0, 0}, {1, 1});  // stretch
  // With stretched anchors the size delta is added to the parent's size: 2560 - 100 = 2460 and
  // 1440 - 40 = 1400. The missing 100 and 40 are shared equally by opposite sides, hence offsets
  // of 50 and 20.
  r.SetSizeDelta({-100, -40});
  EXPECT_EQ(r.rect().size, glm::vec2(2460, 1400));
  EXPECT_EQ(r.offsetMin(), glm::vec2(50, 20));
  EXPECT_EQ(r.offsetMax(), glm::vec2(-50, -20));
  r.SetOffsetMin({0, 0});
  r.SetOffsetMax({0, 0});
  EXPECT_EQ(r.rect().size, glm::vec2(2560, 1440));

  // Anchored top-left, pivot top-left, 200x100 placed 10 in from both edges.
  SceneObject* badge = SceneObject::Create("badge", canvas);
  UiRect& b = badge->rect();
  b.SetPivot({0, 1});
  // The canvas is centred on the origin, so its left edge is at -1280 and its top at 720. An inset
  // of 10 and a size of 200 by 100 give x from -1270 to -1070 and y from 610 to 710.
  b.SetInsetAndSizeFromParentEdge(RectEdge::Left, 10, 200);
  b.SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 100);
  auto corners = b.WorldCorners();
  ExpectNear(corners[0], {-1280 + 10, 720 - 110, 0});  // bottom-left
  ExpectNear(corners[2], {-1280 + 210, 720 - 10, 0});  // top-right

  // The parent's size change moves anchored children.
  canvas->rect().SetSizeDelta({1000, 1000});
  // Corner 1 is the top left. It keeps its 10 units from both edges, which are now at -500 and
  // 500.
  ExpectNear(b.WorldCorners()[1], {-500 + 10, 500 - 10, 0});
}

TEST_F(PlacementTest, FindsByNameAndPath) {
  SceneObject* root = SceneObject::Create("Canvas");
  SceneObject* page = SceneObject::Create("Page", root);
  SceneObject* btn = SceneObject::Create("Button", page);
  // A path given to an object starts below it, without its own name; the runtime's path further
  // down starts with the root's name.
  EXPECT_EQ(root->FindPath("Page/Button"), btn);
  EXPECT_EQ(root->FindPath("Page/Nope"), nullptr);
  EXPECT_EQ(root->FindDeep("Button"), btn);
  EXPECT_EQ(rt.FindObject("Canvas/Page/Button"), btn);
  page->SetActive(false);
  // The button's own flag is still set, but its inactive page is enough to hide it from a search
  // that doesn't ask for inactive objects.
  EXPECT_EQ(rt.FindObject("Button"), nullptr);
  EXPECT_EQ(rt.FindObject("Button", true), btn);
  btn->SetAsFirstSibling();
  SceneObject* other = SceneObject::Create("Other", page);
  // Taking index 0 pushes the button, first until now, to index 1.
  other->SetSiblingIndex(0);
  EXPECT_EQ(page->child(0), other);
  EXPECT_EQ(btn->siblingIndex(), 1);
}

TEST_F(PlacementTest, CameraMapsScreenToWorldAtTheReferenceScale) {
  rt.SetScreenSize(1920, 1080);
  SceneObject* camObj = SceneObject::Create("cam");
  Camera* cam = camObj->Add<Camera>();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7.2f);
  ExpectNear(cam->ScreenToWorld({960, 540}), {0, 0, 0});
  // The orthographic size is half the visible height, so the top edge is at 7.2 and the right edge
  // at 7.2 * 1920 / 1080 = 12.8.
  ExpectNear(cam->ScreenToWorld({1920, 1080}), {12.8f, 7.2f, 0});
  glm::vec2 s = cam->WorldToScreen({-12.8f, -7.2f, 0});
  EXPECT_NEAR(s.x, 0, 1e-3);
  EXPECT_NEAR(s.y, 0, 1e-3);
  EXPECT_NEAR(CanvasScaleFactor({1920, 1080}, kReferenceResolution, 1.f), 0.75f, 1e-5);
  // With 0 the width alone decides: 2400 / 2560 = 0.9375. The height would have given 1080 / 1440
  // = 0.75, the result above.
  EXPECT_NEAR(CanvasScaleFactor({2400, 1080}, kReferenceResolution, 0.f), 0.9375f, 1e-5);
}

}  // namespace
