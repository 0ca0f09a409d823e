// The kit demo page on a camera-space canvas, played with scripted touches:
// the pen scrapes the tartar until the mask is done, and gel painted on the
// right tooth shows only on its opaque shape.
#include "game/treatment/kit_demo.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/camera.h"
#include "game/treatment/paper.h"
#include "game/treatment/scratch.h"
#include "paint_fixture.h"

namespace painttest {
namespace {

class KitDemoTest : public PaintFixture {
 protected:
  void SetUp() override {
    PaintFixture::SetUp();
    canvasObject->SetActive(false);  // the demo brings its own canvas
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->rect().SetLocalPosition({0, 0, -10});
    cam->Add<Camera>();
    demo = game::BuildKitDemo(rt);
    ASSERT_NE(demo, nullptr);
    Frames(3);
  }
  // Screen pixels of a canvas point: 1280 x 720 shows the 2560 x 1440
  // reference at half a pixel per unit.
  static glm::vec2 Screen(glm::vec2 canvas) { return kCentre + canvas * 0.5f; }

  SceneObject* demo = nullptr;
};

TEST_F(KitDemoTest, ScrapingWithThePenFinishesTheMask) {
  auto* tip = demo->FindDeep("Nib")->Get<game::Scratch>();
  ASSERT_TRUE(tip && tip->MyTex);
  Listen({"DrawEnd"});
  // Grab the pen by its middle and sweep its nib (150 units above) over the crown.
  glm::vec2 grab = Screen({-620, -480});
  rt.pointer().Press(grab);
  Frame();
  for (int row = 0; row < 15 && !Heard("DrawEnd"); ++row)
    for (int col = 0; col <= 26 && !Heard("DrawEnd"); ++col) {
      float x = -880 + 20.f * float(row % 2 ? 26 - col : col);
      float y = -450 + 45.f * float(row);  // the nib sweeps 150 higher
      rt.pointer().Move(Screen({x, y}));
      Frames(3);
    }
  rt.pointer().Release(rt.pointer().position());
  Frames(15);
  EXPECT_EQ(Heard("DrawEnd"), 1);
  EXPECT_TRUE(tip->isEndEraser);
  EXPECT_FALSE(demo->FindDeep("Tartar")->activeSelf());
}

TEST_F(KitDemoTest, GelShowsOnlyOnTheToothShape) {
  auto* paper = demo->FindDeep("GelSurface")->Get<game::Paper>();
  ASSERT_TRUE(paper && paper->ready());
  ASSERT_TRUE(paper->object()->activeInHierarchy()) << "the page shows the surface once it is set up";
  EXPECT_EQ(paper->object()->parent()->name(), "DrawMask");

  // Rub across the crown, from one side of the tooth to the other and beyond.
  rt.pointer().Press(Screen({420, 110}));
  Frame();
  for (int i = 1; i <= 60; ++i) {
    rt.pointer().Move(Screen({420.f + 9.f * float(i), 110.f + 20.f * std::sin(float(i) * 0.4f)}));
    Frame();
  }
  rt.pointer().Release(rt.pointer().position());
  Frame();
  EXPECT_GT(paper->stampCount(), 20);

  PixelBuffer px = Draw();
  auto gel = [](Rgba8 c) { return c.g > c.r + 60 && c.g > c.b + 30; };
  Rgba8 crown = px.at(int(Screen({620, 110}).x), int(Screen({620, 110}).y));
  EXPECT_TRUE(gel(crown)) << int(crown.r) << "," << int(crown.g) << "," << int(crown.b);
  // Past the tooth's right edge (x > 620 + 104 * 2.5) the stroke went on over
  // the surface, but nothing shows there.
  glm::vec2 beside = Screen({910, 110});
  EXPECT_FALSE(gel(px.at(int(beside.x), int(beside.y))));
  if (const char* dir = std::getenv("DENTIST_SHOT_DIR")) renderer->SaveScreenshot(std::string(dir) + "/kit_demo.png");
}

}  // namespace
}  // namespace painttest
