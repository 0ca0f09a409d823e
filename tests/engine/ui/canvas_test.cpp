// Canvas scaling and placement: scale factors for a few screens, screen-space
// canvases in pixels, camera-space canvases in the camera's world.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/ui/canvas_system.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ScalerFactorsAndCanvasSizesForScreens) {
  struct Case {
    int w, h;
    float match;
    float factor;
  };
  const Case cases[] = {
      {2560, 1440, 0.f, 1.f},         {2560, 1440, 1.f, 1.f},     {1920, 1080, 0.f, 0.75f},
      {1920, 1080, 0.5f, 0.75f},      {2048, 1536, 0.f, 0.8f},    {2048, 1536, 1.f, 1.0666667f},
      {2048, 1536, 0.5f, 0.9237604f}, {2400, 1080, 0.f, 0.9375f}, {2400, 1080, 1.f, 0.75f},
      {2400, 1080, 0.5f, 0.8385255f}, {1280, 720, 0.25f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
    rt.SetScreenSize(c.w, c.h);
    scaler->matchWidthOrHeight = c.match;
    canvas->Refresh();
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f);
    glm::vec2 size = canvasObject->rect().rect().size;
    EXPECT_NEAR(size.x, c.w / c.factor, 0.01f);
    EXPECT_NEAR(size.y, c.h / c.factor, 0.01f);
    // A screen-space canvas covers the screen exactly: world units are pixels.
    auto corners = canvasObject->rect().WorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, float(c.w), 1e-2f);
    EXPECT_NEAR(corners[2].y, float(c.h), 1e-2f);
  }
  scaler->mode = CanvasScalerMode::ConstantPixelSize;
  scaler->constantScaleFactor = 2;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
  SceneObject* bare = SceneObject::Create("Bare");
  Canvas* plain = bare->Add<Canvas>();
  EXPECT_FLOAT_EQ(plain->scaleFactor(), 1.f) << "no scaler: one canvas unit per pixel";
}

TEST_F(CanvasTest, CanvasUnitsFollowTheScreenInScreenSpace) {
  SceneObject* box = Box("box", nullptr, {400, -200}, {100, 100});
  Frame();
  // 0.5 pixels per canvas unit, centre at (640, 360).
  glm::vec3 p = box->rect().position();
  EXPECT_NEAR(p.x, 640 + 200, 1e-3f);
  EXPECT_NEAR(p.y, 360 - 100, 1e-3f);
  rt.SetScreenSize(2560, 1440);
  Frame();  // the canvas follows a screen change by itself
  p = box->rect().position();
  EXPECT_NEAR(p.x, 1280 + 400, 1e-3f);
  EXPECT_NEAR(p.y, 720 - 200, 1e-3f);
}

TEST_F(CanvasTest, CameraSpaceCanvasLivesInTheCameraWorld) {
  rt.SetScreenSize(1920, 1080);
  SceneObject* camObject = SceneObject::Create("Main Camera");
  camObject->rect().SetLocalPosition({3, -2, -10});
  Camera* cam = camObject->Add<Camera>();  // orthographic size 7.2
  canvas->renderMode = CanvasRenderMode::CameraSpace;
  canvas->planeDistance = 10;
  scaler->matchWidthOrHeight = 1;
  SceneObject* tool = Box("tool", nullptr, {100, 50}, {200, 100});
  tool->Add<Recorder>();
  Frame();

  EXPECT_EQ(canvas->worldCamera(), cam);
  // 100 canvas units = 1 world unit, centred on the camera.
  glm::vec3 p = tool->rect().position();
  EXPECT_NEAR(p.x, 4.f, 1e-4f);
  EXPECT_NEAR(p.y, -1.5f, 1e-4f);
  EXPECT_NEAR(p.z, 0.f, 1e-4f);
  auto corners = tool->rect().WorldCorners();
  EXPECT_NEAR(corners[2].x - corners[0].x, 2.f, 1e-4f);

  // The canvas fills the view whatever the match, so screen and world agree.
  rt.SetScreenSize(2048, 1536);
  scaler->matchWidthOrHeight = 0;
  Frame();
  auto view = canvasObject->rect().WorldCorners();
  glm::vec3 lo = cam->ScreenToWorld({0, 0}), hi = cam->ScreenToWorld({2048, 1536});
  EXPECT_NEAR(view[0].x, lo.x, 1e-4f);
  EXPECT_NEAR(view[0].y, lo.y, 1e-4f);
  EXPECT_NEAR(view[2].x, hi.x, 1e-4f);
  EXPECT_NEAR(view[2].y, hi.y, 1e-4f);

  // Touches find the tool where the camera shows it, with its world point.
  glm::vec2 screen = cam->WorldToScreen(tool->rect().position());
  glm::vec2 local;
  ASSERT_TRUE(ScreenToLocalInRect(tool->rect(), screen + glm::vec2(16, 0), cam, local));
  // 2048 pixels show 19.2 world units; one canvas unit is 0.0075 of them: 16 pixels are 20 units.
  EXPECT_NEAR(local.x, 20, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  auto hits = HitTestUi(screen);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].object, tool);
  EXPECT_EQ(hits[0].camera, cam);
  Press(screen + glm::vec2(12, 0));
  auto* r = tool->Get<Recorder>();
  glm::vec3 expected = cam->ScreenToWorld(screen + glm::vec2(12, 0));
  EXPECT_NEAR(r->last.worldPosition.x, expected.x, 1e-4f);
  EXPECT_NEAR(r->last.worldPosition.y, expected.y, 1e-4f);
  EXPECT_EQ(r->last.camera, cam);
}

TEST_F(CanvasTest, CameraSpaceWithoutCameraFallsBackToScreenSpace) {
  canvas->renderMode = CanvasRenderMode::CameraSpace;
  EXPECT_EQ(canvas->effectiveRenderMode(), CanvasRenderMode::ScreenSpace);
  SceneObject* box = Box("box", nullptr, {0, 0}, {100, 100});
  Frame();
  EXPECT_NEAR(box->rect().position().x, 640, 1e-3f);
}

TEST_F(CanvasTest, NestedCanvasesShareTheRootAndSortOnlyWhenOverriding) {
  SceneObject* inner = Box("inner", nullptr, {0, 0}, {100, 100});
  Canvas* nested = inner->Add<Canvas>();
  EXPECT_FALSE(nested->isRoot());
  EXPECT_EQ(nested->rootCanvas(), canvas);
  EXPECT_EQ(nested->sortingCanvas(), canvas);
  nested->overrideSorting = true;
  EXPECT_EQ(nested->sortingCanvas(), nested);
  EXPECT_FLOAT_EQ(nested->scaleFactor(), canvas->scaleFactor());
  canvas->SetEnabled(false);  // a disabled canvas does not count
  EXPECT_TRUE(nested->isRoot());
}

}  // namespace
