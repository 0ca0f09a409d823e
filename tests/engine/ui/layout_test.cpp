// Layout groups: positions with padding, spacing, alignment, size control and
// fitting the content.
#include <gtest/gtest.h>

#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Builds one vertical group of 400 x 600 canvas units before each test, holding two ordinary
// children, an inactive one and one that opts out of layout. The tests change the group's
// settings, run a layout through Frame or a direct Layout call, then compare child rectangles in
// the group's own space. Expected numbers follow from the padding (left 10, right 20, top 30,
// bottom 40) and the spacing of 5.
class LayoutTest : public UiFixture {
 protected:
  void SetUp() override {
    // Must run first: the group is parented to the fixture's canvasObject.
    UiFixture::SetUp();
    group = SceneObject::Create("Group", canvasObject);
    group->rect().SetSizeDelta({400, 600});
    layout = group->Add<VerticalLayoutGroup>();
    layout->padding = {10, 20, 30, 40};
    layout->spacing = 5;
    a = Child("a", {100, 50});
    Child("hidden", {100, 70})->SetActive(false);
    c = Child("c", {200, 30});
    SceneObject* ignored = Child("ignored", {10, 10});
    ignored->Add<LayoutElement>()->ignoreLayout = true;
    ignored->rect().SetAnchoredPosition({123, 45});
  }
  // Needs `group` to exist already. Children stack in the order they are created here.
  SceneObject* Child(const char* name, glm::vec2 size) {
    SceneObject* o = SceneObject::Create(name, group);
    o->rect().SetSizeDelta(size);
    return o;
  }
  // A child's rectangle in the group's local space (origin at its centre): min and size.
  Rect2 InGroup(SceneObject* o) {
    auto w = o->rect().WorldCorners();
    // Corners 0 and 2 are opposite, lowest and highest. Going back to local space removes the
    // canvas scale, so expectations are in canvas units, not pixels.
    glm::vec2 lo(group->rect().InverseTransformPoint(w[0])), hi(group->rect().InverseTransformPoint(w[2]));
    return {lo, hi - lo};
  }
  void ExpectRect(SceneObject* o, glm::vec2 min, glm::vec2 size) {
    // Names the child in a failure, since the checks below are shared by all callers.
    SCOPED_TRACE(o->name());
    Rect2 r = InGroup(o);
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
  }
  SceneObject* group = nullptr;
  VerticalLayoutGroup* layout = nullptr;
  SceneObject *a = nullptr, *c = nullptr;
};

TEST_F(LayoutTest, StacksActiveChildrenFromTheTopLeft) {
  Frame();
  // Group spans x -200..200, y -300..300; padding left 10, top 30.
  ExpectRect(a, {-190, 220}, {100, 50});
  // Below a's 50 and the spacing: 300 - 30 - 50 - 5 - 30 = 185. The hidden child adds neither
  // height nor spacing.
  ExpectRect(c, {-190, 185}, {200, 30});
  EXPECT_EQ(group->FindPath("ignored")->rect().anchoredPosition(), glm::vec2(123, 45));
  EXPECT_FLOAT_EQ(layout->contentLength(), 30 + 50 + 5 + 30 + 40);
  // Activating a child makes room for it at the next layout.
  group->FindPath("hidden")->SetActive(true);
  layout->Layout();
  // The activated child takes 70 plus 5 of spacing, so c drops from 185 to 110.
  ExpectRect(c, {-190, 110}, {200, 30});
}

TEST_F(LayoutTest, AlignsTheBlockInsideThePadding) {
  layout->childAlignment = LayoutAlignment::MiddleCenter;
  layout->Layout();
  // Inner area 370 x 530; the block is 85 tall, each child centred across.
  ExpectRect(a, {-200 + 10 + 135, 300 - 30 - 222.5f - 50}, {100, 50});
  ExpectRect(c, {-200 + 10 + 85, 300 - 30 - 222.5f - 55 - 30}, {200, 30});
  layout->childAlignment = LayoutAlignment::LowerRight;
  layout->Layout();
  ExpectRect(c, {200 - 20 - 200, -300 + 40}, {200, 30});
}

TEST_F(LayoutTest, ControlsAndExpandsChildSizes) {
  layout->controlChildWidth = layout->expandChildWidth = true;
  layout->controlChildHeight = layout->expandChildHeight = true;
  // Child a has no element and counts as 1 through expansion, which gives the 1:3 split.
  c->Add<LayoutElement>()->flexibleHeight = 3;
  layout->Layout();
  // Free height 530 - 85 = 445, shared 1:3.
  ExpectRect(a, {-190, 270 - 50 - 111.25f}, {370, 50 + 111.25f});
  ExpectRect(c, {-190, -260}, {370, 30 + 333.75f});
  // Preferred sizes from a layout element, without expansion.
  layout->expandChildHeight = false;
  a->Add<LayoutElement>()->preferredHeight = 80;
  layout->Layout();
  // The width stays 370 because only the height expansion was switched off: 270 - 80 = 190.
  ExpectRect(a, {-190, 190}, {370, 80});
}

TEST_F(LayoutTest, FitsTheGroupToItsContentAndLaysOutRows) {
  group->rect().SetPivot({0.5f, 1});  // grow downwards from the top edge
  float top = group->rect().WorldCorners()[1].y;
  layout->fitToContent = true;
  layout->Layout();
  // 30 + 50 + 5 + 30 + 40 = 155, down from 600.
  EXPECT_NEAR(group->rect().rect().size.y, 155, 1e-3f);
  EXPECT_NEAR(group->rect().WorldCorners()[1].y, top, 1e-3f);

  SceneObject* row = SceneObject::Create("Row", canvasObject);
  row->rect().SetSizeDelta({500, 100});
  auto* h = row->Add<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->reverseOrder = true;
  SceneObject* first = SceneObject::Create("first", row);
  first->rect().SetSizeDelta({100, 40});
  SceneObject* second = SceneObject::Create("second", row);
  second->rect().SetSizeDelta({50, 40});
  h->Layout();
  // Reversed order puts the last child at the row's left edge.
  EXPECT_NEAR(second->rect().WorldCorners()[0].x, row->rect().WorldCorners()[0].x, 1e-3f);
  EXPECT_NEAR(first->rect().WorldCorners()[0].x - second->rect().WorldCorners()[2].x, 10 * 0.5f, 1e-3f)
      << "10 canvas units of spacing are 5 pixels";
}

}  // namespace
