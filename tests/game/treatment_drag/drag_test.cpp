// The drag tools under scripted touches: the hold delay and what ends it, the
// follow rate and the jump, the drag area, the release debounce, the way
// home, the one-to-one DragBase, the event packs and loading tools from content.
#include "game/treatment/drag.h"

#include <cmath>
#include <functional>

#include "engine/audio/sound_clip.h"
#include "engine/prefab/prefab.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/drag_base.h"
#include "game/treatment/limit_ui_drag.h"
#include "tests/game/treatment_drag/fixture.h"

namespace dragtest {
namespace {

using game::Drag;
using game::DragBase;

// Tests with a table of cases call Begin again for each case, so tool positions and message counts
// start afresh.
class DragTest : public TreatmentFixture {
 protected:
  void SetUp() override { Begin(); }
  // A fresh screen whose probe hears the tool's announcements.
  void Begin() {
    Fresh();
    for (const char* name : {"ToolDown", "ToolUp", "TweezerHideGuide"}) probe->Listen(name);
  }

  // A started 100x100 tool centred at `center`, announcing "ToolDown" and "ToolUp".
  Drag* Tool(glm::vec2 center, const std::function<void(Drag&)>& setup = {}) {
    Drag* d = Box("Tool", center, {100, 100})->Add<Drag>();
    d->beginEvt.msg = "ToolDown";
    d->endEvt.msg = "ToolUp";
    // The fields are set before the frame that starts the tool, so its start code already sees
    // them.
    if (setup) setup(*d);
    Frame();
    return d;
  }
};

// The delay has two ways to end, and they need different distances: the event system must first
// report a drag at its own threshold, and the tool then wants more than five pixels. That is why 8
// pixels under a threshold of 10 still waits until frame 23.
TEST_F(DragTest, HoldDelayEndsAfterItsTimeOrAtTheFirstDragBeyondFivePixels) {
  struct Case {
    const char* what;
    float dragThreshold;   // of the event system
    float move;            // pixels right of the press point, in the second frame
    int firstFollowFrame;  // counting the press frame as 1
  } cases[] = {
      {"a move below the drag threshold sends no drag event: full delay", 10, 8, 23},
      {"a drag past the threshold ends the delay at once", 10, 12, 2},
      {"five pixels are not more than five", 1, 5, 23},
      {"six pixels are", 1, 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    events->dragThreshold = c.dragThreshold;
    Drag* tool = Tool({0, 0});
    Press({0, 0});
    Move({c.move, 0});
    // The press was frame 1 and the move frame 2. The loop below stops at the first frame in which
    // the tool has left x = 0, with a cap of 40.
    int frame = 2;
    while (XY(tool->object()).x == 0 && frame < 40) Frame(), ++frame;
    // Must be checked before the position, which is one follow step only if the loop stopped at
    // the first movement: 12 pixels give 4.
    EXPECT_EQ(frame, c.firstFollowFrame);
    // One follow step closes a third of the gap at 60 frames per second (rate 20).
    EXPECT_NEAR(XY(tool->object()).x, c.move * 20.f / 60.f, 1e-3f);
    EXPECT_NEAR(XY(tool->object()).y, 0, 1e-4f);
  }
}

TEST_F(DragTest, QuickTapAnnouncesBothPacksWithoutMoving) {
  Drag* tool = Tool({0, 0});
  Press({0, 0});
  Move({8, 0});  // below the drag threshold
  // 0.3 s is 18 frames; with the press and the move that makes 20, so the finger lifts before the
  // delay would end at frame 23.
  Wait(0.3f);
  Release({8, 0});
  Wait(0.5f);
  EXPECT_EQ(XY(tool->object()), glm::vec2(0, 0));
  EXPECT_EQ(probe->Count("ToolDown"), 1);
  EXPECT_EQ(probe->Count("ToolUp"), 1);
  // This message goes with following the finger, which a quick tap never reaches.
  EXPECT_EQ(probe->Count("TweezerHideGuide"), 0);
  EXPECT_FALSE(tool->refreshPos);
}

// The gap is measured from the grab point, not from the tool's origin. A gap of 90 moves the tool
// by 90 * 20 / 60 = 30. Beyond 100 the origin itself goes to the finger, so with the grab point at
// 20 and a travel of 150 it lands on 170 and the grab offset is gone.
TEST_F(DragTest, FollowStepsOrJumpsByTheGapBetweenGrabPointAndFinger) {
  struct Case {
    const char* what;
    float move;  // pointer travel right from the grab point, which is 20 right of the tool's origin
    float toolX;
  } cases[] = {
      {"90 units: a third of the gap", 90, 30},
      {"100 units is still a step", 100, 100.f / 3.f},
      {"150 units: the origin jumps to the finger", 150, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Drag* tool = Tool({0, 0});
    Press({20, 0});
    Move({20 + c.move, 0});
    // Read right after the move, while just one follow step has run; another frame would bring a
    // stepping tool closer.
    EXPECT_NEAR(XY(tool->object()).x, c.toolX, 1e-3f);
    EXPECT_GE(probe->Count("TweezerHideGuide"), 1);
  }
}

// The bounds hold the tool's edges, not its centre: with a half width of 50 the centre stops at
// 950 when the right edge reaches 1000. Without an area the centre follows to 1200, which puts
// that edge at 1250.
TEST_F(DragTest, ToolStaysInsideTheDragArea) {
  struct Case {
    const char* what;
    glm::vec2 pointer;
    std::function<float(const Drag&)> edge;
    float expected;
    bool withArea;
  } cases[] = {
      {"right edge", {1200, 0}, [](const Drag& d) { return d.GetMaxX(); }, 1000, true},
      {"left edge", {-1200, 0}, [](const Drag& d) { return d.GetMinX(); }, -1000, true},
      {"top edge", {0, 700}, [](const Drag& d) { return d.GetMaxY(); }, 500, true},
      {"bottom edge", {0, -700}, [](const Drag& d) { return d.GetMinY(); }, -500, true},
      {"no drag area: no bounds", {1200, 0}, [](const Drag& d) { return d.GetMaxX(); }, 1250, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // The tool finds its area by the object's name, so the renaming has to come before the tool
    // starts.
    if (!c.withArea) fullRect->SetName("SomethingElse");
    Drag* tool = Tool({0, 0});
    EXPECT_EQ(bool(tool->dragArea), c.withArea);
    Press({0, 0});
    Move(c.pointer);
    // Leaves time for the follow steps to settle before the edge is measured.
    Wait(0.5f);
    EXPECT_NEAR(c.edge(*tool), c.expected, 1e-3f);
  }
}

// The move is long enough to make the tool jump, so the free coordinate arrives in the same frame
// while the restricted one keeps its starting value.
TEST_F(DragTest, RestrictedToolsKeepOneCoordinate) {
  struct Case {
    bool restrictX, restrictY;
    glm::vec2 expected;
  } cases[] = {{true, false, {0, 200}}, {false, true, {300, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restrictX ? "restrict_x" : "restrict_y");
    Begin();
    Drag* tool = Tool({0, 0}, [&](Drag& d) {
      d.restrict_x = c.restrictX;
      d.restrict_y = c.restrictY;
    });
    Press({0, 0});
    Move({300, 200});
    EXPECT_NEAR(XY(tool->object()).x, c.expected.x, 1e-3f);
    EXPECT_NEAR(XY(tool->object()).y, c.expected.y, 1e-3f);
  }
}

// At 60 frames per second a tenth of a second is 6 frames: a second release after 3 frames is
// dropped, one after 7 is announced.
TEST_F(DragTest, SecondReleaseWithinATenthOfASecondIsIgnored) {
  struct Case {
    int framesBetweenReleases;
    int announced;
  } cases[] = {{3, 1}, {7, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesBetweenReleases);
    Begin();
    Drag* tool = Tool({0, 0}, [](Drag& d) { d.resetPos = true; });
    Press({0, 0});
    Move({300, 0});
    ASSERT_NEAR(XY(tool->object()).x, 300, 1e-3f);
    Release({300, 0});
    EXPECT_EQ(probe->Count("ToolUp"), 1);
    // The tool is already on its way home, so the press goes to where it is now and not to where
    // it was let go.
    Press(XY(tool->object()));
    // The press and the second release take one frame each, hence the 2 subtracted.
    Frames(c.framesBetweenReleases - 2);
    Release(XY(tool->object()));
    EXPECT_EQ(probe->Count("ToolUp"), c.announced);
    // The debounce covers releases only; the second press is announced in both cases.
    EXPECT_EQ(probe->Count("ToolDown"), 2);
    // The first release sent the tool home.
    Wait(0.6f);
    EXPECT_NEAR(glm::length(XY(tool->object())), 0, 1e-3f);
  }
}

// 500 units in 0.6 s is 0.0012 s per unit. At that rate 100 units would take 0.12 s and 2000 units
// 2.4 s, but the results are 0.2 s and 1.2 s, so the time is bounded at both ends.
TEST_F(DragTest, ResetPosTakesTimeInProportionToTheDistance) {
  struct Case {
    float distance;
    float seconds;
  } cases[] = {{0, 0.2f}, {100, 0.2f}, {500, 0.6f}, {2000, 1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Begin();
    Drag* tool = Tool({0, 0});
    // The factors 0.6 and 0.8 form a right triangle with hypotenuse 1, so the offset is exactly as
    // long as the distance: 500 becomes (300, 400).
    tool->rect().SetLocalPosition({c.distance * 0.6f, c.distance * 0.8f, 0});
    Tween* t = tool->ResetPos();
    // A tool that is already home still gets a tween, with the shortest duration.
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->duration(), c.seconds, 1e-4f);
    // Looks two frames before the end and then one frame after it: for 0.2 s, at frames 10 and 13.
    // The tool must neither arrive early nor stop short.
    Frames(int(std::round(c.seconds * 60)) - 2);
    if (c.distance > 0) {
      EXPECT_GT(glm::length(glm::vec2(tool->rect().localPosition())), 0.f);
    }
    Frames(3);
    EXPECT_NEAR(glm::length(glm::vec2(tool->rect().localPosition())), 0, 1e-3f);
  }
}

TEST_F(DragTest, HeldToolTiltsGrowsAndHidesItsHint) {
  SceneObject* hand = Rect("Hand", {0, 0}, {10, 10});
  // The hand stays inactive until its hint component knows which image to control.
  hand->SetActive(false);
  auto* handImage = hand->Add<SkeletonImage>();
  auto* tip = hand->Add<game::HandTip>();
  tip->skeletonGraphic = handImage;
  hand->SetActive(true);
  ASSERT_FALSE(handImage->enabled());
  // The hint has to be visible first, or the check after the press would prove nothing.
  tip->ShowHandTipClick({0, 0, 0}, 0.f, true);
  Frame();
  ASSERT_TRUE(handImage->enabled());

  Drag* tool = Tool({0, 0}, [&](Drag& d) {
    d.isHoldRotation = true;
    d.rotationAngle = 30;
    d.isScale = true;
    d.tip = tip;
  });
  Press({0, 0});
  EXPECT_EQ(tip->tipType, game::HandTipType::None);
  EXPECT_FALSE(handImage->enabled());
  Wait(1.05f);
  EXPECT_NEAR(tool->rect().localEulerAngles().z, 30, 1e-2f);
  EXPECT_NEAR(tool->rect().localScale().x, 1.05f, 1e-4f);
  Release({0, 0});
  Wait(0.55f);
  // An angle just below zero may be reported as nearly 360; the remainder brings both close to 0.
  EXPECT_NEAR(std::remainder(tool->rect().localEulerAngles().z, 360.f), 0, 1e-2f);
  EXPECT_NEAR(tool->rect().localScale().x, 1.f, 1e-4f);
  // Not shown again after the touch: the hint was hidden for good.
  Wait(1.f);
  EXPECT_FALSE(handImage->enabled());
}

TEST_F(DragTest, GoStartPosAndTransRecorderReturnHome) {
  SceneObject* holder = Rect("Holder", {-300, 0}, {10, 10});
  Drag* tool = Tool({100, 50});
  SceneObject* o = tool->object();
  o->SetParent(holder, true);
  o->rect().SetPosition({400, -200, 0});
  o->rect().SetLocalScale({2, 2, 1});
  tool->GoStartPos();
  Wait(0.55f);
  // Compared in local coordinates, as startPos is; the test does not expect GoStartPos to give the
  // tool its old parent back.
  EXPECT_NEAR(tool->rect().localPosition().x, tool->startPos.x, 1e-3f);

  o->rect().SetPosition({400, -200, 0});
  o->rect().SetLocalEulerAngles({0, 0, 45});
  // Parent and rotation are checked before a frame has passed, so they must be restored at once.
  // The position travels and gets 0.55 s.
  tool->ResetPosAndArea();
  EXPECT_EQ(o->parent(), canvasObject);
  EXPECT_NEAR(tool->rect().eulerAngles().z, 0, 1e-3f);
  Wait(0.55f);
  EXPECT_NEAR(XY(o).x, 100, 1e-3f);
  EXPECT_NEAR(XY(o).y, 50, 1e-3f);
  EXPECT_NEAR(o->rect().localScale().x, 1, 1e-4f);

  o->SetParent(holder, true);
  o->rect().SetPosition({-50, -50, 0});
  // No wait follows: parent and position must be right as soon as the call returns.
  tool->transRecorder->ResetImmediately();
  EXPECT_EQ(o->parent(), canvasObject);
  EXPECT_NEAR(XY(o).x, 100, 1e-3f);
  EXPECT_NEAR(XY(o).y, 50, 1e-3f);
}

// --- DragBase ---------------------------------------------------------------------

class DragBaseTest : public TreatmentFixture {
 protected:
  DragBase* Card() {
    DragBase* b = Box("Card", {0, 0}, {100, 100})->Add<DragBase>();
    b->beginEvt.msg = "CardBegin";
    b->endEvt.msg = "CardEnd";
    probe->Listen("CardBegin");
    probe->Listen("CardEnd");
    Frame();
    return b;
  }
};

// The card keeps its distance to the grab point, which is where the drag began and not where the
// finger went down. Its pointer ranges are worked out at that moment, from the area, the grab
// point and the card's size.
TEST_F(DragBaseTest, FollowsOneToOneInsideItsPointerRanges) {
  DragBase* card = Card();
  SceneObject* o = card->object();
  Press({0, 0});
  EXPECT_EQ(probe->Count("CardBegin"), 0);
  Move({12, 0});  // the drag begins here: grab point (12, 0)
  EXPECT_EQ(probe->Count("CardBegin"), 1);
  EXPECT_TRUE(Log::Contains("Begin Drag"));
  // The pointer may go as far right as keeps the card inside: 1000 + 12 - 50 = 962. On the left
  // the limit is -1000 + 12 + 50 = -938.
  EXPECT_NEAR(card->right_r, 1000 + 12 - 50, 1e-3f);
  EXPECT_NEAR(card->left_r, -1000 + 12 + 50, 1e-3f);
  EXPECT_EQ(XY(o), glm::vec2(0, 0));

  // The steps belong to one drag and build on each other. A pointer at 900 puts the card at 900 -
  // 12 = 888. At 1000 it is past 962, so x is not clamped to the edge but stays as it was, while y
  // is judged separately.
  struct Step {
    const char* what;
    glm::vec2 pointer;
    glm::vec2 card;
  } steps[] = {
      {"inside the range: one to one", {900, 0}, {888, 0}},
      {"pointer beyond the x range: x stays, y follows", {1000, 3}, {888, 3}},
      {"pointer too far above the grab point: y stays", {1000, 20}, {888, 3}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Move(s.pointer);
    EXPECT_NEAR(XY(o).x, s.card.x, 1e-3f);
    EXPECT_NEAR(XY(o).y, s.card.y, 1e-3f);
  }
  Release({1000, 20});
  EXPECT_EQ(probe->Count("CardEnd"), 1);
  EXPECT_TRUE(Log::Contains("End Drag"));
  EXPECT_FALSE(card->isDragging);
  // After the release a moving pointer must no longer carry the card.
  Move({0, 0});
  EXPECT_NEAR(XY(o).x, 888, 1e-3f);
}

TEST_F(DragBaseTest, WithoutADragAreaNothingBoundsIt) {
  fullRect->SetName("SomethingElse");
  DragBase* card = Card();
  Press({0, 0});
  Move({12, 0});
  // The grab point is 12, so the card ends at 1212 - 12 = 1200, well past the 950 that the area
  // would allow.
  Move({1212, 2});
  EXPECT_NEAR(XY(card->object()).x, 1200, 1e-3f);
  EXPECT_NEAR(XY(card->object()).y, 2, 1e-3f);
}

TEST_F(DragBaseTest, PressGrowsAndReleaseShrinks) {
  DragBase* card = Card();
  // Set after the card has started and still obeyed, so the flag takes effect at the press.
  card->isScale = true;
  Press({0, 0});
  Wait(0.55f);
  EXPECT_NEAR(card->rect().localScale().x, 1.05f, 1e-4f);
  Release({0, 0});
  Wait(0.55f);
  EXPECT_NEAR(card->rect().localScale().x, 1.f, 1e-4f);
}

// --- LimitUIDrag ------------------------------------------------------------------

TEST_F(TreatmentFixture, LimitUIDragKeepsTheRectangleInItsContainer) {
  SceneObject* box = Rect("Box", {0, 0}, {600, 400});
  auto* drag = Box("Slider", {0, 0}, {100, 100}, box)->Add<game::LimitUIDrag>();
  drag->LimitContainer = box;
  // The canvas is looked up by this name, so it is set before the first frame.
  drag->canvasName = "Canvas";
  Frame();
  EXPECT_EQ(drag->canvas.get(), canvas);
  Press({10, 0});
  Move({30, 0});  // the drag begins here, so the grab offset is -30 (not -10, where it was pressed)
  EXPECT_NEAR(drag->minX, -250, 1e-3f);
  EXPECT_NEAR(drag->maxY, 150, 1e-3f);
  // With the grab offset of -30, a pointer at 110 puts the rectangle at 80.
  Move({110, 40});
  EXPECT_NEAR(XY(drag->object()).x, 80, 1e-3f);
  EXPECT_NEAR(XY(drag->object()).y, 40, 1e-3f);
  Move({900, -900});
  EXPECT_NEAR(XY(drag->object()).x, 250, 1e-3f);
  EXPECT_NEAR(XY(drag->object()).y, -150, 1e-3f);
  // Each axis is limited on its own, and z passes through unchanged.
  EXPECT_EQ(drag->DragRangeLimit({-999, 999, 7}), glm::vec3(-250, 150, 7));
}

// --- Event packs ----------------------------------------------------------------

TEST_F(TreatmentFixture, PackSendsPlaysAndCallsInOrder) {
  probe->Listen("PackMsg");
  SceneObject* cap = SceneObject::Create("Cap");
  std::vector<std::string> order;
  game::EvtPack pack;
  pack.msg = "PackMsg";
  pack.evtList.resize(4);
  // The entries check the order from inside: the first sees the message already counted, and the
  // third sees the cap already switched off by the second.
  pack.evtList[0].call = [&] { order.push_back(probe->Count("PackMsg") == 1 ? "after msg" : "before msg"); };
  pack.evtList[1].target = cap;
  pack.evtList[1].action = "SetActive";
  pack.evtList[1].argument = "false";
  pack.evtList[2].call = [&] { order.push_back(cap->activeSelf() ? "cap on" : "cap off"); };
  pack.evtList[3].action = "NoSuchAction";
  game::RunEvtPack(pack, game::EvtPackSound::Effect);
  // Two results also mean that each call ran once. The unknown action in the last entry is logged
  // and does no more.
  EXPECT_EQ(order, (std::vector<std::string>{"after msg", "cap off"}));
  EXPECT_TRUE(Log::Contains("no action named 'NoSuchAction'"));

  // Cleared so that an empty pack can be shown to log nothing at all.
  Log::Clear();
  game::RunEvtPack(game::EvtPack{}, game::EvtPackSound::Voice);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TreatmentFixture, DragPlaysItsClipAsAnEffectAndDragBaseAsAVoice) {
  // A short stretch of silence is enough, as only the clip's identity is compared.
  auto clip = SoundClip::FromMono("pop", std::vector<float>(441, 0.f));
  game::EvtPack pack;
  pack.audioClip = AssetRef<SoundClip>("pop", clip);
  Drag* drag = Box("Tool", {0, 0}, {10, 10})->Add<Drag>();
  DragBase* base = Box("Card", {0, 0}, {10, 10})->Add<DragBase>();
  Frame();
  game::AudioManager* audio = game::AudioManager::Instance();

  drag->RunEvt(pack);
  ASSERT_EQ(audio->effectSources.size(), 1u);
  EXPECT_EQ(audio->effectSources[0]->clip(), clip);
  // No voice source exists yet, so the one found after the next call must come from DragBase.
  EXPECT_FALSE(audio->voiceSource);

  base->RunEvt(pack);
  ASSERT_TRUE(audio->voiceSource);
  EXPECT_EQ(audio->voiceSource->clip(), clip);
  EXPECT_EQ(audio->effectSources.size(), 1u);
}

TEST_F(TreatmentFixture, ToolsLoadFromContent) {
  const char* doc = R"({"prefab": 1, "root": {
    "name": "Brush", "rect": {"sizeDelta": [100, 100]},
    "components": [{"type": "Drag", "fields": {
      "resetPos": true, "isScale": true, "touchScale": 1.2, "rotationAngle": 15, "tip": "Hand",
      "beginEvt": {"msg": "BrushDown", "evtList": [{"target": "Foam", "action": "SetActive", "argument": "true"}]}}}],
    "children": [
      {"name": "Foam", "active": false},
      {"name": "Hand", "components": [{"type": "HandTip", "fields": {"ease": "InOutSine", "looptype": "Yoyo",
                                                                     "operaionTime": 2.5}}]},
      {"name": "Card", "components": [{"type": "DragBase", "fields": {"yLimit": 9, "canDrag": false}}]}]}})";
  auto parsed = Prefab::Parse(doc, "brush.json");
  ASSERT_TRUE(parsed) << parsed.error().message();
  // The names in the document, such as Hand for the tip and Foam for the event target, have to end
  // up as references to objects of this instance; the checks below follow both.
  SceneObject* root = parsed.value()->Instantiate(canvasObject);
  ASSERT_NE(root, nullptr);
  Frame();
  auto* drag = root->Get<Drag>();
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(drag->resetPos);
  EXPECT_FLOAT_EQ(drag->touchScale, 1.2f);
  EXPECT_EQ(drag->rotationAngle, 15);
  ASSERT_TRUE(drag->tip);
  EXPECT_EQ(drag->tip->object(), root->FindPath("Hand"));
  EXPECT_EQ(drag->tip->ease, Ease::InOutSine);
  EXPECT_EQ(drag->tip->looptype, LoopMode::Yoyo);
  EXPECT_FLOAT_EQ(drag->tip->operaionTime, 2.5f);
  auto* card = root->FindPath("Card")->Get<DragBase>();
  ASSERT_NE(card, nullptr);
  EXPECT_FLOAT_EQ(card->yLimit, 9);
  EXPECT_FALSE(card->canDrag);

  probe->Listen("BrushDown");
  // Runs the loaded pack directly, without a touch. Foam was loaded inactive, so finding it active
  // proves that target, action and argument all came through.
  drag->RunEvt(drag->beginEvt);
  EXPECT_EQ(probe->Count("BrushDown"), 1);
  EXPECT_TRUE(root->FindPath("Foam")->activeSelf());
}

}  // namespace
}  // namespace dragtest
