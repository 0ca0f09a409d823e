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

namespace dragtest {

using namespace engine;

// Writes every bus event it was told to hear into `heard`, with the time.
class BusProbe : public Named<BusProbe> {
 public:
  struct Heard {
    std::string name;
    double time;
  };
  std::vector<Heard> heard;

  void Listen(const std::string& name) {
    game::Msg::Add(name, game::Callback<>([this, name] {
                     heard.push_back({name, Runtime::Current()->time().time});
                   }),
                   this);
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const Heard& h : heard) n += h.name == name;
    return n;
  }
};

class TreatmentFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override { Fresh(); }
  void TearDown() override {
    game::Msg::Cleanup();
    eventsOwned_.reset();
    rtOwned_.reset();
    game::ResetSingletonsForTests();
  }

  // Starts over in a new runtime (every case of a table does).
  void Fresh() {
    eventsOwned_.reset();
    rtOwned_.reset();
    Log::SetEcho(false);
    Log::Clear();
    game::Msg::Cleanup();
    game::ResetSingletonsForTests();
    rtOwned_ = std::make_unique<Runtime>();
    rt = rtOwned_.get();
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
    probe = SceneObject::Create("Probe")->Add<BusProbe>();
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

  void Frame() { rt->Step(kDt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames for `seconds` of game time (rounded to whole frames).
  void Wait(float seconds) { Frames(int(seconds * 60.f + 0.5f)); }
  // Pointer events at world points, each followed by one frame.
  void Press(glm::vec2 world) {
    rt->pointer().Press(Px(world));
    Frame();
  }
  void Move(glm::vec2 world) {
    rt->pointer().Move(Px(world));
    Frame();
  }
  void Release(glm::vec2 world) {
    rt->pointer().Release(Px(world));
    Frame();
  }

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
};

}  // namespace dragtest
