// Delivery of pointer events: targets, bubbling, the drag threshold, clicks,
// enter/exit, pass-through filters and the hit test's order.
#include <gtest/gtest.h>

#include "engine/ui/canvas_system.h"
#include "engine/ui/clip_mask.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

class EventsTest : public UiFixture {};

// Refuses touches inside a round hole around a canvas point.
class HoleFilter : public Named<HoleFilter>, public TouchFilter {
 public:
  glm::vec2 holeCenterPx{0};
  float holeRadiusPx = 0;
  bool AcceptsTouch(glm::vec2 screen, const Camera*) const override {
    return glm::length(screen - holeCenterPx) > holeRadiusPx;
  }
};

// A button-like object: press, release, click, enter and exit, no drags.
class Pressable : public Named<Pressable>,
                  public PointerEnterHandler,
                  public PointerExitHandler,
                  public PointerPressHandler,
                  public PointerReleaseHandler,
                  public PointerClickHandler {
 public:
  void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
  void OnPointerExit(const PointerEvent&) override { Note("exit"); }
  void OnPointerPress(const PointerEvent&) override { Note("press"); }
  void OnPointerRelease(const PointerEvent&) override { Note("release"); }
  void OnPointerClick(const PointerEvent&) override { Note("click"); }

 private:
  void Note(const char* kind) { Calls().push_back(object()->name() + "." + kind); }
};

TEST_F(EventsTest, PressGoesToTopMostObjectAndBubblesToFirstHandler) {
  SceneObject* below = Box("below", nullptr, {0, 0}, {400, 400});
  below->Add<Recorder>();
  SceneObject* above = Box("above", nullptr, {100, 0}, {400, 400});  // later sibling: on top
  SceneObject* child = Box("child", above, {0, 0}, {100, 100});      // no handler of its own
  above->Add<Recorder>();

  Press(Px({150, 0}));  // over child, above and below
  Release(Px({150, 0}));
  EXPECT_EQ(Calls(), (Strings{"above.enter", "above.press", "above.release", "above.click", "above.exit"}));

  // A graphic that does not take touches lets the touch through.
  Calls().clear();
  child->Get<Image>()->takesTouches = false;
  above->Get<Image>()->takesTouches = false;
  Press(Px({150, 0}));
  Release(Px({150, 0}));
  EXPECT_EQ(Calls(), (Strings{"below.enter", "below.press", "below.release", "below.click", "below.exit"}));

  // Only the part of `below` not covered by `above` reaches it otherwise.
  Calls().clear();
  above->Get<Image>()->takesTouches = true;
  Press(Px({-150, 0}));
  EXPECT_EQ(Calls(), (Strings{"below.enter", "below.press"}));
  EXPECT_EQ(events.pressedObject(), below);
}

TEST_F(EventsTest, DragBeginsOnlyPastTheThreshold) {
  struct Case {
    float threshold;
    float move;  // pixels from the press point
    bool drags;
  };
  for (Case c : {Case{10, 9.5f, false}, Case{10, 10, true}, Case{25, 24, false}, Case{25, 26, true}}) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " move " << c.move);
    Calls().clear();
    events.dragThreshold = c.threshold;
    SceneObject* tool = Box("tool", nullptr, {0, 0}, {200, 200});
    tool->Add<Recorder>();
    glm::vec2 at = Px({0, 0});
    Press(at);
    Move(at + glm::vec2(c.move * 0.6f, c.move * 0.8f));
    EXPECT_EQ(events.dragging(), c.drags);
    Move(at + glm::vec2(c.move * 0.6f, c.move * 0.8f));  // no movement: no drag event
    Release(at + glm::vec2(c.move * 0.6f, c.move * 0.8f));
    Strings want = c.drags ? Strings{"tool.enter",   "tool.press", "tool.begin", "tool.drag",
                                     "tool.release", "tool.click", "tool.end",   "tool.exit"}
                           : Strings{"tool.enter", "tool.press", "tool.release", "tool.click", "tool.exit"};
    EXPECT_EQ(Calls(), want);
    tool->SetActive(false);
    tool->Destroy();
    Frame();
  }
}

