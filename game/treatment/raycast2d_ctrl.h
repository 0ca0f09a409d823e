#pragma once
// Raycast2DCtrl: tells, every frame, whether a draw point (a pen's tip) lies
// over a given UI image: "Drawing" while the pointer is held and the UI under
// the point's screen position includes `uiTex`'s object, "DrawUp" otherwise.
// The UI is tested through `graphicRaycaster`, by default the hit tester of
// the page layer's canvas.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_system.h"

namespace game {

class Raycast2DCtrl : public engine::Named<Raycast2DCtrl> {
 public:
  engine::Ref<engine::CanvasHitTester> graphicRaycaster;
  engine::Ref<engine::SceneObject> uiTex;      // the image tested against
  engine::Ref<engine::SceneObject> drawPoint;  // the point tested

  // True when the UI under `drawPoint` includes `uiTex` (false without either).
  bool IsOverTarget() const;

  void OnStart() override;
  void OnFrame(float dt) override;
};

}  // namespace game
