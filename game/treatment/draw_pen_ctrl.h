#pragma once
// DrawPenCtrl: the pen tool that carries several erase masks' pen tips
// (Scratch) and passes its pointer events to the tip in use. Which tip is in
// use depends on where the tool is:
//
// - with `isCheckDir`, one of four quarter tips, chosen when the tool's
//   collider enters a zone: "RushTriggerLeft" / "RushTriggerRight" pick that
//   side's upper or lower tip by the tool's local y, "RushTriggerBottom" /
//   "RushTriggerTop" pick that row's left or right tip by its local x (exactly
//   0, or any other zone, changes nothing). The new tip takes the old tip's
//   local position.
// - without it, `pen1` left of the middle (local x < 0) and `pen2` from the
//   middle rightwards, checked on every fixed step.
//
// RefreshMode() sends the tool home in side mode (the patient runs it when a
// part of the step is done).
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/treatment/drag.h"
#include "game/treatment/scratch.h"

namespace game {

class DrawPenCtrl : public engine::Named<DrawPenCtrl, Drag>, public engine::TriggerHandler {
 public:
  engine::Ref<Scratch> current;  // the tip in use
  engine::Ref<Scratch> left_bottomPen, left_topPen, right_bottomPen, right_topPen;
  engine::Ref<Scratch> pen1, pen2;       // left and right half tips
  engine::Ref<engine::SceneObject> pos;  // home position of the tool
  bool isCheckDir = false;               // true: quarter tips by zone; false: half tips by side
  engine::Ref<Scratch> last;             // the tip used before

  // Stops following the finger, switches to side mode, moves the tool home,
  // swaps `current` for `pen2`, hides the tool; ends one frame later.
  engine::Routine RefreshMode();

  // The quarter tip a zone picks for the tool at local (x, y); null for no change.
  Scratch* QuarterTipFor(const std::string& zone, glm::vec2 local) const;

  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnFixedStep(float dt) override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  // The side rule: pen1 left of the middle, pen2 from it on.
  void ChooseBySide();
  // Hides `current`, puts `tip` at its local position, shows it and makes it current.
  void TakeOver(Scratch* tip);
};

}  // namespace game
