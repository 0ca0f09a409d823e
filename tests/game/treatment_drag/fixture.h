#pragma once
// A treatment screen in miniature: a 2560x1440 screen, a main camera whose
// world units are screen pixels (orthographic size 720, centred on the
// origin), a camera-space canvas that fills it (one canvas unit = one world
// unit), the touch event system, and a "FullRect" drag area of 2000x1000
// around the centre. So a world point (x, y) shows at pixel (x + 1280, y + 720).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/touch_event_system.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/finger.h"
#include "tests/support/frames.h"

namespace dragtest {

using namespace engine;

// Hears the bus events it is told to, with the second each came at.
using BusProbe = test_support::BusRecorder;

class TreatmentFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override { Fresh(); }
  void TearDown() override {
    game::Msg::Cleanup();
    finger_.reset();
    frames_.reset();
    eventsOwned_.reset();
    rtOwned_.reset();
    game::ResetSingletonsForTests();
  }

  // Starts over in a new runtime (every case of a table does).
  void Fresh() {
    finger_.reset();
    frames_.reset();
    eventsOwned_.reset();
    rtOwned_.reset();
    // Not every global: a suite's resource roots stay for all its cases.
    Log::SetEcho(false);
    Log::Clear();
    game::Msg::Cleanup();
    game::ResetSingletonsForTests();
    rtOwned_ = std::make_unique<Runtime>();
    rt = rtOwned_.get();
    frames_ = std::make_unique<test_support::FrameDriver>(*rt);
    finger_ = std::make_unique<test_support::Finger>(*frames_);
    eventsOwned_ = std::make_unique<TouchEventSystem>(*rt);
    events = eventsOwned_.get();
    rt->SetScreenSize(2560, 1440);
    SceneObject* camObject = SceneObject::Create("Main Camera");
    camObject->rect().SetPosition({0, 0, -10});
    camera = camObject->Add<Camera>();
    camera->orthographicSize = 720;
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject->Add<Canvas>();
    canvas->renderMode = CanvasRenderMode::CameraSpace;
    canvasObject->Add<CanvasScaler>();
    canvas->Refresh();
    fullRect = Rect("FullRect", {0, 0}, {2000, 1000});
    probe = BusProbe::Create();
  }

  // A rectangle under the canvas, centred at `center`, that takes no touches.
  SceneObject* Rect(const std::string& name, glm::vec2 center, glm::vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : canvasObject);
    o->rect().SetSizeDelta(size);
    o->rect().SetAnchoredPosition(center);
    return o;
  }
  // The same with an image, so touches land on it.
  SceneObject* Box(const std::string& name, glm::vec2 center, glm::vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = Rect(name, center, size, parent);
    o->Add<Image>();
    return o;
  }

  static glm::vec2 Px(glm::vec2 world) { return world + glm::vec2(1280, 720); }
  static glm::vec2 XY(const SceneObject* o) { return glm::vec2(o->rect().position()); }
  double Now() const { return rt->time().time; }

  void Frame() { frames_->Frame(); }
  void Frames(int n) { frames_->Frames(n); }
  void Wait(float seconds) { frames_->Seconds(seconds); }
  // Pointer events at world points, each followed by one frame.
  void Press(glm::vec2 world) { finger_->Press(Px(world)); }
  void Move(glm::vec2 world) { finger_->Move(Px(world)); }
  void Release(glm::vec2 world) { finger_->Release(Px(world)); }

  Runtime* rt = nullptr;
  TouchEventSystem* events = nullptr;
  Camera* camera = nullptr;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  SceneObject* fullRect = nullptr;
  BusProbe* probe = nullptr;

 private:
  std::unique_ptr<Runtime> rtOwned_;
  std::unique_ptr<TouchEventSystem> eventsOwned_;
  std::unique_ptr<test_support::FrameDriver> frames_;
  std::unique_ptr<test_support::Finger> finger_;
};

}  // namespace dragtest
