#pragma once
// SelfScaleAndDelay: an object that pulses its scale forever, between its
// rest scale and addValue, jumpTime seconds per half-pulse. The toolbox puts
// it on the icon of the next tool.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"

namespace game {

class SelfScaleAndDelay : public engine::Named<SelfScaleAndDelay> {
 public:
  // Peak scale.
  float addValue = 1.1f;
  // Rest scale: the object's own x scale at the first frame (or startScale).
  float selfValue = 1;
  // Seconds of one half-pulse.
  float jumpTime = 0.5f;
  // Start pulsing at the first frame.
  bool isEnableAnim = false;
  // The rest scale is the object's own; false: startScale.
  bool isSelfScale = true;
  float startScale = 1;
  // The running sequence.
  engine::Ref<engine::Tween> s;

  // Kills the previous pulse, then pulses `target`: to addValue, selfValue,
  // addValue, selfValue (uniform scale, jumpTime each), as one linear
  // sequence that repeats forever back and forth.
  void PlayAddButton(engine::SceneObject* target);
  // Kills the pulse; the object keeps its current scale.
  void Kill();

  void OnStart() override;
};

}  // namespace game
