#pragma once
// TreatmentToolBox: the toolbox of the treatment room. It slides in while the
// child picks the next tool (the patient shaded, "OpenPatientMask") and out
// while a step runs ("ClosePatientMask"); for a step that offers items it
// fills the item tray and slides it in instead. While it moves, `maskObj`
// blocks touches on it.
//
// Positions are anchored x values of the box's rectangle: `localX` (taken
// from the asset when the box starts) is the shown place, `MoveX` the place
// off screen, where the box waits from its start on.
//
// Bus (owner the box): "MoveOut" (int step), "MoveOutLast", "MoveIn",
// "MoveInLast", "MoveOutAndMoveIn". Raises "OpenPatientMask",
// "ClosePatientMask", "CreateCells" (int), "MoveCellIn", "MoveOutFinish".
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace game {

class TreatmentToolBox : public engine::Named<TreatmentToolBox> {
 public:
  // Anchored x when shown (taken at start) and when moved away.
  float localX = 0;
  float MoveX = 0;
  // Blocks touches while the box moves.
  engine::Ref<engine::SceneObject> maskObj;
  // Seconds of the slide out.
  float boxMoveOutTime = 1.5f;

  void MoveOut(int step);
  void MoveOutLast();
  void MoveIn();
  void MoveInLast();
  void MoveOutAndMoveIn();

  void OnStart() override;

 private:
  void SlideOut();
  void SlideIn();
  void ShowMask();
  // Hides the mask `delay` s from now (a later move cancels a pending hide).
  void HideMaskLater(float delay);
  engine::Routine HideMaskAfter(float delay);
  engine::Routine OutAndIn();

  engine::RoutineHandle maskRoutine_;
  engine::RoutineHandle outAndInRoutine_;
};

}  // namespace game
