/*
 * Ties a looped sound to trigger contacts and to whether the tool's Drag is following the finger.
 * Held is asked anew on begin and stay, and ctrlEffect carries over from one contact call to the
 * next.
 */
#include "game/treatment/trigger_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "game/sound/audio_manager.h"

namespace game {

bool TriggerCtrl::Held() {
  if (engine::SceneObject* o = dragObj.get()) drag = o->Get<Drag>();
  Drag* d = drag.get();
  return d && d->refreshPos;
}

void TriggerCtrl::StartSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectIfIdle(soundNames, true);
  ctrlEffect = true;
}

void TriggerCtrl::StopSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(soundNames);
}

void TriggerCtrl::OnTriggerBegin(engine::Collider& other) {
  if (other.object()->name() == triggerName && Held()) StartSound();
}

void TriggerCtrl::OnTriggerStay(engine::Collider& other) {
  if (Held()) {
    // Stay repeats while the contact lasts, so the flag keeps it from starting the sound again.
    if (other.object()->name() == triggerName && !ctrlEffect) StartSound();
  } else {
    StopSound();
    ctrlEffect = false;
  }
}

void TriggerCtrl::OnTriggerEnd(engine::Collider& other) {
  // ctrlEffect stays set; re-entering while held starts the sound through OnTriggerBegin, which
  // ignores the flag.
  if (other.object()->name() == triggerName) StopSound();
}

}  // namespace game

ENGINE_COMPONENT(game::TriggerCtrl) {
  type.Field("triggerName", &game::TriggerCtrl::triggerName)
      .Field("soundNames", &game::TriggerCtrl::soundNames)
      .Field("dragObj", &game::TriggerCtrl::dragObj)
      .Field("drag", &game::TriggerCtrl::drag);
}
