/*
 * Turns the contact time of tools into steps of drilling and then washing a tooth. Trigger begin
 * and stay pass the time kept by contact_ to Count, which picks Drill, Wash or ToolAction once
 * triggerTime is reached. Drill advances `index` to the last stage and calls LastStageReached;
 * Wash does nothing until the subclass has called OpenForWashing. The three private flags only
 * ever go from false to true.
 */
#include "game/treatment/drill_wash_tooth.h"

#include "engine/device/vibration.h"
#include "engine/prefab/type_registry.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"
#include "game/treatment/show_util.h"

namespace game {

void DrillWashTooth::OnTriggerBegin(engine::Collider& other) {
  if (contact_.Begin(other)) {
    triggerTimeCount = 0;
    if (IsJet(other)) {
      JetEntered();
      Msg::Send("WashTriggerEnterSisterFinko", engine::Ref<engine::SceneObject>(object()));
    } else {
      // The drilling collider being enabled is the test for chips, so they do not start between
      // OpenForWashing and the end of the washing.
      if (engine::PolygonCollider* top = topTrigger.get(); IsDrill(other) && top && top->enabled())
        if (engine::SkeletonImage* chips = dirtyAnim.get()) chips->SetEnabled(true);
      ToolEntered(other);
      Msg::Send("TriggerEnterSisterFinko");
    }
  }
  Count(other, contact_.Elapsed(other));
}

void DrillWashTooth::OnTriggerStay(engine::Collider& other) { Count(other, contact_.Stay(other)); }

void DrillWashTooth::OnTriggerEnd(engine::Collider& other) {
  // Leaving one of the tooth's colliders while still on the other is no exit.
  if (!contact_.End(other)) return;
  triggerTimeCount = 0;
  if (engine::SkeletonImage* chips = dirtyAnim.get()) chips->SetEnabled(false);
  Msg::Send("TriggerExitSisterFinko");
  ToolLeft(other);
}

void DrillWashTooth::OnDisabled() {
  // A hidden tooth hears no more contacts; what it counted is forgotten.
  contact_.Clear();
  triggerTimeCount = 0;
}

void DrillWashTooth::Restart(engine::Collider& tool) {
  contact_.Reset(tool);
  triggerTimeCount = 0;
}

void DrillWashTooth::Count(engine::Collider& tool, float elapsed) {
  triggerTimeCount = elapsed;
  // The small tolerance absorbs rounding in summed frame times: with triggerTime 0.5, a sum of
  // 0.49995 acts now instead of one step later.
  if (elapsed < triggerTime - 1e-4f) return;
  // Nothing here restarts the time. Drill and Wash do so themselves when they act; a ToolAction
  // override must call Restart, or it is called again at each further stay event.
  if (IsDrill(tool))
    Drill(tool);
  else if (IsJet(tool))
    Wash(tool);
  else
    ToolAction(tool);
}

void DrillWashTooth::Drill(engine::Collider& tool) {
  // With four stages `last` is 3, so three actions finish the drilling. A list of none or one
  // returns at once, and LastStageReached is then never called.
  const int last = int(blackTeethList.size()) - 1;
  if (index >= last) return;
  engine::Vibration::Vibrate();
  Restart(tool);
  SetShown(blackTeethList[index], false);
  ++index;
  SetShown(blackTeethList[index], true);
  if (index - 1 < int(blackDirtyList.size())) SetShown(blackDirtyList[index - 1], true);
  StageReached();
  // StageReached has already run for this stage too; the flag keeps the sound and the last-stage
  // hook to one time.
  if (index == last && !lastStage_) {
    lastStage_ = true;
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
    LastStageReached();
  }
}

void DrillWashTooth::OpenForWashing() {
  if (engine::PolygonCollider* top = topTrigger.get()) top->SetEnabled(false);
  if (engine::BoxCollider* wash = washTrigger.get()) wash->SetEnabled(true);
  drilled_ = true;
}

void DrillWashTooth::Wash(engine::Collider& tool) {
  if (!drilled_ || washed_) return;
  Restart(tool);
  // The picture that brings washCount to the list size also finishes the washing in this same
  // call. Three pictures at 0.5 s take 1.5 s of contact; with no pictures the first action
  // finishes.
  if (washCount < int(blackDirtyList.size())) SetShown(blackDirtyList[washCount++], false);
  if (washCount < int(blackDirtyList.size())) return;
  washed_ = true;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  Msg::Send("OralIrrigatorFinishListen");
  if (engine::PolygonCollider* top = topTrigger.get()) top->SetEnabled(true);
}

}  // namespace game

ENGINE_COMPONENT(game::DrillWashTooth) {
  using T = game::DrillWashTooth;
  type.Field("blackTeethList", &T::blackTeethList)
      .Field("blackDirtyList", &T::blackDirtyList)
      .Field("triggerTime", &T::triggerTime)
      .Field("topTrigger", &T::topTrigger)
      .Field("washTrigger", &T::washTrigger)
      .Field("dirtyAnim", &T::dirtyAnim);
}
