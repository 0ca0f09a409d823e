/*
 * Reports through the bus, frame by frame, whether a point lies over a chosen UI object while the
 * pointer is held. The start-up step finds the hit tester that the later tests depend on; without
 * one, the answer stays "DrawUp".
 */
#include "game/treatment/raycast2d_ctrl.h"

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "game/base/msg.h"
#include "game/ui/ui_mgr.h"

namespace game {

namespace {
// The page layer's canvas object: the page manager's, else the scene object
// named after the layer.
engine::SceneObject* PageLayerCanvas() {
  if (UIMgr* ui = UIMgr::Instance()) {
    auto it = ui->layerCanvasDic.find(UIDepth::Page);
    if (it != ui->layerCanvasDic.end() && it->second) return it->second.get();
  }
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? rt->FindObject(UIDepthName(UIDepth::Page), true) : nullptr;
}
}  // namespace

void Raycast2DCtrl::OnStart() {
  // A hit tester set in the editor wins over the page layer's.
  if (graphicRaycaster) return;
  engine::SceneObject* canvas = PageLayerCanvas();
  if (!canvas) {
    engine::Log::Error("Raycast2DCtrl on " + object()->name() + ": no page layer canvas to test the UI with");
    return;
  }
  graphicRaycaster = canvas->Get<engine::CanvasHitTester>();
  // A hit tester is added only when the canvas has none, so an existing one is shared.
  if (!graphicRaycaster) graphicRaycaster = canvas->Add<engine::CanvasHitTester>();
}

bool Raycast2DCtrl::IsOverTarget() const {
  engine::CanvasHitTester* tester = graphicRaycaster.get();
  engine::SceneObject* point = drawPoint.get();
  engine::SceneObject* target = uiTex.get();
  engine::Camera* camera = engine::Camera::Main();
  if (!tester || !point || !target || !camera) return false;
  // The hit tester works in screen coordinates, so the point's world position is projected through
  // the main camera first.
  glm::vec2 screen = camera->WorldToScreen(point->rect().position());
  // A match anywhere in the list counts, not just the first hit.
  for (const engine::UiHit& hit : tester->HitTest(screen))
    if (hit.object == target) return true;
  return false;
}

// A message goes out on each frame, not only on a change, so listeners must cope with repeats.
// With no runtime the pointer counts as not held.
void Raycast2DCtrl::OnFrame(float dt) {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt || !rt->pointer().held()) {
    Msg::Send("DrawUp");
    return;
  }
  Msg::Send(IsOverTarget() ? "Drawing" : "DrawUp");
}

}  // namespace game

ENGINE_COMPONENT(game::Raycast2DCtrl) {
  type.Field("graphicRaycaster", &game::Raycast2DCtrl::graphicRaycaster)
      .Field("uiTex", &game::Raycast2DCtrl::uiTex)
      .Field("drawPoint", &game::Raycast2DCtrl::drawPoint);
}
