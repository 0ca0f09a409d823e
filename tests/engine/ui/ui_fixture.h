#pragma once
// A runtime with a screen-space canvas and the touch event system, and small
// helpers to build boxes and script the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/touch_event_system.h"

namespace uitest {

using namespace engine;

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Hears every pointer event and writes "object.kind" to Calls().
class Recorder : public Named<Recorder>,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerPressHandler,
                 public PointerReleaseHandler,
                 public PointerClickHandler,
                 public DragBeginHandler,
                 public DragMoveHandler,
                 public DragEndHandler {
 public:
  void OnPointerEnter(const PointerEvent& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Note("exit", e); }
  void OnPointerPress(const PointerEvent& e) override { Note("press", e); }
  void OnPointerRelease(const PointerEvent& e) override { Note("release", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  void OnDragBegin(const PointerEvent& e) override { Note("begin", e); }
  void OnDragMove(const PointerEvent& e) override { Note("drag", e); }
  void OnDragEnd(const PointerEvent& e) override { Note("end", e); }
  PointerEvent last;

 private:
  void Note(const char* kind, const PointerEvent& e) {
    last = e;
    Calls().push_back(object()->name() + "." + kind);
  }
};

// Hears only clicks (a button-like object).
class ClickOnly : public Named<ClickOnly>, public PointerClickHandler {
 public:
  void OnPointerClick(const PointerEvent&) override { Calls().push_back(object()->name() + ".click"); }
};

class UiFixture : public ::testing::Test {
 protected:
  // 1280x720 with the game's 2560x1440 reference: 0.5 pixels per canvas unit.
  void SetUp() override {
    Calls().clear();
    rt.SetScreenSize(1280, 720);
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject->Add<Canvas>();
    scaler = canvasObject->Add<CanvasScaler>();
    canvas->Refresh();
  }

  // A box with an image, centred at `center` canvas units from its parent's
  // centre, `size` canvas units.
  SceneObject* Box(const std::string& name, SceneObject* parent, glm::vec2 center, glm::vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : canvasObject);
    o->rect().SetSizeDelta(size);
    o->rect().SetAnchoredPosition(center);
    o->Add<Image>();
    return o;
  }

  // Screen pixels of a canvas point (canvas centre at the screen centre).
  glm::vec2 Px(glm::vec2 canvasUnits) const { return canvasUnits * 0.5f + glm::vec2(640, 360); }

  void Frame() { rt.Step(1.f / 60.f); }
  void Press(glm::vec2 px) {
    rt.pointer().Press(px);
    Frame();
  }
  void Move(glm::vec2 px) {
    rt.pointer().Move(px);
    Frame();
  }
  void Release(glm::vec2 px) {
    rt.pointer().Release(px);
    Frame();
  }

  Runtime rt;
  TouchEventSystem events{rt};
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
};

}  // namespace uitest
