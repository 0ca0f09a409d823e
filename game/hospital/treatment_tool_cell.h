#pragma once
// TreatmentToolCell: the item tray beside the patient, for the steps that
// offer a choice of items. The toolbox fills it ("CreateCells") and slides it
// in ("MoveCellIn"); the room slides it out once an item was chosen
// ("MoveCellOut"); some patients offer the choice again ("MoveCellIn").
//
// Positions are anchored x values, as for the toolbox: `localX` (from the
// asset) shown, `MoveX` away, where the tray waits from its start on.
//
// Bus (owner the tray): "CreateCells" (int step), "MoveCellIn",
// "MoveCellOut". Raises "ClosePatientMask" 0.4 s after each slide.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/prefab/prefab.h"

namespace game {

class TherapeuticToolItem;

class TreatmentToolCell : public engine::Named<TreatmentToolCell> {
 public:
  float localX = 0;
  float MoveX = 0;
  engine::Ref<engine::SceneObject> maskObj;
  // Parent of the items (a layout).
  engine::Ref<engine::SceneObject> cellsParent;
  // The template of one item.
  engine::AssetRef<engine::Prefab> therapeuticToolCellItem;
  // The items of the current step, in list order.
  std::vector<engine::Ref<TherapeuticToolItem>> therapeuticToolCellItems;
  // Tray backgrounds for three items and for four or more.
  engine::Ref<engine::SceneObject> threeObjBg;
  engine::Ref<engine::SceneObject> fourObjBg;

  // Replaces the items with those of step `step` (1-based) of the current patient.
  void CreateCells(int step);
  void MoveCellIn();
  void MoveCellOut();

  void OnStart() override;

 private:
  void Slide(float x, bool in);
  engine::Routine CloseMaskAfter(float delay);
  engine::RoutineHandle maskRoutine_;
};

}  // namespace game
