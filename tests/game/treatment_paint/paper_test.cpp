// The paint surface driven by scripted touches: stamp scales by finger speed,
// the cubic curve's stamps, collider checks, erasing on the readable copy in
// spots, the uploaded rectangle, the status switches, what shows on screen,
// and the tooth-shaped clip.
#include "game/treatment/paper.h"

#include <functional>

#include "engine/physics/collider.h"
#include "game/treatment/add_paper_mask.h"
#include "paint_fixture.h"

namespace painttest {
namespace {

using game::PaintStatus;
using game::Paper;

class PaperTest : public PaintFixture {
 protected:
  // A surface named "Tooth" of `size` pixels centred on the screen, with a
  // collider of its own size, painting and accepting input once set up.
  Paper* MakePaper(glm::vec2 size, int stencil = 40, float startScale = 1, float factor = 1,
                   const std::function<void(Paper*)>& alsoBuild = {}) {
    surface = Box("Tooth", nullptr, {0, 0}, size);
    surface->Add<RawImage>();
    surface->Add<BoxCollider>()->size = size;
    Paper* p = surface->Add<Paper>();
    p->status = PaintStatus::PAINTING;
    p->isDraggingBool = true;
    p->stencilSize = stencil;
    p->brushStartScale = startScale;
    p->brushScaleFactor = factor;
    p->drawColor = {1, 0, 0, 1};
    if (alsoBuild) alsoBuild(p);
    Frames(2);  // set-up: pictures, one frame, bus events, then the surface hides
    EXPECT_TRUE(p->ready());
    EXPECT_FALSE(surface->activeSelf());
    surface->SetActive(true);  // the patient's step begins
    Listen({"PaperDraw", "PutMedicien"});
    return p;
  }
  // An opaque picture of the surface's size.
  static std::shared_ptr<Texture> Opaque(int w, int h, Rgba8 c) { return Texture::FromPixels(PixelBuffer(w, h, c)); }
  // Runs of erased pixels (opacity 0) along row y of `px` within [x0, x1).
  static int ErasedRuns(const PixelBuffer& px, int y, int x0, int x1) {
    int runs = 0;
    bool in = false;
    for (int x = x0; x < x1; ++x) {
      bool erased = px.at(x, y).a == 0;
      if (erased && !in) ++runs;
      in = erased;
    }
    return runs;
  }

