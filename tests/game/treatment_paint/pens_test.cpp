// The pen tool's tip switching (quarter zones by trigger, halves by side),
// sending it home, and the tip animation while the tool is held on its target.
#include <string>

#include "engine/physics/collider.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/treatment/draw_pen_ctrl.h"
#include "game/treatment/pen_anim_ctrl.h"
#include "paint_fixture.h"

namespace painttest {
namespace {

using game::DrawPenCtrl;
using game::Scratch;

// Fixture shared by the zone, side, homing and animation tests. penObj and pen stay null until
// BuildPen runs, so a test has to call it before touching either, or before Frames can move a pen
// at all.
class PenTest : public PaintFixture {
 protected:
  // The pen tool at `at` (pixels from the screen centre) with a trigger
  // collider and six tips, each a child with a Scratch and nothing to erase.
  void BuildPen(glm::vec2 at, bool checkDir) {
    Log::Clear();
    penObj = Box("Pen", nullptr, at, {60, 60});
    penObj->Add<Image>();
    auto* col = penObj->Add<BoxCollider>();
    col->size = {60, 60};
    col->isTrigger = true;
    pen = penObj->Add<DrawPenCtrl>();
    pen->isCheckDir = checkDir;
    auto tip = [&](const char* name, glm::vec3 local) {
      SceneObject* o = SceneObject::Create(name, penObj);
      o->rect().SetLocalPosition(local);
      return Ref<Scratch>(o->Add<Scratch>());
    };
    // Each tip gets its own local position so a test can tell whose place a tip stands in. After a
    // switch from P1 to LT, LT is expected at (12, -7, 0) and no longer at its own (1, 1, 0).
    pen->left_topPen = tip("LT", {1, 1, 0});
    pen->left_bottomPen = tip("LB", {2, 2, 0});
    pen->right_topPen = tip("RT", {3, 3, 0});
    pen->right_bottomPen = tip("RB", {4, 4, 0});
    pen->pen1 = tip("P1", {12, -7, 0});
    pen->pen2 = tip("P2", {5, 5, 0});
    pen->current = pen->pen1;
  }
  // A zone collider of that name over the pen.
  void Zone(const std::string& name, glm::vec2 at) {
    // The zone is larger than the pen's 60 x 60 trigger, so with both at the same centre they
    // overlap from the first physics step. The object's name is what the pen has to recognise.
    SceneObject* z = Box(name, nullptr, at, {80, 80});
    auto* c = z->Add<BoxCollider>();
    c->size = {80, 80};
    c->isStatic = true;
  }

  SceneObject* penObj = nullptr;
  DrawPenCtrl* pen = nullptr;
};

struct ZoneCase {
  const char* zone;
  glm::vec2 at;     // the tool's local position
  // "P1" means no switch happened, because BuildPen starts every case on pen1.
  const char* tip;  // the tip in use afterwards
};

class PenZones : public PenTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(PenZones, TheZoneAndTheToolsQuarterChooseTheTip) {
  const ZoneCase c = GetParam();
  BuildPen(c.at, true);
  Zone(c.zone, c.at);
  Frames(3);  // a fixed step: the contact begins
  ASSERT_TRUE(pen->current);
  EXPECT_EQ(pen->current->object()->name(), c.tip);
  EXPECT_TRUE(pen->current->object()->activeSelf());
  EXPECT_EQ(pen->current->rect().localPosition(), glm::vec3(12, -7, 0)) << "at the old tip's place";
  // Skipped for P1, where the old tip and the current one are the same object and must stay shown.
  if (std::string(c.tip) != "P1") EXPECT_FALSE(pen->pen1->object()->activeSelf());
  EXPECT_EQ(pen->last.get(), pen->current.get());
}

// Left and right zones fix the tip's side and the sign of y picks top or bottom: "RushTriggerLeft"
// at (100, -80) gives LB. Top and bottom zones fix the height and the sign of x picks the side,
// negative being left: "RushTriggerTop" at (-50, 10) gives LT. A zero on the deciding axis, as in
// (100, 0) or (0, 60), or an unknown name such as "Gum" keeps the tip in use.
INSTANTIATE_TEST_SUITE_P(
    Quarters, PenZones,
    ::testing::Values(ZoneCase{"RushTriggerLeft", {100, 80}, "LT"}, ZoneCase{"RushTriggerLeft", {100, -80}, "LB"},
                      ZoneCase{"RushTriggerRight", {-100, 80}, "RT"}, ZoneCase{"RushTriggerRight", {-100, -80}, "RB"},
                      ZoneCase{"RushTriggerBottom", {-50, -10}, "LB"}, ZoneCase{"RushTriggerBottom", {50, -10}, "RB"},
                      ZoneCase{"RushTriggerTop", {-50, 10}, "LT"}, ZoneCase{"RushTriggerTop", {50, 10}, "RT"},
                      ZoneCase{"RushTriggerLeft", {100, 0}, "P1"}, ZoneCase{"RushTriggerTop", {0, 60}, "P1"},
                      ZoneCase{"Gum", {100, 80}, "P1"}));

TEST_F(PenTest, WithoutZonesTheSideChoosesTheTip) {
  BuildPen({-30, 40}, false);
  // Starts on the tip that is wrong for x = -30, so the check on pen1 proves a switch and not just
  // the state BuildPen left.
  pen->current = pen->pen2;
  Frames(3);
  EXPECT_EQ(pen->current.get(), pen->pen1.get());
  EXPECT_TRUE(pen->pen1->object()->activeSelf());
  EXPECT_FALSE(pen->pen2->object()->activeSelf());
  penObj->rect().SetAnchoredPosition({0, 40});  // the middle counts as the right
  Frames(2);
  EXPECT_EQ(pen->current.get(), pen->pen2.get());
  EXPECT_TRUE(pen->pen2->object()->activeSelf());
  EXPECT_FALSE(pen->pen1->object()->activeSelf());
}

TEST_F(PenTest, RefreshModeSendsTheToolHomeInSideMode) {
  BuildPen({200, 100}, true);
  SceneObject* home = Box("Home", nullptr, {-300, -200}, {10, 10});
  pen->pos = Ref<SceneObject>(home);
  pen->current = pen->right_topPen;
  Frames(2);
  pen->refreshPos = true;
  // The checks up to h.running() come before any further frame, so the routine must do all its
  // work on being started and then wait once; the next frame ends it. Home is at x = -300, where
  // the side rule would give pen1, yet pen2 is expected: the routine picks the tip itself.
  engine::RoutineHandle h = listener->StartRoutine(pen->RefreshMode());
  EXPECT_FALSE(pen->refreshPos);
  EXPECT_FALSE(pen->isCheckDir);
  EXPECT_EQ(penObj->rect().localPosition(), home->rect().localPosition());
  EXPECT_FALSE(pen->right_topPen->object()->activeSelf());
  EXPECT_TRUE(pen->pen2->object()->activeSelf());
  EXPECT_EQ(pen->current.get(), pen->pen2.get());
  EXPECT_FALSE(penObj->activeSelf());
  EXPECT_TRUE(h.running());
  Frame();
  EXPECT_FALSE(h.running());
}

// The pen passes its pointer events on to the tip in use.
TEST_F(PenTest, ThePenDrivesItsCurrentTip) {
  BuildPen({0, 0}, true);
  Listen({"PointDownShaver", "Shaving", "PointUpShaver"});
  Frames(2);
  Press({0, 0});
  Move({30, 0});
  Release({30, 0});
  EXPECT_EQ(Heard("PointDownShaver"), 1);
  EXPECT_EQ(Heard("Shaving"), 1);
  EXPECT_EQ(Heard("PointUpShaver"), 1);
  EXPECT_TRUE(pen->pen1->twoPoints == false);
}

// The smallest figure the animation tests need: no parts, just two named clips for Playing() to
// tell apart.
const char* kTipFigure = R"({
  "bones": [ { "name": "root" } ],
  "parts": [],
  "animations": [ { "name": "idle", "duration": 1 }, { "name": "animation", "duration": 0.5 } ]
})";

