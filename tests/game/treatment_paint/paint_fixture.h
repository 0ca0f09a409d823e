#pragma once
// A runtime with a screen-space canvas at one pixel per canvas unit (so a UI
// object's local units are screen pixels from its pivot), the touch event
// system, an off-screen renderer, and a recorder of bus events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/finger.h"
#include "tests/support/frames.h"
#include "tests/support/globals.h"

namespace painttest {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;
constexpr int kScreenW = 1280, kScreenH = 720;
const glm::vec2 kCentre{kScreenW / 2, kScreenH / 2};

// Hears the test's bus events and owns its routines.
using Listener = test_support::BusRecorder;

class PaintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetGlobals();
    renderer = Renderer::CreateOffscreen(kScreenW, kScreenH);
    ASSERT_NE(renderer, nullptr);
    rt.SetScreenSize(kScreenW, kScreenH);
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject->Add<Canvas>();
    CanvasScaler* scaler = canvasObject->Add<CanvasScaler>();
    scaler->mode = CanvasScalerMode::ConstantPixelSize;
    scaler->constantScaleFactor = 1;
    canvas->Refresh();
    listener = Listener::Create();
  }
  void TearDown() override { test_support::ResetGlobals(); }

  // Records every send of these events, in order.
  void Listen(std::initializer_list<const char*> names) {
    for (const char* n : names) listener->Listen(n);
  }
  int Heard(const std::string& name) const { return listener->Count(name); }

  // A UI object centred `center` pixels from its parent's centre.
  SceneObject* Box(const std::string& name, SceneObject* parent, glm::vec2 center, glm::vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : canvasObject);
    o->rect().SetSizeDelta(size);
    o->rect().SetAnchoredPosition(center);
    return o;
  }

  // Screen pixels of a point `local` pixels from the screen centre.
  static glm::vec2 Px(glm::vec2 local) { return kCentre + local; }

  void Frame() { frames.Frame(); }
  void Frames(int n) { frames.Frames(n); }
  void Press(glm::vec2 local) { finger.Press(Px(local)); }
  void Move(glm::vec2 local) { finger.Move(Px(local)); }
  void Release(glm::vec2 local) { finger.Release(Px(local)); }

  PixelBuffer Draw() {
    renderer->DrawFrame();
    return renderer->ReadPixels();
  }

  std::unique_ptr<Renderer> renderer;
  Runtime rt;
  test_support::FrameDriver frames{rt};
  test_support::Finger finger{frames};
  UiSystem ui{rt};
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  Listener* listener = nullptr;
};

}  // namespace painttest