TEST_F(EventsTest, DragEventsCarryPositionsAndFollowEveryMove) {
  SceneObject* tool = Box("tool", nullptr, {0, 0}, {200, 200});
  auto* r = tool->Add<Recorder>();
  glm::vec2 at = Px({0, 0});
  Press(at);
  EXPECT_EQ(r->last.pressPosition, at);
  EXPECT_EQ(r->last.pressedObject, tool);
  Move(at + glm::vec2(30, 0));
  Move(at + glm::vec2(60, 0));  // off the tool (50 pixels wide each side): drags still go to it
  Move(at + glm::vec2(500, 0));
  EXPECT_EQ(Calls(),
            (Strings{"tool.enter", "tool.press", "tool.begin", "tool.drag", "tool.exit", "tool.drag", "tool.drag"}))
      << "hover changes of a frame come before its drag move";
  EXPECT_TRUE(r->last.dragging);
  EXPECT_EQ(r->last.position, at + glm::vec2(500, 0));
  EXPECT_EQ(r->last.pressPosition, at);
  EXPECT_EQ(r->last.delta, glm::vec2(440, 0));
  EXPECT_EQ(r->last.hoveredObject, nullptr);
  // Screen-space canvases: world points are screen pixels.
  EXPECT_FLOAT_EQ(r->last.worldPosition.x, at.x + 500);
  Calls().clear();
  Release(at + glm::vec2(500, 0));
  EXPECT_EQ(Calls(), (Strings{"tool.release", "tool.end"})) << "no click away from the tool";
}

TEST_F(EventsTest, ClickNeedsTheReleaseOverThePressedObject) {
  SceneObject* a = Box("a", nullptr, {-300, 0}, {200, 200});
  SceneObject* b = Box("b", nullptr, {300, 0}, {200, 200});
  a->Add<Pressable>();
  b->Add<Pressable>();

  Press(Px({-300, 0}));
  Move(Px({300, 0}));  // past the threshold, but nobody drags
  Release(Px({300, 0}));
  EXPECT_EQ(Calls(), (Strings{"a.enter", "a.press", "a.exit", "b.enter", "a.release", "b.exit"}))
      << "release goes to the pressed object; no click anywhere";

  Calls().clear();
  Press(Px({-300, 0}));
  Move(Px({300, 0}));
  Move(Px({-290, 0}));  // back over the pressed object
  Release(Px({-290, 0}));
  EXPECT_EQ(Calls(), (Strings{"a.enter", "a.press", "a.exit", "b.enter", "b.exit", "a.enter", "a.release", "a.click",
                              "a.exit"}));
}

TEST_F(EventsTest, EnterAndExitFollowTheChainWhilePressed) {
  SceneObject* panel = Box("panel", nullptr, {0, 0}, {1000, 400});
  panel->Add<Pressable>();
  SceneObject* left = Box("left", panel, {-200, 0}, {200, 200});
  left->Add<Pressable>();
  SceneObject* right = Box("right", panel, {200, 0}, {200, 200});
  right->Add<Pressable>();

  Press(Px({-200, 0}));
  Move(Px({0, 0}));    // still over the panel
  Move(Px({200, 0}));  // into the right child
  Release(Px({200, 0}));
  EXPECT_EQ(Calls(), (Strings{"left.enter", "panel.enter", "left.press", "left.exit", "right.enter", "left.release",
                              "right.exit", "panel.exit"}));
}

TEST_F(EventsTest, HoverWithoutPressTracksAMouse) {
  events.hoverWithoutPress = true;
  SceneObject* a = Box("a", nullptr, {0, 0}, {200, 200});
  a->Add<Recorder>();
  Move(Px({0, 0}));
  Move(Px({500, 0}));
  EXPECT_EQ(Calls(), (Strings{"a.enter", "a.exit"}));
}

