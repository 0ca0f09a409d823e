/*
 * Slides the toolbox between two anchored x places and tells the room over the bus when the
 * patient is to be shaded or free. OnStart notes the shown place, parks the box at MoveX and
 * subscribes the moves; from then on the box acts only on messages. A move raises the touch mask,
 * sends its patient messages and starts a tween on the box's own object after killing the running
 * one. A timed routine then drops the mask, except after MoveInLast, which leaves it up.
 */
#include "game/hospital/treatment_tool_box.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/sound/audio_manager.h"

ENGINE_COMPONENT(game::TreatmentToolBox) {
  using game::TreatmentToolBox;
  type.Field("localX", &TreatmentToolBox::localX)
      .Field("MoveX", &TreatmentToolBox::MoveX)
      .Field("maskObj", &TreatmentToolBox::maskObj)
      .Field("boxMoveOutTime", &TreatmentToolBox::boxMoveOutTime);
}

namespace game {
namespace {

// Seconds of the slide in (and of both halves of an out-and-in).
constexpr float kMoveInTime = 1.5f;
// The mask stays this long after a move began.
constexpr float kMaskTime = 0.2f;
// Into an out-and-in, the box turns back after this long.
constexpr float kOutAndInTurn = 1.3f;

void PlayCommon(const char* name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommoneEffect(name, false);
}

// Whether step `step` (from 1) of the current patient offers items.
bool StepOffersItems(int step) {
  // Steps count from 1, so step 1 reads entry 0. With no patient, or a step outside the list, the
  // answer is false and MoveOut treats the step as one without items.
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data || !data->currentPatientData) return false;
  const auto& steps = data->currentPatientData->therapeuticStepList;
  return step >= 1 && step <= int(steps.size()) && !steps[step - 1].therapeuticStepItemList.empty();
}

}  // namespace

void TreatmentToolBox::OnStart() {
  engine::UiRect& r = rect();
  // Must be read before the next line overwrites x; otherwise both places would be MoveX and the
  // box would never come into view.
  localX = r.anchoredPosition().x;
  r.SetAnchoredPosition({MoveX, r.anchoredPosition().y});
  r.SetLocalPosition({r.localPosition().x, r.localPosition().y, 0.f});
  Msg::Add("MoveOut", this, &TreatmentToolBox::MoveOut);
  Msg::Add("MoveOutLast", this, &TreatmentToolBox::MoveOutLast);
  Msg::Add("MoveIn", this, &TreatmentToolBox::MoveIn);
  Msg::Add("MoveInLast", this, &TreatmentToolBox::MoveInLast);
  Msg::Add("MoveOutAndMoveIn", this, &TreatmentToolBox::MoveOutAndMoveIn);
}

// Stops a pending hide first: one started 0.1 s ago by an earlier move would otherwise drop the
// mask 0.1 s into this one.
void TreatmentToolBox::ShowMask() {
  if (maskRoutine_) StopRoutine(maskRoutine_);
  maskRoutine_ = {};
  if (engine::SceneObject* mask = maskObj.get()) mask->SetActive(true);
}

void TreatmentToolBox::HideMaskLater(float delay) { maskRoutine_ = StartRoutine(HideMaskAfter(delay)); }

engine::Routine TreatmentToolBox::HideMaskAfter(float delay) {
  co_await WaitHelper::GetWait(delay);
  if (engine::SceneObject* mask = maskObj.get()) mask->SetActive(false);
}

void TreatmentToolBox::SlideOut() {
  engine::KillTweensOf(object());
  engine::MoveAnchoredAxisTo(object(), engine::Axis::X, MoveX, boxMoveOutTime).UseEase(engine::Ease::InBack);
}

void TreatmentToolBox::SlideIn() {
  engine::KillTweensOf(object());
  PlayCommon("scroll_u");
  engine::MoveAnchoredAxisTo(object(), engine::Axis::X, localX, kMoveInTime).UseEase(engine::Ease::OutExpo);
}

void TreatmentToolBox::MoveOut(int step) {
  ShowMask();
  if (!StepOffersItems(step)) {
    Msg::Send("ClosePatientMask");
    // The sound belongs to this branch because with items the tray plays its own sound as it
    // slides in.
    PlayCommon("scroll_d2");
  } else {
    // The tray unmasks the patient once it is in.
    Msg::Send("CreateCells", step);
    Msg::Send("MoveCellIn");
  }
  SlideOut();
  HideMaskLater(kMaskTime);
}

void TreatmentToolBox::MoveOutLast() {
  ShowMask();
  Msg::Send("ClosePatientMask");
  SlideOut();
  HideMaskLater(kMaskTime);
}

void TreatmentToolBox::MoveIn() {
  ShowMask();
  Msg::Send("OpenPatientMask");
  SlideIn();
  HideMaskLater(kMaskTime);
}

// No hide is scheduled here and ShowMask has cancelled a pending one, so the mask stays up until a
// later move takes it down.
void TreatmentToolBox::MoveInLast() {
  ShowMask();
  Msg::Send("OpenPatientMask");
  SlideIn();
}

void TreatmentToolBox::MoveOutAndMoveIn() {
  ShowMask();
  Msg::Send("OpenPatientMask");
  if (outAndInRoutine_) StopRoutine(outAndInRoutine_);
  outAndInRoutine_ = StartRoutine(OutAndIn());
}

// Turns back at 1.3 s of a 1.5 s tween: with the usual OutExpo curve the box has then covered over
// 99 % of the way. "MoveOutFinish" goes out before the way back starts, so its handlers run while
// the box is away. The mask falls 0.2 s later, 1.5 s after the start.
engine::Routine TreatmentToolBox::OutAndIn() {
  engine::KillTweensOf(object());
  engine::MoveAnchoredAxisTo(object(), engine::Axis::X, MoveX, kMoveInTime).UseEase(engine::Ease::OutExpo);
  co_await WaitHelper::GetWait(kOutAndInTurn);
  Msg::Send("MoveOutFinish");
  engine::KillTweensOf(object());
  engine::MoveAnchoredAxisTo(object(), engine::Axis::X, localX, kMoveInTime).UseEase(engine::Ease::OutExpo);
  HideMaskLater(kMaskTime);
}

}  // namespace game
