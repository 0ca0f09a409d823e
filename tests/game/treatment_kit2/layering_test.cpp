// Drawing order along a row of teeth (WaterOrderLayerCtrl), the pen-over-image
// test (Raycast2DCtrl) and the sandwich tool's zones (SandwichMoveAndDrag).
#include "engine/physics/collider.h"
#include "game/treatment/raycast2d_ctrl.h"
#include "game/treatment/sandwich_move_and_drag.h"
#include "game/treatment/tutorial_mgr.h"
#include "game/treatment/water_order_layer_ctrl.h"
#include "kit2_fixture.h"

namespace kit2 {
namespace {

class LayerOrderTest : public KitTest {};

TEST_F(LayerOrderTest, BarOrderFollowsThePivotAgainstEachToothsLeftEdge) {
  // Teeth listed right to left, 200 wide: left edges at 250, -50, -350 canvas
  // units (the row itself stands 50 to the right).
  SceneObject* row = Box("row", {50, 0}, {1200, 400}, nullptr, false);
  auto* ctrl = row->Add<game::WaterOrderLayerCtrl>();
  for (float x : {300.f, 0.f, -300.f}) {
    SceneObject* tooth = Box("tooth" + std::to_string(int(x)), {x, 0}, {200, 300}, row);
    ctrl->teeth.push_back(tooth);
    ctrl->teethImg.push_back(tooth->Get<Image>());
  }
  SceneObject* bar = Box("bar", {0, 0}, {1000, 40}, row);
  SceneObject* pivot = Box("pivot", {0, 0}, {10, 10}, nullptr, false);
  ctrl->bar = bar;
  ctrl->pivot = pivot;

  struct Case {
    float pivotX;  // canvas units on the page
    int index;     // the bar's sibling index
  };
  const Case cases[] = {
      {600, 0},              // right of every edge: first, under every tooth
      {260, 0},              // just right of the first tooth's edge
      {240, 1},              // left of the first tooth's edge only
      {0, 1},    {-60, 2},   // left of two edges
      {-340, 2}, {-360, 3},  // left of all three: on top of every tooth
      {-900, 3}, {100, 1},   // and back
      {700, 0},
  };
  for (const Case& c : cases) {
    pivot->rect().SetAnchoredPosition({c.pivotX, 0});
    Frame();
    EXPECT_EQ(bar->siblingIndex(), c.index) << "pivot at " << c.pivotX;
  }
  EXPECT_NEAR(game::WaterOrderLayerCtrl::LeftEdge(*ctrl->teethImg[0].get()), 2.5f, 1e-4f) << "world units";
}

class RaycastTest : public KitTest {};

TEST_F(RaycastTest, DrawingWhileHeldWithThePointOverTheImage) {
  for (const char* e : {"Drawing", "DrawUp"}) bus->Listen(e);
  SceneObject* target = Box("gel", {400, 0}, {200, 200});
  Box("cover", {400, 0}, {300, 300});  // drawn above the target: it still counts
  Box("other", {-400, 0}, {200, 200});
  SceneObject* pen = Box("pen", {0, 0}, {10, 10}, nullptr, false);
  auto* ray = pen->Add<game::Raycast2DCtrl>();
  ray->uiTex = target;
  ray->drawPoint = pen;
  Frame();
  ASSERT_TRUE(ray->graphicRaycaster) << "the page layer's hit tester by default";

  struct Case {
    bool held;
    glm::vec2 point;
    const char* event;
  };
  const Case cases[] = {
      {false, {400, 0}, "DrawUp"},  // over the image, but no finger down
      {true, {400, 0}, "Drawing"}, {true, {480, 80}, "Drawing"}, {true, {-400, 0}, "DrawUp"},  // over another image
      {true, {0, 500}, "DrawUp"},                                                              // over nothing
  };
  for (const Case& c : cases) {
    pen->rect().SetAnchoredPosition(c.point);
    if (c.held && !rt.pointer().held()) rt.pointer().Press(Px({0, -600}));
    if (!c.held && rt.pointer().held()) rt.pointer().Release(Px({0, -600}));
    Frame();
    bus->heard.clear();
    Frames(3);
    EXPECT_EQ(bus->heard.size(), 3u) << "one event a frame";
    EXPECT_EQ(bus->Count(c.event), 3) << c.event << " at " << c.point.x << "," << c.point.y;
  }
}

class SandwichTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    for (const char* e : {"TouchTowel", "FeatherSuccess1", "FeatherSuccess2", "FeatherSuccess3"}) bus->Listen(e);
    Zone("medicinebefore", {-800, 0});
    Zone("feather1guide1", {0, 400});
    Zone("feather2guide2", {400, 400});
    Zone("feather3guide3", {800, 400});
    towel = Box("towel", {-800, -400}, {200, 200});
    light = Box("light", {0, 0}, {50, 50}, towel, false);
    light->SetActive(false);
    sandwich = towel->Add<game::SandwichMoveAndDrag>();
    sandwich->isDragScale = true;
    sandwich->startValue = 1;
    sandwich->lightObj = light;
    Frame();
  }
  void Zone(const char* name, glm::vec2 at) {
    Box(name, at, {200, 200}, nullptr, false)->Add<BoxCollider>()->size = {200, 200};
  }
  // Slides the finger from `from` to `to` in ten frames.
  void Slide(glm::vec2 from, glm::vec2 to) {
    for (int i = 1; i <= 10; ++i) Move(from + (to - from) * (i / 10.f));
  }
  SceneObject* towel = nullptr;
  SceneObject* light = nullptr;
  game::SandwichMoveAndDrag* sandwich = nullptr;
};

