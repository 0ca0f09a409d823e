#pragma once
// TriggerCtrl: loops a patient effect while a held tool is over a named
// target. Sits on a 2D trigger collider of the tool; the tool counts as held
// while its Drag follows the finger (looked up again from `dragObj` on every
// contact, when set).
//   enter of the target while held         -> start the sound
//   stay while held, sound not yet started -> start it (grabbed while inside)
//   stay of anything while not held        -> stop it
//   exit of the target                     -> stop it
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/treatment/drag.h"

namespace game {

class TriggerCtrl : public engine::Named<TriggerCtrl>, public engine::TriggerHandler {
 public:
  std::string triggerName;                   // the target collider's object name
  std::string soundNames;                    // the patient effect looped
  engine::Ref<engine::SceneObject> dragObj;  // the object carrying the tool's Drag
  engine::Ref<Drag> drag;
  // The sound was started for the current contact.
  bool ctrlEffect = false;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  bool Held();
  void StartSound();
  void StopSound();
};

}  // namespace game
