#pragma once
// ContactTimer: how long each tool has touched a target that is made of
// several colliders (a tooth with a drilling and a washing collider, a mouth
// in pieces). The target's trigger handler passes its contact calls on; the
// timer counts a tool once however many of the target's colliders it
// touches: one "enter" when it touches the first, one "exit" when it has
// left the last, and one fixed step of time per step of contact.
//
//   void ToothCtrl::OnTriggerBegin(engine::Collider& tool) {
//     if (contact.Begin(tool)) Entered(tool);  // resets the time: a new contact
//     Act(tool, contact.Elapsed(tool));
//   }
//   void ToothCtrl::OnTriggerStay(engine::Collider& tool) { Act(tool, contact.Stay(tool)); }
//   void ToothCtrl::OnTriggerEnd(engine::Collider& tool) {
//     if (contact.End(tool)) Left(tool);
//   }
//
// Tools are told apart by their collider. The time of a step is the
// runtime's fixed step, added on the step a contact begins and on every later
// step of contact, once per step. A tool's time runs from its enter until
// Reset (after an action that starts the count again) or its exit.
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

class ContactTimer {
 public:
  // A contact of `tool` with one of the target's colliders began. True when
  // it is the tool's first (an enter: its time starts from 0); the step's
  // time is counted either way.
  bool Begin(engine::Collider& tool);
  // A contact goes on: counts the step once. Returns the tool's time.
  float Stay(engine::Collider& tool);
  // A contact ended. True when the tool touches none of the target's
  // colliders any more (an exit: it is forgotten).
  bool End(engine::Collider& tool);

  // Seconds of contact of `tool` so far (0 when it touches nothing).
  float Elapsed(const engine::Collider& tool) const;
  // Counts the tool's time again from 0 (it keeps touching).
  void Reset(const engine::Collider& tool);
  bool Touching(const engine::Collider& tool) const;
  // Tools touching the target now.
  int touching() const;
  // Forgets every contact (the target was hidden or reset).
  void Clear() { tools_.clear(); }

 private:
  struct Tool {
    engine::Ref<engine::Collider> collider;
    int contacts = 0;         // the target's colliders it touches
    float elapsed = 0;        // seconds
    double countedStep = -1;  // fixed time of the last step counted
  };
  Tool* Find(const engine::Collider& tool);
  const Tool* Find(const engine::Collider& tool) const;
  void Count(Tool& t);

  std::vector<Tool> tools_;
};

}  // namespace game