TEST_F(EventsTest, DragOfAnAncestorTakesThePressOverFromAButton) {
  // A button inside a draggable list: once the list starts dragging, the button
  // lets go and does not click.
  SceneObject* list = Box("list", nullptr, {0, 0}, {800, 600});
  list->Add<Recorder>();
  SceneObject* button = Box("button", list, {0, 0}, {200, 100});
  button->Add<Pressable>();
  Press(Px({0, 0}));
  Move(Px({0, 40}));  // 20 pixels: past the threshold, still over the button
  Release(Px({0, 40}));
  EXPECT_EQ(Calls(), (Strings{"button.enter", "list.enter", "button.press", "list.begin", "button.release", "list.drag",
                              "list.end", "button.exit", "list.exit"}));

  // Without the drag the button clicks as usual.
  Calls().clear();
  Press(Px({0, 0}));
  Move(Px({0, 10}));  // 5 pixels
  Release(Px({0, 10}));
  EXPECT_EQ(Calls(), (Strings{"button.enter", "list.enter", "button.press", "button.release", "button.click",
                              "button.exit", "list.exit"}));
}

TEST_F(EventsTest, PassThroughFilterLetsTouchesInsideTheHoleReachBelow) {
  SceneObject* target = Box("target", nullptr, {0, 0}, {200, 200});
  target->Add<Recorder>();
  SceneObject* overlay = Box("overlay", nullptr, {0, 0}, {2560, 1440});
  overlay->Add<Recorder>();
  auto* hole = overlay->Add<HoleFilter>();
  hole->holeCenterPx = Px({0, 0});
  hole->holeRadiusPx = 40;

  Press(Px({0, 0}));
  Release(Px({0, 0}));
  Press(Px({400, 0}));
  Release(Px({400, 0}));
  EXPECT_EQ(Calls(), (Strings{"target.enter", "target.press", "target.release", "target.click", "target.exit",
                              "overlay.enter", "overlay.press", "overlay.release", "overlay.click", "overlay.exit"}));
  // A disabled filter no longer lets anything through.
  Calls().clear();
  hole->SetEnabled(false);
  Press(Px({0, 0}));
  EXPECT_EQ(Calls(), (Strings{"overlay.enter", "overlay.press"}));
}

TEST_F(EventsTest, HitTestListsObjectsTopMostFirstAndHonoursClipsAndSorting) {
  SceneObject* back = Box("back", nullptr, {0, 0}, {1000, 1000});
  SceneObject* clip = Box("clip", nullptr, {0, 0}, {200, 200});
  clip->Add<ClipMask>();
  Box("inside", clip, {0, 0}, {100, 100});
  Box("outside", clip, {300, 0}, {100, 100});  // drawn outside the mask: not touchable
  // A nested canvas that sorts above a later root canvas.
  SceneObject* nested = Box("nested", back, {0, 0}, {50, 50});
  Canvas* nc = nested->Add<Canvas>();
  nc->overrideSorting = true;
  nc->sortingOrder = 5;
  SceneObject* otherRoot = SceneObject::Create("OtherCanvas");
  otherRoot->Add<Canvas>()->sortingOrder = 1;
  otherRoot->Add<CanvasScaler>();
  SceneObject* front = Box("front", otherRoot, {0, 0}, {80, 80});
  Frame();

  auto names = [](const std::vector<UiHit>& hits) {
    Strings s;
    for (const UiHit& h : hits) s.push_back(h.object->name());
    return s;
  };
  EXPECT_EQ(names(HitTestUi(Px({0, 0}))), (Strings{"nested", "front", "inside", "clip", "back"}));
  EXPECT_EQ(names(HitTestUi(Px({300, 0}))), (Strings{"back"}));
  EXPECT_EQ(names(HitTestUi(Px({0, 0}), clip)), (Strings{"inside", "clip"}));
  nc->sortingOrder = 0;  // now below the other root canvas (order 1), still above its own parent
  EXPECT_EQ(names(HitTestUi(Px({0, 0}))), (Strings{"front", "nested", "inside", "clip", "back"}));
  front->SetActive(false);
  nested->SetSiblingIndex(0);
  EXPECT_EQ(names(HitTestUi(Px({0, 0}))), (Strings{"nested", "inside", "clip", "back"}));
}

TEST_F(EventsTest, DestroyedTargetsStopReceivingQuietly) {
  SceneObject* a = Box("a", nullptr, {0, 0}, {200, 200});
  a->Add<Recorder>();
  Press(Px({0, 0}));
  a->Destroy();
  Move(Px({0, 50}));
  Release(Px({0, 50}));
  EXPECT_EQ(Calls(), (Strings{"a.enter", "a.press"}));
  EXPECT_FALSE(events.pressed());
}

}  // namespace
