// The demo page builds, finds its SVG art, and reacts to touches.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/ui/demo_ui.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_event_system.h"

using namespace engine;

TEST(UiDemoTest, BuildsAndCountsTaps) {
  // The data path is shared by the whole process, so it is saved here and put back at the end for
  // tests that run later.
  std::string oldData = Application::dataPath();
  Application::SetDataPath(DENTIST_SOURCE_DIR "/assets");
  Runtime rt;
  rt.SetScreenSize(1280, 720);
  TouchEventSystem events(rt);
  SceneObject* page = BuildUiDemo(rt);
  rt.Step(1.f / 60.f);
  ASSERT_NE(page, nullptr);
  Image* tooth = page->FindDeep("Tooth")->Get<Image>();
  ASSERT_NE(tooth->sprite, nullptr);
  // A sprite alone would not show that the picture was loaded; it must also have a texture.
  EXPECT_TRUE(tooth->sprite->texture != nullptr);
  SceneObject* button = page->FindDeep("Button");
  Text* counter = page->FindDeep("Counter")->FindInChildren<Text>();
  glm::vec2 at(button->rect().position());  // screen-space: world points are pixels
  // Press and release each get their own step, so the event system sees the pointer down in one
  // frame and up in the next, which makes one tap.
  rt.pointer().Press(at);
  rt.Step(1.f / 60.f);
  rt.pointer().Release(at);
  rt.Step(1.f / 60.f);
  EXPECT_EQ(counter->text, "1번 눌렀어요 · 1 taps");
  Application::SetDataPath(oldData);
}
