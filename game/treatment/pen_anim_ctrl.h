#pragma once
// PenAnimCtrl: the animation of a pen tip while its tool is held over the
// target. On every trigger contact with the collider named `triggerName`
// while the tool is held, the tip plays "animation" (looping, started once)
// and the "apply gel" effect sounds without stacking; when the tool is not
// held, or the target is left, the tip goes back to "idle" and the effect stops.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/treatment/drag.h"

namespace game {

class PenAnimCtrl : public engine::Named<PenAnimCtrl>, public engine::TriggerHandler {
 public:
  // Name of the collider object that counts as the target (editor).
  std::string triggerName;
  engine::Ref<engine::SkeletonImage> boneAnim;
  // The drag tool on this object or its parents, found when the component wakes.
  engine::Ref<Drag> parentDrag;

  void OnWake() override;
  void OnTriggerBegin(engine::Collider& other) override { Contact(other); }
  void OnTriggerStay(engine::Collider& other) override { Contact(other); }
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  void Contact(engine::Collider& other);
  bool Held() const;
  // Starts `name` looping unless it already plays on track 0.
  void PlayOnce(const std::string& name);
  void Rest();
};

}  // namespace game
