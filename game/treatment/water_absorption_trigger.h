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

}  // namespace game