  SceneObject* surface = nullptr;
};

// k(v) = 0.8 - 0.005 v below 100 pixels a frame, 0.425 - 0.00125 v from 100,
// never below 0.01; times brushStartScale and brushScaleFactor (1.5 x 2 here).
TEST_F(PaperTest, FasterFingersPaintThinner) {
  Paper* p = MakePaper({1200, 600}, 40, 1.5f, 2.f);
  for (auto [moved, k] : std::vector<std::pair<float, float>>{{50, 0.55f}, {200, 0.175f}, {400, 0.01f}}) {
    SCOPED_TRACE(testing::Message() << moved << " pixels per frame");
    Press({-500, 0});
    EXPECT_FLOAT_EQ(p->brushScale, 0.8f * 3);  // a new stroke has not moved
    Move({-500 + moved, 0});
    EXPECT_FLOAT_EQ(p->brushScale, k * 3);
    Release({-500 + moved, 0});
  }
  EXPECT_FLOAT_EQ(Paper::SpeedScale(100), 0.3f);
  EXPECT_FLOAT_EQ(Paper::SpeedScale(99.999f), 0.300005f);
}

TEST_F(PaperTest, AStampIsTheBrushScaledOnTheDevice) {
  Paper* p = MakePaper({1200, 600});
  Press({-400, 0});
  Move({-200, 0});  // 200 pixels: 0.175 of the 32-pixel brush, 5.6 pixels wide
  PixelBuffer paint = p->texRender->ReadPixels();
  int y = 300, wide = 0;
  for (int x = 350; x < 450; ++x) wide += paint.at(x, y).a > 0;
  EXPECT_GE(wide, 4);
  EXPECT_LE(wide, 7);
  EXPECT_EQ(paint.at(400, y), (Rgba8{255, 0, 0, 255})) << "the brush centre takes the paint colour";
  int first = 0;
  for (int x = 150; x < 250; ++x) first += paint.at(x, y).a > 0;
  EXPECT_GE(first, 24) << "the press stamp is 0.8 of the brush";
  EXPECT_LE(first, 27);
}

TEST_F(PaperTest, TheFourthPointOnAddsTwoThirdsOfTheCurve) {
  Paper* p = MakePaper({1200, 600});
  Press({-550, 0});
  Move({-300, 0});
  Move({-50, 0});
  EXPECT_EQ(p->stampCount(), 3) << "the first three points are single stamps";
  Move({200, 0});
  EXPECT_EQ(p->stampCount(), 3 + 34);
  Move({450, 0});
  EXPECT_EQ(p->stampCount(), 3 + 34 + 34);
  EXPECT_EQ(p->b, 3);
  Release({450, 0});
  EXPECT_EQ(p->b, 0);

  // Slowly, the curve's stamps crowd closer than 6 pixels and most are skipped.
  Press({0, 200});
  Move({0, 210});
  Move({0, 220});
  int64_t before = p->stampCount();
  Move({0, 230});
  EXPECT_GE(p->stampCount() - before, 1);
  EXPECT_LT(p->stampCount() - before, 10);
  EXPECT_EQ(Heard("PaperDraw"), 9);
  EXPECT_EQ(Heard("PutMedicien"), 9);
}

TEST_F(PaperTest, PointsOnOtherCollidersPaintNothingAndEndTheStroke) {
  Paper* p = MakePaper({200, 200});
  SceneObject* gum = Box("Gum", nullptr, {300, 0}, {100, 100});
  gum->Add<BoxCollider>()->size = {100, 100};
  Press({300, 0});
  EXPECT_EQ(p->stampCount(), 0);
  EXPECT_FALSE(p->isPressing);
  EXPECT_EQ(Heard("PaperDraw"), 0);
  Release({300, 0});

  Press({0, 0});
  Move({50, 0});
  EXPECT_EQ(p->b, 2);
  int64_t stamps = p->stampCount();
  Move({300, 0});  // onto the gum
  EXPECT_FALSE(p->isPressing);
  EXPECT_EQ(p->b, 0);
  EXPECT_EQ(p->startPosition, glm::vec3(0));
  EXPECT_EQ(p->stampCount(), stamps);
  Move({-50, 0});  // back on the tooth: a new stroke
  EXPECT_TRUE(p->isPressing);
  EXPECT_EQ(p->b, 1);
  EXPECT_EQ(p->startPosition, glm::vec3(-50, 0, 0));
}

struct EraseCase {
  float moved;
  int spots;  // spots of the move (the press adds one at the start)
};

class PaperErase : public PaperTest, public ::testing::WithParamInterface<EraseCase> {};

// A move of at least 10 pixels erases round(moved / 10) spots (halves to
// even, at most 5) spaced along it; a shorter one a single spot at its end.
// With a 4-pixel eraser the spots stand apart along the row. (The stroke
// starts off the centre: a stroke point at exactly (0, 0) reads as "no
// stroke yet".)
TEST_P(PaperErase, SpotsAlongTheMove) {
  const EraseCase c = GetParam();
  Paper* p = MakePaper({400, 200}, 4);
  p->SetTexture2D(Opaque(400, 200, {0, 200, 0, 255}));
  game::Msg::Send("OnEraseBtn");
  ASSERT_EQ(p->status, PaintStatus::ERASING);
  Press({-100, 0});
  Move({-100 + c.moved, 0});
  EXPECT_EQ(ErasedRuns(p->texRender2D->pixels(), 100, 90, 175), 1 + c.spots);
  EXPECT_EQ(p->shownTexture(), p->texRender2D);
  EXPECT_EQ(p->texRender2D->GetPixel(100, 100), (Rgba8{255, 255, 255, 0}));
  EXPECT_EQ(p->texRender->ReadPixels().at(100, 100).a, 255) << "erasing works on the readable copy only";
}

INSTANTIATE_TEST_SUITE_P(Moves, PaperErase,
                         ::testing::Values(EraseCase{47, 5}, EraseCase{25, 2}, EraseCase{9, 1}, EraseCase{60, 5}));

TEST_F(PaperTest, ErasingUploadsOnlyTheChangedRectangle) {
  Paper* p = MakePaper({400, 200}, 4);
  p->SetTexture2D(Opaque(400, 200, {0, 200, 0, 255}));
  p->SetStatus(PaintStatus::ERASING);
  Draw();  // the copy is on screen, so it has a GPU side
  p->texRender2D->ResetUploadStats();
  Press({0, 0});
  const UploadStats& up = p->texRender2D->uploadStats();
  EXPECT_EQ(up.uploads, 1);
  EXPECT_EQ(up.lastRect, (PixelRect{196, 96, 8, 8}));
  EXPECT_EQ(up.pixels, 64);
  PixelBuffer screen = Draw();
  EXPECT_EQ(screen.at(640, 360), (Rgba8{0, 0, 0, 255})) << "the hole shows the background";
  EXPECT_EQ(screen.at(660, 360), (Rgba8{0, 200, 0, 255}));

  // Back to painting, the paint takes the erased picture.
  game::Msg::Send("SetDrawColor", glm::vec4(0, 0, 1, 0.2f));
  EXPECT_EQ(p->status, PaintStatus::PAINTING);
  EXPECT_EQ(p->drawColor, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(p->shownTexture(), p->texRender);
  PixelBuffer paint = p->texRender->ReadPixels();
  EXPECT_EQ(paint.at(200, 100).a, 0);
  EXPECT_EQ(paint.at(220, 100), (Rgba8{0, 200, 0, 255}));
}

TEST_F(PaperTest, APaintedSurfaceShowsOnScreen) {
  MakePaper({200, 200});
  PixelBuffer before = Draw();
  EXPECT_EQ(before.at(640, 360), (Rgba8{0, 0, 0, 255}));
  game::Msg::Send("SetDrawColor", glm::vec4(1, 0, 0, 1));
  Press({0, 0});
  Release({0, 0});
  PixelBuffer after = Draw();
  Rgba8 c = after.at(640, 360);
  EXPECT_GT(c.r, 240);
  EXPECT_LT(c.g, 20);
  EXPECT_EQ(after.at(700, 360), (Rgba8{0, 0, 0, 255})) << "only where the stamp went";
}

TEST_F(PaperTest, ClosePaperStopsPaintingAndSetDrawColorResumesIt) {
  Paper* p = MakePaper({400, 200});
  game::Msg::Send("ClosePaper");
  EXPECT_EQ(p->status, PaintStatus::NONE);
  Press({0, 0});
  Move({50, 0});
  Release({50, 0});
  EXPECT_EQ(p->stampCount(), 0);
  EXPECT_EQ(Heard("PaperDraw"), 0);

  game::Msg::Send("SetDrawColor", glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(p->status, PaintStatus::PAINTING);
  Press({0, 0});
  EXPECT_EQ(p->stampCount(), 1);
  EXPECT_EQ(Heard("PaperDraw"), 1);
}

// Passing through NONE must not lose the picture: erasing after a close still
// erases the paint, and painting after a close keeps what was erased.
TEST_F(PaperTest, StatusSwitchesThroughNoneKeepThePicture) {
  Paper* p = MakePaper({400, 200}, 4);
  Press({0, 0});
  Release({0, 0});
  ASSERT_EQ(p->texRender->ReadPixels().at(200, 100).a, 255);
  game::Msg::Send("ClosePaper");
  game::Msg::Send("OnEraseBtn");
  EXPECT_EQ(p->texRender2D->GetPixel(200, 100).a, 255) << "the paint reached the readable copy";

  Press({0, 0});
  Release({0, 0});
  game::Msg::Send("ClosePaper");
  game::Msg::Send("SetDrawColor", glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(p->texRender->ReadPixels().at(200, 100).a, 0) << "the erased spot reached the paint";
  EXPECT_EQ(p->GetTexture2D()->GetPixel(200, 100).a, 0);
}

TEST_F(PaperTest, ColoursCycleAlongTheStroke) {
  Paper* p = MakePaper({400, 200});
  game::Msg::Send("SetDrawColors", std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 0, 1, 1}});
  Press({0, 0});
  EXPECT_EQ(p->drawColor, glm::vec4(1, 0, 0, 1));  // step 0 of the blend
  Move({20, 0});
  EXPECT_FLOAT_EQ(p->drawColor.r, 0.95f);
  EXPECT_FLOAT_EQ(p->drawColor.b, 0.05f);
  for (int i = 0; i < 19; ++i) Move({20.f + float(i % 2), 0});
  EXPECT_EQ(p->colorIndex, 1);
  EXPECT_EQ(p->drawColor.a, 1.f);
}

// The fill pen's blob grows from the brush's size, but each later stamp lies
// at the same point, closer than the gap: what is painted is the first stamp,
// the 32-pixel brush at scale 1, and no more however long the blob runs.
TEST_F(PaperTest, AFillPenAtAnUnmovedPointPaintsOnlyItsFirstStamp) {
  Paper* p = MakePaper({400, 200});
  game::Msg::Send("SetPenShape", game::PenShape::Fill);
  auto painted = [&] {
    PixelBuffer paint = p->texRender->ReadPixels();
    int n = 0, across = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 400; ++x) n += paint.at(x, y).a > 0;
    for (int x = 0; x < 400; ++x) across += paint.at(x, 100).a > 0;
    return std::pair{n, across};
  };
  Press({0, 0});
  const auto first = painted();
  Release({0, 0});
  Frames(40);
  EXPECT_EQ(p->stampCount(), 1);
  EXPECT_EQ(painted(), first);
  EXPECT_GE(first.second, 30) << "the first stamp is the brush at scale 1";
  EXPECT_LE(first.second, 33);
}

class PaperMaskTest : public PaperTest {
 protected:
  // A 200 x 200 tooth image, opaque on the left half and half transparent on
  // the right, clipping the surface laid over it.
  void BuildTooth() {
    PixelBuffer px(200, 200);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) px.at(x, y) = x < 100 ? Rgba8{255, 255, 255, 255} : Rgba8{255, 255, 255, 128};
    paper = MakePaper({200, 200}, 40, 1, 1, [&](Paper* p) {
      tooth = Box("ToothImage", nullptr, {0, 0}, {200, 200});
      tooth->SetLayer(5);
      tooth->Add<Image>()->sprite = std::make_shared<Sprite>(Texture::FromPixels(std::move(px)));
      clip = tooth->Add<game::AddPaperMask>();
      clip->paper = Ref<Paper>(p);
    });
  }
  SceneObject* tooth = nullptr;
  game::AddPaperMask* clip = nullptr;
  Paper* paper = nullptr;
};

TEST_F(PaperMaskTest, PaintShowsOnlyOnTheOpaqueTooth) {
  BuildTooth();
  ASSERT_TRUE(clip->mask);
  EXPECT_EQ(clip->mask->name(), "DrawMask");
  EXPECT_EQ(clip->mask->parent(), tooth);
  EXPECT_EQ(paper->object()->parent(), clip->mask.get());
  EXPECT_EQ(paper->object()->layer(), 5);
  EXPECT_EQ(clip->mask->layer(), 5);
  EXPECT_EQ(clip->combinePixels.at(10, 10), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(clip->combinePixels.at(150, 10), (Rgba8{0, 0, 0, 0}));

  paper->SetTexture2D(Opaque(200, 200, {0, 255, 0, 255}));
  PixelBuffer screen = Draw();
  EXPECT_EQ(screen.at(640 - 50, 360), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(screen.at(640 + 50, 360).g, screen.at(640 + 50, 360).r) << "no paint on the soft part";

  // The clip taken away: the surface keeps its paint, unclipped.
  clip->SetEnabled(false);
  Frame();
  EXPECT_FALSE(clip->mask);
  EXPECT_EQ(paper->object()->parent(), canvasObject);
  EXPECT_EQ(tooth->childCount(), 0u);
  screen = Draw();
  EXPECT_EQ(screen.at(640 + 50, 360), (Rgba8{0, 255, 0, 255}));

  clip->SetEnabled(true);
  Frame();
  ASSERT_TRUE(clip->mask);
  EXPECT_EQ(paper->object()->parent(), clip->mask.get());
  screen = Draw();
  EXPECT_NE(screen.at(640 + 50, 360), (Rgba8{0, 255, 0, 255}));
}

TEST_F(PaperMaskTest, HidingTheToothKeepsTheClip) {
  BuildTooth();
  SceneObject* drawMask = clip->mask.get();
  tooth->SetActive(false);
  Frame();
  tooth->SetActive(true);
  Frame();
  EXPECT_EQ(clip->mask.get(), drawMask);
  EXPECT_EQ(paper->object()->parent(), drawMask);
}

}  // namespace
}  // namespace painttest
