/*
 * Checks shared wait objects, an object pool, transform resets, and pointer and screen
 * conversions. The fixture owns a Runtime and clears the singletons and the log before a test, so
 * state cached or logged by an earlier one does not leak in. Tests that need time to pass step the
 * runtime by hand. The pool tests add a template and two parents, then follow items between the
 * in-use list and the idle list. The rounding and platform tests run without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/base/singleton.h"
#include "game/base/tool_util.h"
#include "game/base/wait_helper.h"
#include "game/treatment/obj_pool.h"
#include "game/treatment/ts_helpers.h"

using engine::Ref;
using engine::SceneObject;
using game::ObjPool;
using game::WaitHelper;

namespace {

void ExpectVec(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// The runtime is a member, so it is built before SetUp and destroyed after TearDown; the
// singletons are therefore reset while it still exists.
class HelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::ResetSingletonsForTests();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override { game::ResetSingletonsForTests(); }
  void Frame(float dt = 1.f / 60.f) { rt.Step(dt); }
  engine::Runtime rt;
};

// --- WaitHelper ------------------------------------------------------------------

TEST(WaitHelperRounding, QuantisesToHundredthsWithHalvesToEven) {
  struct Row {
    float in;
    float key;
  };
  // Zero and negative input become 0.01, yet 0.004 rounds to 0, so the floor applies to the input
  // and not to the result. 0.125, 0.375, 0.625 and 0.875 are exact in binary and so are true ties:
  // 12.5 goes to 12, 37.5 to 38, 62.5 to 62 and 87.5 to 88.
  const Row rows[] = {
      {0.f, 0.01f},  {-1.f, 0.01f},   {0.125f, 0.12f}, {0.375f, 0.38f}, {0.3f, 0.3f},    {1.f, 1.f},
      {0.004f, 0.f}, {0.006f, 0.01f}, {0.135f, 0.14f}, {0.625f, 0.62f}, {0.875f, 0.88f},
  };
  for (const Row& r : rows) EXPECT_FLOAT_EQ(WaitHelper::Quantise(r.in), r.key) << "GetWait(" << r.in << ")";
}

TEST_F(HelpersTest, RepeatedDurationsShareOneWaitObject) {
  const engine::WaitSeconds& zero = WaitHelper::GetWait(0);
  EXPECT_EQ(&zero, &WaitHelper::GetWait(-1));
  EXPECT_DOUBLE_EQ(zero.seconds, 0.01);
  const engine::WaitSeconds& a = WaitHelper::GetWait(0.3f);
  EXPECT_EQ(&a, &WaitHelper::GetWait(0.3f));
  EXPECT_EQ(&a, &WaitHelper::GetWait(0.304f)) << "same hundredth";
  EXPECT_NE(&a, &WaitHelper::GetWait(0.31f));
  EXPECT_DOUBLE_EQ(WaitHelper::GetWait(0.125f).seconds, 0.12);
  size_t size = WaitHelper::timeInterval().size();
  WaitHelper::GetWait(0.3f);
  EXPECT_EQ(WaitHelper::timeInterval().size(), size) << "the cache grows only for new hundredths";
}

// The two waits overlap, so progress kept in the shared object would let the second routine
// disturb the first. The second starts at t = 0.05; at t = 0.11 it has waited only 0.06 s, and
// done must still be 1.
TEST_F(HelpersTest, ACachedWaitLastsItsDurationInGameTime) {
  struct Waiter : engine::Named<Waiter> {
    int done = 0;
    engine::Routine Wait(float s) {
      co_await WaitHelper::GetWait(s);
      ++done;
    }
  };
  Waiter* w = SceneObject::Create("w")->Add<Waiter>();
  // Two routines await the same cached object at once.
  w->StartRoutine(w->Wait(0.1f));
  Frame(0.05f);
  w->StartRoutine(w->Wait(0.1f));
  Frame(0.04f);
  EXPECT_EQ(w->done, 0);
  Frame(0.02f);  // t = 0.11: the first has waited 0.1 s
  EXPECT_EQ(w->done, 1);
  Frame(0.05f);  // t = 0.16: the second too
  EXPECT_EQ(w->done, 2);
}

TEST_F(HelpersTest, WaitHelperIsASingletonManager) {
  WaitHelper* h = WaitHelper::Instance();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->object()->name(), "WaitHelper");
  // After Quit the instance is gone, so GetWait has to work without one.
  rt.Quit();
  EXPECT_EQ(WaitHelper::Instance(), nullptr);
  EXPECT_DOUBLE_EQ(WaitHelper::GetWait(0.5f).seconds, 0.5) << "waits still work while the app quits";
}

// --- ObjPool ---------------------------------------------------------------------

class ObjPoolTest : public HelpersTest {
 protected:
  // The template is inactive, so the pool must switch on an item asked for as active. Parent A
  // stands at x = 100, which tells a kept local position from a kept world one: local (1, 2, 0)
  // lands at (101, 2, 0).
  void SetUp() override {
    HelpersTest::SetUp();
    SceneObject* templ = SceneObject::Create("Debris");
    templ->rect().SetLocalPosition({1, 2, 0});
    templ->rect().SetLocalScale(glm::vec3(0.5f));
    templ->SetActive(false);
    pool.objTemplate = templ;
    parentA = SceneObject::Create("A");
    parentA->rect().SetLocalPosition({100, 0, 0});
    parentB = SceneObject::Create("B");
  }
  ObjPool pool;
  SceneObject* parentA = nullptr;
  SceneObject* parentB = nullptr;
};

TEST_F(ObjPoolTest, AnEmptyPoolMakesANewItemUnderTheParentKeepingLocalPlacement) {
  SceneObject* item = pool.GetObj(parentA, true);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->parent(), parentA);
  EXPECT_TRUE(item->activeSelf());
  ExpectVec(item->rect().localPosition(), {1, 2, 0});
  ExpectVec(item->rect().position(), {101, 2, 0});
  ExpectVec(item->rect().localScale(), glm::vec3(0.5f));
  ASSERT_EQ(pool.inUseList.size(), 1u);
  EXPECT_EQ(pool.inUseList[0].get(), item);
  SceneObject* hidden = pool.GetObj(parentA, false);
  EXPECT_FALSE(hidden->activeSelf());
}

// The parent argument matters only when an item is newly made; a caller that needs a reused one
// elsewhere must move it itself.
TEST_F(ObjPoolTest, ARecycledItemIsHandedOutAgainActiveUnderItsOldParent) {
  SceneObject* item = pool.GetObj(parentA, true);
  pool.Recycle(item);
  EXPECT_FALSE(item->activeSelf());
  EXPECT_TRUE(pool.inUseList.empty());
  ASSERT_EQ(pool.poolList.size(), 1u);
  SceneObject* again = pool.GetObj(parentB, true);
  EXPECT_EQ(again, item);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->parent(), parentA) << "a reused item is not moved";
  EXPECT_TRUE(pool.poolList.empty());
}

TEST_F(ObjPoolTest, IdleItemsAreReusedOldestFirst) {
  SceneObject* a = pool.GetObj(parentA, true);
  SceneObject* b = pool.GetObj(parentA, true);
  pool.Recycle(b);
  pool.Recycle(a);
  EXPECT_EQ(pool.GetObj(parentA, true), b);
  EXPECT_EQ(pool.GetObj(parentA, true), a);
}

// A second idle entry would give two callers the same object. With one entry, the first request
// drains the list and the next builds a new item.
TEST_F(ObjPoolTest, RecyclingTwiceDoesNotHandTheItemOutTwice) {
  SceneObject* a = pool.GetObj(parentA, true);
  pool.Recycle(a);
  pool.Recycle(a);
  EXPECT_EQ(pool.poolList.size(), 1u);
  EXPECT_EQ(pool.GetObj(parentA, true), a);
  EXPECT_NE(pool.GetObj(parentA, true), a);
}

TEST_F(ObjPoolTest, RecycleAtIgnoresIndicesOutOfRange) {
  SceneObject* a = pool.GetObj(parentA, true);
  SceneObject* b = pool.GetObj(parentA, true);
  // Two items are out, so the valid indices are 0 and 1; -1 and 2 sit just beyond each end.
  pool.RecycleAt(-1);
  pool.RecycleAt(2);
  EXPECT_EQ(pool.inUseList.size(), 2u);
  pool.RecycleAt(1);
  ASSERT_EQ(pool.inUseList.size(), 1u);
  EXPECT_EQ(pool.inUseList[0].get(), a);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool.poolList[0].get(), b);
}

TEST_F(ObjPoolTest, RecycleListMakesItsItemsIdleAndEmptiesIt) {
  std::vector<Ref<SceneObject>> alive;
  for (int i = 0; i < 3; ++i) alive.push_back(pool.GetObj(parentA, true));
  // The idle list takes items in the order of the passed list, here 2 then 0, not in the order
  // they were handed out.
  std::vector<Ref<SceneObject>> some{alive[2], alive[0]};
  pool.RecycleList(some);
  EXPECT_TRUE(some.empty());
  ASSERT_EQ(pool.poolList.size(), 2u);
  EXPECT_EQ(pool.poolList[0], alive[2]);
  EXPECT_EQ(pool.poolList[1], alive[0]);
  ASSERT_EQ(pool.inUseList.size(), 1u) << "an idle item is no longer counted as handed out";
  EXPECT_EQ(pool.inUseList[0], alive[1]);
}

TEST_F(ObjPoolTest, ClearLeavesBothListsEmptyAndNoIdleItemAlive) {
  std::vector<Ref<SceneObject>> made;
  for (int i = 0; i < 3; ++i) made.push_back(pool.GetObj(parentA, true));
  // One item is idle and two are in use, so Clear has to empty both lists and destroy the items of
  // each.
  pool.Recycle(made[0].get());
  pool.Clear();
  EXPECT_TRUE(pool.poolList.empty());
  EXPECT_TRUE(pool.inUseList.empty());
  Frame();
  for (auto& r : made) EXPECT_FALSE(r);
  EXPECT_TRUE(pool.objTemplate) << "the template stays";
}

TEST_F(ObjPoolTest, AnIdleItemDestroyedFromOutsideIsSkipped) {
  SceneObject* a = pool.GetObj(parentB, true);
  pool.Recycle(a);
  // Destroying the parent takes its idle child along while the pool still lists it. A new item is
  // recognised by its parent: a reused one would have stayed under B.
  parentB->Destroy();
  Frame();
  SceneObject* fresh = pool.GetObj(parentA, true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->parent(), parentA);
}

TEST_F(ObjPoolTest, WithoutATemplateNothingIsMade) {
  ObjPool empty;
  EXPECT_EQ(empty.GetObj(parentA, true), nullptr);
  EXPECT_TRUE(empty.inUseList.empty());
  EXPECT_TRUE(engine::Log::Contains("ObjPool has no template"));
}

// --- ToolUtil --------------------------------------------------------------------

TEST_F(HelpersTest, ResetLocalTransToZeroClearsPlacement) {
  // The parent's offset shows that the reset is local: the object ends at the parent's (5, 5, 0),
  // not at the world origin.
  SceneObject* parent = SceneObject::Create("p");
  parent->rect().SetLocalPosition({5, 5, 0});
  SceneObject* o = SceneObject::Create("o", parent);
  o->rect().SetLocalPosition({3, 4, 5});
  o->rect().SetLocalEulerAngles({0, 0, 30});
  o->rect().SetLocalScale({2, 2, 2});
  game::ToolUtil::ResetLocalTransToZero(o);
  ExpectVec(o->rect().localPosition(), glm::vec3(0));
  ExpectVec(o->rect().localEulerAngles(), glm::vec3(0));
  ExpectVec(o->rect().localScale(), glm::vec3(1));
  ExpectVec(o->rect().position(), {5, 5, 0});
}

TEST_F(HelpersTest, FullScreenRectFillsItsParent) {
  SceneObject* canvas = SceneObject::Create("canvas");
  engine::UiRect& c = canvas->rect();
  c.MakeRect();
  c.SetSizeDelta({2560, 1440});
  c.SetAnchoredPosition({300, -20});
  SceneObject* panel = SceneObject::Create("panel", canvas);
  engine::UiRect& p = panel->rect();
  p.MakeRect();
  p.SetPivot({0, 1});
  p.SetSizeDelta({300, 200});
  p.SetAnchoredPosition({40, -70});
  p.SetLocalScale({0.5f, 0.5f, 1});
  game::ToolUtil::SetLocalAndPivotToFullScreen(p);
  EXPECT_EQ(p.pivot(), glm::vec2(0.5f));
  EXPECT_EQ(p.anchorMin(), glm::vec2(0));
  EXPECT_EQ(p.anchorMax(), glm::vec2(1));
  // With the anchors on opposite corners of the parent, a zero size delta means exactly the
  // parent's size.
  EXPECT_EQ(p.sizeDelta(), glm::vec2(0));
  ExpectVec(p.localScale(), glm::vec3(1));
  ExpectVec(p.localPosition(), glm::vec3(0));
  auto corners = p.WorldCorners();
  auto parentCorners = c.WorldCorners();
  for (int i = 0; i < 4; ++i) ExpectVec(corners[i], parentCorners[i]);
}

// --- TS shortcuts ----------------------------------------------------------------

TEST_F(HelpersTest, PointerAndScreenCornerInWorldUnits) {
  rt.SetScreenSize(1920, 1080);
  SceneObject::Create("Main Camera")->Add<engine::Camera>();  // size 7.2: 14.4 x 25.6 units
  ExpectVec(game::TSPos::WorldPos({960, 540}), {0, 0, 0});
  rt.pointer().Press({1920, 1080});
  Frame();
  // The view is 14.4 units high over 1080 pixels, or 75 pixels a unit, so the top right corner
  // lies 960 / 75 = 12.8 and 540 / 75 = 7.2 from the centre. world_width and world_height give
  // these half extents, not the full view.
  ExpectVec(game::TSPos::mouseWorldPos(), {12.8f, 7.2f, 0});
  EXPECT_NEAR(game::TSSCreen::world_width(), 12.8f, 1e-4f);
  EXPECT_NEAR(game::TSSCreen::world_height(), 7.2f, 1e-4f);
}

TEST_F(HelpersTest, WithoutACameraPointsReadAsTheOrigin) {
  ExpectVec(game::TSPos::mouseWorldPos(), glm::vec3(0));
  EXPECT_EQ(game::TSSCreen::world_size(), glm::vec2(0));
}

TEST(TSMobileTest, FollowsThePlatform) {
  using engine::Application;
  using engine::Platform;
  struct Row {
    Platform p;
    bool mobile, ios, android;
  };
  for (Row r : {Row{Platform::Desktop, false, false, false}, Row{Platform::Android, true, false, true},
                Row{Platform::IOS, true, true, false}}) {
    Application::SetPlatform(r.p);
    EXPECT_EQ(game::TSMobile::IsMobile(), r.mobile);
    EXPECT_EQ(game::TSMobile::IsIOS(), r.ios);
    EXPECT_EQ(game::TSMobile::IsAndroid(), r.android);
  }
  // The platform is static state shared by the whole process, so it is put back for the tests that
  // follow.
  Application::ResetForTests();
}

}  // namespace
