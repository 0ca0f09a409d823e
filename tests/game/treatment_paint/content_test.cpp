// The kit's components as content names them: a pen tool with its tips, a
// paint surface and a clip read from a prefab document with their editor fields.
#include "engine/prefab/prefab.h"
#include "game/treatment/add_paper_mask.h"
#include "game/treatment/draw_pen_ctrl.h"
#include "game/treatment/paper.h"
#include "game/treatment/pen_anim_ctrl.h"
#include "paint_fixture.h"

namespace painttest {
namespace {

// References are written as paths below the root, without "Kit" itself, and may point to children
// or to objects that come later, as Pen does with its tips and Home. Enum values are given by
// name, and colours either as hex text or as an array of four numbers.
const char* kKit = R"({"prefab": 1, "root": {
  "name": "Kit",
  "children": [
    {"name": "Pen", "components": [{"type": "DrawPenCtrl", "fields": {
        "isCheckDir": true, "dragSpeed": 12, "current": "Pen/TipA", "left_topPen": "Pen/TipA",
        "pen2": "Pen/TipB", "pos": "Home"}}],
     "children": [
       {"name": "TipA", "components": [{"type": "Scratch", "fields": {
           "brushSize": 30, "rate": 40, "isPlayDragAni": false, "radius": 8, "distance": 2, "drawPoint": "Pen/TipA"}},
         {"type": "PenAnimCtrl", "fields": {"triggerName": "Tooth3"}}]},
       {"name": "TipB", "components": [{"type": "Scratch", "fields": {"brushSize": 12}}]}]},
    {"name": "Home"},
    {"name": "Gel", "components": [{"type": "Paper", "fields": {
        "status": "ERASING", "penShape": "Fill", "stencilSize": 12, "gap": 4, "num": 30,
        "drawColor": "#33CC88", "colorSeq": ["#FF0000", [0, 0, 1, 1]], "isDraggingBool": true, "drawPoint": "Home"}}]},
    {"name": "ToothImage", "components": [{"type": "AddPaperMask", "fields": {"paper": "Gel"}}]}]}})";

// Adds nothing to the fixture, which supplies the runtime and the canvas that the kit is
// instantiated under.
class ContentTest : public PaintFixture {};

TEST_F(ContentTest, TheKitReadsFromContent) {
  auto prefab = Prefab::Parse(kKit, "kit.json");
  ASSERT_TRUE(prefab.ok()) << prefab.error().message();
  SceneObject* kit = prefab.value()->Instantiate(canvasObject);
  ASSERT_NE(kit, nullptr);

  auto* pen = kit->FindPath("Pen")->Get<game::DrawPenCtrl>();
  auto* tipA = kit->FindPath("Pen/TipA")->Get<game::Scratch>();
  // Stops the test here if a component was not created, since the checks below dereference both
  // pointers.
  ASSERT_TRUE(pen && tipA);
  EXPECT_TRUE(pen->isCheckDir);
  EXPECT_EQ(pen->dragSpeed, 12.f);
  // The path names an object, but the field holds a Scratch, so it resolves to that component on
  // TipA. The pos field below takes the object itself.
  EXPECT_EQ(pen->current.get(), tipA);
  EXPECT_EQ(pen->left_topPen.get(), tipA);
  EXPECT_EQ(pen->pen2.get(), kit->FindPath("Pen/TipB")->Get<game::Scratch>());
  EXPECT_EQ(pen->pos.get(), kit->FindPath("Home"));
  EXPECT_EQ(tipA->brushSize, 30);
  EXPECT_EQ(tipA->rate, 40);
  EXPECT_FALSE(tipA->isPlayDragAni);
  EXPECT_EQ(tipA->radius, 8.f);
  EXPECT_EQ(tipA->distance, 2.f);
  EXPECT_EQ(tipA->drawPoint.get(), kit->FindPath("Pen/TipA"));
  auto* anim = kit->FindPath("Pen/TipA")->Get<game::PenAnimCtrl>();
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->triggerName, "Tooth3");
  // The document sets no parentDrag; it has to be the DrawPenCtrl on Pen, the parent of TipA.
  EXPECT_EQ(anim->parentDrag.get(), pen) << "found on the parents when it wakes";

  auto* gel = kit->FindPath("Gel")->Get<game::Paper>();
  ASSERT_TRUE(gel);
  EXPECT_EQ(gel->status, game::PaintStatus::ERASING);
  EXPECT_EQ(gel->penShape, game::PenShape::Fill);
  EXPECT_EQ(gel->stencilSize, 12);
  EXPECT_EQ(gel->gap, 4.f);
  EXPECT_EQ(gel->num, 30);
  // The green byte of #33CC88 is CC, 204 of 255, which makes 0.8.
  EXPECT_NEAR(gel->drawColor.g, 0.8f, 1e-6);
  // The size is asserted first because the next line reads the second entry. The two entries use
  // the two colour notations, so both are accepted within one list.
  ASSERT_EQ(gel->colorSeq.size(), 2u);
  EXPECT_EQ(gel->colorSeq[1], glm::vec4(0, 0, 1, 1));
  EXPECT_TRUE(gel->isDraggingBool);
  EXPECT_EQ(kit->FindPath("ToothImage")->Get<game::AddPaperMask>()->paper.get(), gel);
}

}  // namespace
}  // namespace painttest
