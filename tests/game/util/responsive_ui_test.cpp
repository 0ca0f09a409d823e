#include "game/util/responsive_ui.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"

using namespace kytheon::interactive_core::utils;

namespace {

struct ResponsiveUiTest : ::testing::Test {
  engine::Runtime rt;
  engine::SceneObject* parent = nullptr;
  void MakeParent(glm::vec2 size) {
    parent = engine::SceneObject::Create("area");
    parent->rect().SetSizeDelta(size);
  }
};

TEST_F(ResponsiveUiTest, ClamperKeepsTheRectangleBetweenItsRatios) {
  const struct {
    int w, h;
    glm::vec2 expected;  // in a parent sized like the screen
  } cases[] = {
      {2400, 1080, {2400, 1080}},  // 2.22 is within 21:9
      {2960, 1080, {2520, 1080}},  // too wide: 1080 x 21/9, bars left and right
      {1000, 1000, {1000, 750}},   // too narrow: bars top and bottom
      {2048, 1536, {2048, 1536}},  // exactly 4:3
  };
  for (auto c : cases) {
    rt.SetScreenSize(c.w, c.h);
    MakeParent({float(c.w), float(c.h)});
    auto* child = engine::SceneObject::Create("clamped", parent);
    child->Add<AspectRatioClamper>();
    glm::vec2 size = child->rect().rect().size;
    EXPECT_NEAR(size.x, c.expected.x, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(size.y, c.expected.y, 0.01) << c.w << "x" << c.h;
    EXPECT_EQ(child->rect().position(), parent->rect().position()) << "centred";
  }
}

TEST_F(ResponsiveUiTest, MatchSizeFollowsTheHeightOnWideScreens) {
  for (auto [w, h, match] : {std::tuple{2400, 1080, 1.f}, {1920, 1080, 0.5f}, {2048, 1536, 0.5f}}) {
    rt.SetScreenSize(w, h);
    auto* o = engine::SceneObject::Create("canvas");
    auto* scaler = o->Add<engine::CanvasScaler>();
    o->Add<AspectRatioMatchSize>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, match) << w << "x" << h;
  }
}

// A resized window: the next frame lays the components out again.
TEST_F(ResponsiveUiTest, AScreenOfAnotherSizeIsHandledWithinTheNextFrame) {
  rt.SetScreenSize(1920, 1080);
  MakeParent({1920, 1080});
  auto* child = engine::SceneObject::Create("clamped", parent);
  child->Add<AspectRatioClamper>();
  auto* canvas = engine::SceneObject::Create("canvas");
  auto* scaler = canvas->Add<engine::CanvasScaler>();
  canvas->Add<AspectRatioMatchSize>();
  rt.Step(1.f / 60.f);
  ASSERT_EQ(child->rect().rect().size, glm::vec2(1920, 1080));
  ASSERT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);

  rt.SetScreenSize(1000, 1000);
  parent->rect().SetSizeDelta({1000, 1000});
  rt.Step(1.f / 60.f);
  EXPECT_NEAR(child->rect().rect().size.x, 1000, 0.01);
  EXPECT_NEAR(child->rect().rect().size.y, 750, 0.01);
  rt.SetScreenSize(3000, 1000);
  parent->rect().SetSizeDelta({3000, 1000});
  rt.Step(1.f / 60.f);
  EXPECT_NEAR(child->rect().rect().size.x, 1000 * 21.f / 9.f, 0.01);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.f);
  EXPECT_EQ(child->Get<AspectRatioClamper>()->preScreenSize, glm::vec2(3000, 1000));
}

TEST_F(ResponsiveUiTest, CameraSyncShowsTheCanvasAndWidensOutsideTheClamp) {
  auto* canvasObj = engine::SceneObject::Create("canvas");
  canvasObj->Add<engine::CanvasScaler>()->matchWidthOrHeight = 1;  // 1440 canvas units high
  auto* canvas = canvasObj->Add<engine::Canvas>();
  // 1440 units at 100 per world unit: half height 7.2. A 3:1 screen is 9/7 of
  // the widest clamp (21:9), and the view widens by half that excess: 7.2 x
  // 8/7 = 8.2286. A square screen is 3/4 of the narrowest (4:3): 7.2 / (7/8),
  // the same 8.2286.
  for (auto [w, h, clamp, size] :
       {std::tuple{1920, 1080, false, 7.2f}, {3000, 1000, true, 8.22857f}, {1000, 1000, true, 8.22857f}}) {
    rt.SetScreenSize(w, h);
    canvas->Refresh();
    auto* camObj = engine::SceneObject::Create("cam");
    auto* cam = camObj->Add<engine::Camera>();
    cam->orthographicSize = 0;
    auto* sync = camObj->Add<CameraCanvasSync>();
    sync->m_targetCanvas = canvas;
    sync->ClampRatioMode = clamp;
    sync->OnResolutionChanged();
    EXPECT_NEAR(cam->orthographicSize, size, 1e-4) << w << "x" << h;
  }
}

}  // namespace