TEST_F(SandwichTest, GoalZonesCountOnlyAfterAPickUpFromTheStartZone) {
  // A finger that went down elsewhere slides over the first goal: nothing.
  Press({0, 0});
  Slide({0, 0}, {0, 400});
  Frames(3);
  Release({0, 400});
  EXPECT_EQ(bus->Count("FeatherSuccess1"), 0);

  // Down on the start zone, then over the second goal: announced every frame there.
  Press({-800, 0});
  EXPECT_TRUE(sandwich->isDragging);
  Slide({-800, 0}, {400, 400});
  const int before = bus->Count("FeatherSuccess2");
  EXPECT_GE(before, 1);
  Frames(5);
  EXPECT_EQ(bus->Count("FeatherSuccess2"), before + 5);
  EXPECT_EQ(bus->Count("FeatherSuccess1"), 0);
  EXPECT_EQ(bus->Count("FeatherSuccess3"), 0);
  Release({400, 400});  // the release frame still counts: the zone is read before the lift
  EXPECT_FALSE(sandwich->isDragging);
  Frames(3);
  EXPECT_EQ(bus->Count("FeatherSuccess2"), before + 6) << "nothing once the finger lifted";
  EXPECT_EQ(bus->Count("TouchTowel"), 0) << "the towel itself was never pressed";
}

TEST_F(SandwichTest, PressingTheToolLightsItUpAndDraggingEndsTheTutorial) {
  SceneObject* finger = SceneObject::Create("finger", page);
  auto* tutorial = finger->Add<game::TutorialMgr>();
  tutorial->TouchTutorial({10, 10, 0}, false);
  ASSERT_TRUE(tutorial->demonstrating());

  Press({-800, -400});
  EXPECT_EQ(bus->Count("TouchTowel"), 1);
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FALSE(tutorial->demonstrating()) << "a press stops the demonstration";
  EXPECT_EQ(tutorial->m_tutoState, game::TutorialState::Touch) << "but keeps the tutorial";
  Run(0.2);
  EXPECT_NEAR(towel->rect().localScale().x, 1.1f, 1e-4f);

  Slide({-800, -400}, {-500, -400});
  EXPECT_EQ(tutorial->m_tutoState, game::TutorialState::None) << "dragging ends the tutorial";
  Release({-500, -400});
  EXPECT_FALSE(light->activeSelf());
  Run(0.2);
  EXPECT_NEAR(towel->rect().localScale().x, 1.f, 1e-4f);
}

}  // namespace
}  // namespace kit2
