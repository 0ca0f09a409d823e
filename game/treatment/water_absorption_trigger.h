#pragma once
// WaterAbsorptionTrigger: the suction tool's mouth. The first time it touches
// the water pool (a collider whose object is named "water") the tool is taken
// out of the child's hand and sucks the water up by itself: it dips, sucks
// for `waitTime`, comes back to where it stood on its first frame, and
// announces "WaterAbsorptionWorkOver". It works once; the tool's drag stays
// disabled afterwards.
//
// Timeline from the contact: dip over dragMoveTime while sucking ("xishui" on
// the tool, "small" on the pool, the patient effect "absorbing water"); at
// waitTime "xishui-idle" and the 0.5 s way home; at waitTime + 0.5 s the
// announcement, the sound stops and both graphics hide.
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/treatment/drag.h"
#include "game/treatment/hand_tip.h"

namespace game {

class WaterAbsorptionTrigger : public engine::Named<WaterAbsorptionTrigger>, public engine::TriggerHandler {
 public:
  // --- Editor fields ---------------------------------------------------
  engine::Ref<engine::SkeletonImage> waterAnim;            // the pool ("small")
  engine::Ref<engine::SkeletonImage> waterAbsorptionAnim;  // the tool ("xishui", "xishui-idle")
  engine::Ref<Drag> dragObj;                               // the suction tool's drag
  float waitTime = 0;                                      // seconds of sucking
  float dragMoveTime = 0;                                  // seconds of the dip
  engine::Ref<engine::SceneObject> dragDownPos;            // its local y is the dip's depth

  // --- State -----------------------------------------------------------
  glm::vec3 startPos{0};  // the tool's local position on the first frame
  bool triggerLock = false;

  void OnStart() override;
  void OnDisabled() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  // The object that moves: the drag's, else this one.
  engine::SceneObject* Tool() const;
  engine::Routine Absorb();
};

// How a patient brings the suction tube in: slid onto `pos` over `seconds`
// with the pool's collider switched on; once it is there, the hand's slide
// hint from `hintFrom` to `hintTo` and the tube's drag enabled, so the child
// can take it. Nothing of that once the tube has sucked already (its
// WaterAbsorptionTrigger locked). Started on the patient, which owns it:
//
//   StartRoutine(BringSuctionTube({waterObsorptionDrag, waterObsorptionPos, boxCollider2D, handTip,
//                                  handTipStep3Pos1, handTipStep3Pos2, washAnimMoveTime}));
struct SuctionEntry {
  engine::Ref<Drag> tube;
  engine::Ref<engine::SceneObject> pos;
  // The pool's collider; none when the patient switches it on itself.
  engine::Ref<engine::Collider> water;
  engine::Ref<HandTip> hint;
  engine::Ref<engine::SceneObject> hintFrom, hintTo;
  float seconds = 1;
};
engine::Routine BringSuctionTube(SuctionEntry entry);

}  // namespace game
