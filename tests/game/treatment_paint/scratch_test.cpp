// The erase mask driven through the pen tool by scripted touches: completion
// measured five times a second from the running count, presses outside the
// mask, the discs a stroke fills in, the uploaded rectangle and the erased
// pixels on screen.
#include "game/treatment/scratch.h"

#include <set>

#include "engine/device/vibration.h"
#include "game/treatment/draw_pen_ctrl.h"
#include "paint_fixture.h"

namespace painttest {
namespace {

constexpr Rgba8 kDirt{150, 110, 40, 255};

class ScratchTest : public PaintFixture {
 protected:
  // A w x h mask whose first `opaque` pixels (bottom row first, left to
  // right) are dirt and the rest transparent, under a full-screen pen tool
  // whose tip erases it.
  void BuildMask(int w, int h, int opaque, int brushSize) {
    PixelBuffer px(w, h);
    for (int n = 0; n < opaque; ++n) px.at(n % w, n / w) = kDirt;
    mask = Box("Mask", nullptr, {0, 0}, {float(w), float(h)});
    raw = mask->Add<RawImage>();
    raw->texture = Texture::FromPixels(std::move(px));
    raw->takesTouches = false;
    raw->SetNativeSize();
    SceneObject* pen = Box("Pen", nullptr, {0, 0}, {4000, 4000});
    pen->Add<Image>()->SetColor({1, 1, 1, 0});
    penCtrl = pen->Add<game::DrawPenCtrl>();
    penCtrl->isCheckDir = true;
    tip = SceneObject::Create("Tip", pen)->Add<game::Scratch>();
    tip->uiTex = Ref<RawImage>(raw);
    tip->brushSize = brushSize;
    penCtrl->current = Ref<game::Scratch>(tip);
    Listen({"PointDownShaver", "Shaving", "PointUpShaver", "HideEagleStep2Guide", "DrawEnd"});
    Frame();
    ASSERT_TRUE(tip->MyTex);
  }
  // Whether the mask pixel at `local` (pixels from its centre) is erased.
  bool Erased(int x, int y) const { return tip->MyTex->GetPixel(x + tip->mWidth / 2, y + tip->mHeight / 2).a == 0; }
  // Local columns of row `y` that are erased.
  std::set<int> ErasedColumns(int y) const {
    std::set<int> out;
    for (int x = -tip->mWidth / 2; x < tip->mWidth / 2; ++x)
      if (Erased(x, y)) out.insert(x);
    return out;
  }