class PenAnimTest : public PenTest {
 protected:
  void SetUp() override {
    PenTest::SetUp();
    BuildPen({0, 0}, true);
    engine::SkeletonLoad load = engine::SkeletonData::Parse(kTipFigure, "test/tip.json");
    ASSERT_TRUE(load) << load.error;
    SceneObject* head = SceneObject::Create("Head", pen->pen1->object());
    {
      // The hold lives until this block closes, by which time the skeleton data, starting clip,
      // trigger name and boneAnim are all set.
      Runtime::WakeHold hold(rt);
      graphic = head->Add<SkeletonImage>();
      graphic->SetSkeletonData(load.data);
      graphic->startingAnimation = "idle";
      auto* c = head->Add<CircleCollider>();
      c->radius = 10;
      c->isTrigger = true;
      anim = head->Add<game::PenAnimCtrl>();
      anim->triggerName = "Tooth7";
      anim->boneAnim = Ref<SkeletonImage>(graphic);
    }
    // The name has to equal anim->triggerName, or the contact would not count as the target.
    Zone("Tooth7", {0, 0});
    Frames(2);
    // Nothing here assigns parentDrag, so this checks that the component found the pen above it by
    // itself.
    ASSERT_EQ(anim->parentDrag.get(), pen);
  }
  // Gives an empty string when there is no animation state or no entry on track 0, so a comparison
  // fails cleanly instead of dereferencing null.
  std::string Playing() const {
    const TrackEntry* e = graphic->state() ? graphic->state()->GetCurrent(0) : nullptr;
    return e ? e->animationName() : "";
  }
  SkeletonImage* graphic = nullptr;
  game::PenAnimCtrl* anim = nullptr;
};

TEST_F(PenAnimTest, HeldOnTheTargetTheTipWorksWithoutRestarting) {
  EXPECT_EQ(Playing(), "idle");
  Press({0, 0});
  ASSERT_TRUE(pen->refreshPos);
  Frames(3);
  EXPECT_EQ(Playing(), "animation");
  // The entry's address is kept because the name alone would not show a restart: a replayed clip
  // is still called "animation".
  const TrackEntry* entry = graphic->state()->GetCurrent(0);
  Frames(6);  // several contact steps later, still the same entry
  EXPECT_EQ(graphic->state()->GetCurrent(0), entry);

  // The pen stays over the target, so the return to idle comes from letting go, not from losing
  // contact.
  Release({0, 0});
  Frames(3);
  EXPECT_EQ(Playing(), "idle");
  const TrackEntry* idle = graphic->state()->GetCurrent(0);
  Frames(6);
  EXPECT_EQ(graphic->state()->GetCurrent(0), idle) << "resting on the target does not restart idle";
}

TEST_F(PenAnimTest, LeavingTheTargetRests) {
  Press({0, 0});
  Frames(3);
  ASSERT_EQ(Playing(), "animation");
  // The target moves away while the pen is still pressed, the reverse of a release on the target.
  // Its box now spans x 460 to 540, well clear of the tip, so contact alone ends the working clip.
  rt.FindObject("Tooth7")->rect().SetAnchoredPosition({500, 0});
  Frames(3);
  EXPECT_EQ(Playing(), "idle");
}

}  // namespace
}  // namespace painttest
