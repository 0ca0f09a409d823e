/*
 * Fills the tray with one cell for each item of a step and slides it between its shown place and
 * MoveX. OnStart parks the tray and subscribes three messages; "CreateCells" has to come before
 * "MoveCellIn" for the tray to arrive with the right items. Both slides share Slide, which raises
 * the tray's mask, replaces the running tween and restarts the timer that frees the patient and
 * drops the mask.
 */
#include "game/hospital/treatment_tool_cell.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/therapeutic_tool_item.h"
#include "game/sound/audio_manager.h"

ENGINE_COMPONENT(game::TreatmentToolCell) {
  using game::TreatmentToolCell;
  type.Field("localX", &TreatmentToolCell::localX)
      .Field("MoveX", &TreatmentToolCell::MoveX)
      .Field("maskObj", &TreatmentToolCell::maskObj)
      .Field("cellsParent", &TreatmentToolCell::cellsParent)
      .Field("therapeuticToolCellItem", &TreatmentToolCell::therapeuticToolCellItem)
      .Field("threeObjBg", &TreatmentToolCell::threeObjBg)
      .Field("fourObjBg", &TreatmentToolCell::fourObjBg);
}

namespace game {
namespace {

constexpr float kSlideTime = 1.5f;
// The patient is unmasked this long after the tray began to move.
constexpr float kUnmaskAfter = 0.4f;

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (engine::SceneObject* obj = o.get()) obj->SetActive(shown);
}

}  // namespace

void TreatmentToolCell::OnStart() {
  engine::UiRect& r = rect();
  // Taken before x is overwritten, since it is the only record of the shown place.
  localX = r.anchoredPosition().x;
  r.SetAnchoredPosition({MoveX, r.anchoredPosition().y});
  Msg::Add("CreateCells", this, &TreatmentToolCell::CreateCells);
  Msg::Add("MoveCellIn", this, &TreatmentToolCell::MoveCellIn);
  Msg::Add("MoveCellOut", this, &TreatmentToolCell::MoveCellOut);
}

// The old cells go before anything is checked, so a missing patient, a step out of range or a
// missing template leaves the tray empty rather than showing the previous step's items.
void TreatmentToolCell::CreateCells(int step) {
  // Hidden at once so the layout and the touches see only the new items; gone at the frame's end.
  for (const engine::Ref<TherapeuticToolItem>& item : therapeuticToolCellItems)
    if (TherapeuticToolItem* i = item.get()) {
      i->object()->SetActive(false);
      i->object()->Destroy();
    }
  therapeuticToolCellItems.clear();

  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data || !data->currentPatientData) return;
  const auto& steps = data->currentPatientData->therapeuticStepList;
  if (step < 1 || step > int(steps.size())) return;
  const std::vector<TherapeuticStepItem>& items = steps[step - 1].therapeuticStepItemList;
  const engine::Prefab* templ = therapeuticToolCellItem.get();
  // Without a cellsParent the cells are placed directly under the tray.
  engine::SceneObject* parent = cellsParent ? cellsParent.get() : object();
  if (!templ) {
    engine::Log::Error("TreatmentToolCell: no item template (therapeuticToolCellItem)");
    return;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    engine::SceneObject* cell = templ->Instantiate(parent);
    if (!cell) continue;
    cell->SetName("Step" + std::to_string(i + 1));
    cell->SetActive(true);
    if (TherapeuticToolItem* item = cell->Get<TherapeuticToolItem>()) therapeuticToolCellItems.push_back(item);
  }
  // Only three items, or four and more, choose a background; with fewer, both keep the state they
  // had.
  if (items.size() == 3) {
    SetShown(threeObjBg, true);
    SetShown(fourObjBg, false);
  } else if (items.size() >= 4) {
    SetShown(threeObjBg, false);
    SetShown(fourObjBg, true);
  }
  // Bounded by both lists, because a cell that could not be made, or has no TherapeuticToolItem,
  // was not added above and the cell list can be the shorter one.
  for (size_t i = 0; i < therapeuticToolCellItems.size() && i < items.size(); ++i)
    therapeuticToolCellItems[i]->SetInfo(items[i]);
}

// In either direction the mask goes up at once and comes down after kUnmaskAfter, well before the
// 1.5 s tween ends.
void TreatmentToolCell::Slide(float x, bool in) {
  SetShown(maskObj, true);
  engine::KillTweensOf(object());
  engine::MoveAnchoredAxisTo(object(), engine::Axis::X, x, kSlideTime)
      .UseEase(in ? engine::Ease::OutExpo : engine::Ease::InBack);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommoneEffect(in ? "scroll_u" : "scroll_d2", false);
  // A slide begun while the timer of the last one still runs replaces it, so the patient is not
  // freed early by the older slide.
  if (maskRoutine_) StopRoutine(maskRoutine_);
  maskRoutine_ = StartRoutine(CloseMaskAfter(kUnmaskAfter));
}

void TreatmentToolCell::MoveCellIn() { Slide(localX, true); }

void TreatmentToolCell::MoveCellOut() { Slide(MoveX, false); }

// Runs after slides out as well as in. On the way in, the usual OutExpo curve has covered about 84
// % of the distance after 0.4 s of 1.5 s.
engine::Routine TreatmentToolCell::CloseMaskAfter(float delay) {
  co_await WaitHelper::GetWait(delay);
  Msg::Send("ClosePatientMask");
  SetShown(maskObj, false);
}

}  // namespace game