  SceneObject* mask = nullptr;
  RawImage* raw = nullptr;
  game::DrawPenCtrl* penCtrl = nullptr;
  game::Scratch* tip = nullptr;
};

struct CompletionCase {
  int opaque;      // dirt pixels of the 200 x 100 mask (20,000 in all)
  bool done;       // whether erasing all of it reaches 35 %
  double percent;  // the measured completion
};

class ScratchCompletion : public ScratchTest, public ::testing::WithParamInterface<CompletionCase> {};

// Every pixel of the picture counts, transparent ones too: 7,000 of 20,000
// is 35 %. The count is sampled at the press and then every 0.2 s (12
// frames), so the mask finishes at the first sample after the last pixel,
// not at the pixel itself.
TEST_P(ScratchCompletion, FinishesAtTheSampleAfterTheThreshold) {
  const CompletionCase c = GetParam();
  BuildMask(200, 100, c.opaque, 30);
  Press({-90, -32});
  const uint64_t pressFrame = rt.time().frameCount;
  for (float x : {-60.f, -30.f, 0.f, 30.f, 60.f, 90.f}) Move({x, -32});
  ASSERT_EQ(tip->colorA, float(c.opaque)) << "the stroke leaves dirt behind";
  ASSERT_TRUE(tip->isStartEraser);

  uint64_t doneFrame = 0;
  for (int i = 0; i < 40 && !doneFrame; ++i) {
    EXPECT_FALSE(tip->isEndEraser);
    Frame();
    if (Heard("DrawEnd")) doneFrame = rt.time().frameCount;
  }
  if (c.done) {
    EXPECT_EQ(doneFrame, pressFrame + 12);
    EXPECT_TRUE(tip->isEndEraser);
    EXPECT_FALSE(mask->activeSelf()) << "the rest of the dirt vanishes";
  } else {
    EXPECT_EQ(doneFrame, 0u);
    EXPECT_TRUE(mask->activeSelf());
  }
  EXPECT_DOUBLE_EQ(tip->fate, c.percent);
  EXPECT_EQ(Heard("DrawEnd"), c.done ? 1 : 0);
  EXPECT_EQ(Heard("PointDownShaver"), 1);
  EXPECT_GE(Heard("Shaving"), 6);
}

INSTANTIATE_TEST_SUITE_P(Masks, ScratchCompletion,
                         ::testing::Values(CompletionCase{7000, true, 35.0}, CompletionCase{6998, false, 34.99}));

// A tip hidden between two samples (the pen switched to another tip) keeps
// its count and finishes as soon as it is shown again.
TEST_F(ScratchTest, AHiddenTipMeasuresAgainWhenShown) {
  BuildMask(200, 100, 20000, 30);
  Press({-60, 0});
  ASSERT_LT(tip->colorA, 7000.f);
  Move({0, 0});
  Move({60, 0});
  Release({60, 0});
  ASSERT_GE(tip->colorA, 7000.f);
  ASSERT_FALSE(tip->isEndEraser) << "crossed between two samples";
  tip->object()->SetActive(false);
  Frames(30);
  EXPECT_FALSE(tip->isEndEraser);
  EXPECT_EQ(Heard("DrawEnd"), 0);
  tip->object()->SetActive(true);
  EXPECT_TRUE(tip->isEndEraser);
  EXPECT_EQ(Heard("DrawEnd"), 1);
}

TEST_F(ScratchTest, ADoneMaskOnlyAnnouncesPressesAndMoves) {
  BuildMask(200, 100, 20000, 150);
  Press({0, 0});  // one disc covers the whole mask: done at the press's own sample
  ASSERT_EQ(Heard("DrawEnd"), 1);
  Release({0, 0});
  listener->heard.clear();
  float erased = tip->colorA;

  Press({10, 0});
  Move({40, 0});
  Release({40, 0});
  EXPECT_EQ(Heard("PointDownShaver"), 1);
  EXPECT_EQ(Heard("Shaving"), 1);
  EXPECT_EQ(Heard("PointUpShaver"), 0);
  EXPECT_EQ(Heard("HideEagleStep2Guide"), 0);
  EXPECT_EQ(Heard("DrawEnd"), 0);
  EXPECT_EQ(tip->colorA, erased);
}

TEST_F(ScratchTest, PressesOutsideTheMaskEraseNothingAndStartNoMeasuring) {
  BuildMask(200, 100, 20000, 20);
  int starts = 0;
  tip->eraserStartEvent = [&] { ++starts; };
  // The rectangle is open: its edges (x = +-100, y = +-50) are outside.
  for (glm::vec2 p : {glm::vec2(150, 0), glm::vec2(100, 0), glm::vec2(-100, 10), glm::vec2(0, 50)}) {
    SCOPED_TRACE(testing::Message() << "press at " << p.x << ", " << p.y);
    Press(p);
    Release(p);
  }
  Frames(30);
  EXPECT_EQ(tip->colorA, 0.f);
  EXPECT_FALSE(tip->isStartEraser);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(tip->fate, 0.0);
  EXPECT_EQ(Heard("PointDownShaver"), 4);
  EXPECT_EQ(Heard("PointUpShaver"), 4);

  Press({99, 0});  // just inside: erases and starts once
  EXPECT_TRUE(tip->isStartEraser);
  EXPECT_GT(tip->colorA, 0.f);
  EXPECT_EQ(starts, 1);
}

// With a one-pixel brush every disc shows as its own pixels: a disc at an
// integer point clears two pixels of its row and one below, a disc between
// pixels clears the one under it.
TEST_F(ScratchTest, ATenPixelMoveFillsInNoPoints) {
  BuildMask(400, 100, 40000, 1);
  Press({0, 0});
  Move({12, 0});  // past the drag threshold: joins the press point
  Move({22, 0});  // 10 pixels: one segment, nothing in between
  EXPECT_EQ(ErasedColumns(0), (std::set<int>{-1, 0, 11, 12, 21, 22}));
  EXPECT_EQ(ErasedColumns(-1), (std::set<int>{0, 12, 22}));
  EXPECT_EQ(tip->colorA, 9.f);
}

TEST_F(ScratchTest, AHundredThirtyPixelMoveFillsInNineInnerPoints) {
  BuildMask(400, 100, 40000, 1);
  Press({0, 0});
  Move({130, 0});
  // Ten segments along 130 * (k / 10)^2 (the control point is the press
  // point): 1.3, 5.2, 11.7, 20.8, 32.5, 46.8, 63.7, 83.2, 105.3.
  EXPECT_EQ(ErasedColumns(0), (std::set<int>{-1, 0, 1, 5, 11, 20, 32, 46, 63, 83, 105, 129, 130}));
  EXPECT_EQ(ErasedColumns(-1), (std::set<int>{0, 130}));
  EXPECT_EQ(tip->colorA, 15.f);
  EXPECT_EQ(Heard("HideEagleStep2Guide"), 1);
}

TEST_F(ScratchTest, ANewStrokeDoesNotJoinThePreviousOne) {
  BuildMask(400, 100, 40000, 1);
  Press({-150, 0});
  Move({-130, 0});
  Release({-130, 0});
  Press({100, 20});
  Move({120, 20});
  // Nothing between the strokes: the second starts at its own press point.
  for (int y = -50; y < 50; ++y)
    for (int x = -120; x < 90; ++x) ASSERT_FALSE(Erased(x, y)) << x << ", " << y;
  EXPECT_TRUE(Erased(100, 20));
  EXPECT_TRUE(Erased(120, 20));
  EXPECT_EQ(tip->colorA, 12.f);  // four discs at whole pixels, three pixels each
}

TEST_F(ScratchTest, EachDiscUploadsOnlyTheRectangleItChanged) {
  BuildMask(200, 100, 20000, 10);
  PixelBuffer before = Draw();
  EXPECT_EQ(before.at(640, 360), kDirt) << "the mask shows at native size";
  tip->MyTex->ResetUploadStats();

  Press({0, 0});
  const UploadStats& up = tip->MyTex->uploadStats();
  EXPECT_EQ(up.uploads, 1);
  EXPECT_EQ(up.lastRect, (PixelRect{90, 40, 20, 20}));
  EXPECT_EQ(up.pixels, 400);

  PixelBuffer after = Draw();
  EXPECT_EQ(after.at(640, 360).a, 255);
  EXPECT_NE(after.at(640, 360), kDirt) << "the erased spot shows what is below";
  EXPECT_EQ(after.at(640 + 30, 360), kDirt);
}

TEST_F(ScratchTest, CurvePointsAndSegments) {
  std::vector<glm::vec2> line = game::Scratch::CurvePoints({0, 0}, {0, 0}, {100, 0}, 4);
  ASSERT_EQ(line.size(), 5u);
  EXPECT_FLOAT_EQ(line[1].x, 6.25f);
  EXPECT_FLOAT_EQ(line[2].x, 25.f);
  EXPECT_FLOAT_EQ(line[4].x, 100.f);
  std::vector<glm::vec2> bent = game::Scratch::CurvePoints({0, 0}, {50, 100}, {100, 0}, 2);
  ASSERT_EQ(bent.size(), 3u);
  EXPECT_EQ(bent[1], glm::vec2(50, 50));
  for (auto [moved, n] :
       std::vector<std::pair<float, int>>{{0.5f, 1}, {10, 1}, {24, 2}, {119, 9}, {130, 10}, {1e6f, 10}})
    EXPECT_EQ(game::Scratch::SegmentsFor(moved, 12), n) << moved;
}

TEST_F(ScratchTest, DragMovesVibrateUnlessSwitchedOff) {
  BuildMask(200, 100, 20000, 5);
  const int64_t before = engine::Vibration::count();
  Press({0, 0});
  Move({20, 0});
  Move({40, 0});
  EXPECT_EQ(engine::Vibration::count(), before + 2);
  EXPECT_EQ(engine::Vibration::calls().back().milliseconds, engine::Vibration::kShortMilliseconds);
  tip->isPlayDragAni = false;
  Move({60, 0});
  EXPECT_EQ(engine::Vibration::count(), before + 2);
}

TEST_F(ScratchTest, AMaskWithoutAPictureCannotStart) {
  SceneObject* o = Box("Empty", nullptr, {0, 0}, {100, 100});
  RawImage* empty = o->Add<RawImage>();
  game::Scratch* s = SceneObject::Create("Tip")->Add<game::Scratch>();
  s->uiTex = Ref<RawImage>(empty);
  Frame();
  EXPECT_TRUE(Log::Contains("the mask image shows no texture"));
  EXPECT_FALSE(s->MyTex);
  s->CheckPoint(Px({0, 0}));
  EXPECT_FALSE(s->isStartEraser);
}

}  // namespace
}  // namespace painttest
