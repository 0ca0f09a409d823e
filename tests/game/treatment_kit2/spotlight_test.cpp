// The spotlight overlays: the hole measured from the target and closing in,
// touches passing through the hole only, and the hole as the renderer draws it.
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/ui/pointer_events.h"
#include "game/treatment/circle_guidance_controller.h"
#include "game/treatment/guidance_event_penetrate.h"
#include "game/treatment/rect_guidance_controller.h"
#include "kit2_fixture.h"

namespace kit2 {
namespace {

class PressCounter : public Named<PressCounter>, public PointerPressHandler {
 public:
  void OnPointerPress(const PointerEvent&) override { ++presses; }
  int presses = 0;
};

// What a spotlight looks like at rest, for either shape.
struct Shape {
  const char* name;
  glm::vec2 targetSize;
  // Makes the controller on the overlay (inside a wake hold, so the target is
  // set before it measures); returns its material.
  std::function<const game::GuidanceMaterial*(SceneObject* overlay, Image* target)> make;
  std::vector<const char*> restValues;  // the material's hole sizes
  std::vector<float> startSize;         // their first values
  glm::vec2 restSize;                   // their values at rest
  std::vector<glm::vec2> clear;         // offsets from the hole's centre left clear
  std::vector<glm::vec2> dark;          // offsets covered by the overlay
};

class SpotlightTest : public KitTest {
 protected:
  SpotlightTest() : KitTest(640, 360) {}
  void SetUp() override {
    KitTest::SetUp();
    renderer = Renderer::CreateOffscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
    Box("background", {0, 0}, {2560, 1440})->Get<Image>()->SetColor({1, 1, 1, 1});
    other = Box("other", {-600, -300}, {200, 200});
    otherPresses = other->Add<PressCounter>();
  }
  // The target at (400, 200) and the overlay over the whole page.
  const game::GuidanceMaterial* Build(const Shape& shape) {
    SceneObject* target = Box("target", center, shape.targetSize);
    target->Get<Image>()->SetColor({1, 0, 0, 1});
    targetPresses = target->Add<PressCounter>();
    Runtime::WakeHold hold(rt);
    overlay = SceneObject::Create("spotlight", page);
    overlay->rect().SetAnchors({0, 0}, {1, 1});
    overlay->rect().SetSizeDelta({0, 0});
    overlay->Add<game::GuidanceEventPenetrate>();
    return shape.make(overlay, target->Get<Image>());
  }
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }
  Rgba8 PixelAt(const PixelBuffer& px, glm::vec2 canvasUnits) const {
    glm::vec2 p = Px(canvasUnits);
    return px.at(int(p.x), int(p.y));
  }

  const glm::vec2 center{400, 200};
  std::unique_ptr<Renderer> renderer;
  SceneObject* other = nullptr;
  SceneObject* overlay = nullptr;
  PressCounter* otherPresses = nullptr;
  PressCounter* targetPresses = nullptr;
};

const Shape kShapes[] = {
    {"circle",
     {200, 200},
     [](SceneObject* o, Image* target) {
       auto* c = o->Add<game::CircleGuidanceController>();
       c->Target = target;
       o->Get<game::GuidanceEventPenetrate>()->SetTargetImage(target);
       c->SetColor({0, 0, 0, 0.8f});
       return &c->_material;
     },
     {"_Slider"},
     {1915.41f},  // the farthest canvas corner from the centre, (-1280, -720)
     {std::sqrt(2.f) * 100, 0},
     {{0, 0}, {120, 0}, {0, -120}},  // inside the circle, outside the square too
     {{0, 160}, {-160, 0}}},
    {"rectangle",
     {300, 100},
     [](SceneObject* o, Image* target) {
       auto* c = o->Add<game::RectGuidanceController>();
       c->Target = target;  // it hands the target to the touch filter itself
       c->SetColor({0, 0, 0, 0.8f});
       return &c->_material;
     },
     {"_SliderX", "_SliderY"},
     // X from the bottom-left and top-right corners, Y from the other two.
     {1915.41f, 1758.69f},
     {150, 50},
     {{0, 0}, {140, 40}, {-140, -40}},
     {{0, 70}, {170, 0}, {0, -70}}},
};

TEST_F(SpotlightTest, HoleStartsBeyondTheCanvasAndClosesOntoTheTarget) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const game::GuidanceMaterial* m = Build(shape);
    EXPECT_EQ(m->GetVector("_Center"), glm::vec4(400, 200, 0, 0));
    // At first the whole canvas lies inside the hole.
    for (size_t i = 0; i < shape.restValues.size(); ++i)
      EXPECT_NEAR(m->GetFloat(shape.restValues[i]), shape.startSize[i], 0.1f) << shape.restValues[i];
    Run(0.5);
    for (size_t i = 0; i < shape.restValues.size(); ++i) {
      const float v = m->GetFloat(shape.restValues[i]);
      EXPECT_LT(v, 0.5f * shape.startSize[i]) << shape.restValues[i] << " closes in about half a second";
      EXPECT_GT(v, shape.restSize[int(i)]) << shape.restValues[i];
    }
    Run(5.5);
    for (size_t i = 0; i < shape.restValues.size(); ++i)
      EXPECT_NEAR(m->GetFloat(shape.restValues[i]), shape.restSize[int(i)], 0.5f) << shape.restValues[i];
    const int writes = m->writeCount();
    Run(1);
    EXPECT_EQ(m->writeCount(), writes) << "a settled hole is not written again";
    overlay->Destroy();
    targetPresses->object()->Destroy();
    Frame();
  }
}

TEST_F(SpotlightTest, TouchesPassThroughTheHoleOnly) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Build(shape);
    Run(3);
    otherPresses->presses = 0;
    Tap(center);
    Tap(center + glm::vec2(80, 40));
    EXPECT_EQ(targetPresses->presses, 2) << "inside the hole the target is touched";
    Tap({-600, -300});
    EXPECT_EQ(otherPresses->presses, 0) << "outside it the overlay swallows the touch";
    overlay->Get<game::GuidanceEventPenetrate>()->SetTargetImage(nullptr);
    Tap(center);
    EXPECT_EQ(targetPresses->presses, 2) << "without a target image the overlay takes every touch";
    overlay->SetActive(false);
    Tap({-600, -300});
    EXPECT_EQ(otherPresses->presses, 1) << "with the overlay gone the button below answers";
    overlay->Destroy();
    targetPresses->object()->Destroy();
    Frame();
  }
}

TEST_F(SpotlightTest, TheRendererDrawsTheHoleClearAndTheRestDark) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Build(shape);
    Run(3);
    renderer->DrawFrame();
    PixelBuffer px = renderer->ReadPixels();
    Rgba8 middle = PixelAt(px, center);
    EXPECT_GT(middle.r, 240);
    EXPECT_LT(middle.g, 15) << "the red target shows undimmed";
    for (glm::vec2 d : shape.clear) EXPECT_GT(PixelAt(px, center + d).r, 240) << d.x << "," << d.y;
    for (glm::vec2 d : shape.dark) EXPECT_LT(PixelAt(px, center + d).r, 70) << d.x << "," << d.y;
    Rgba8 corner = px.at(3, 3);
    EXPECT_NEAR(corner.r, 51, 8) << "the white background under 80% black";
    EXPECT_NEAR(corner.g, 51, 8);
    overlay->Destroy();
    targetPresses->object()->Destroy();
    Frame();
  }
}

}  // namespace
}  // namespace kit2
