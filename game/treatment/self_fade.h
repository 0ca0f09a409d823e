#pragma once
// SelfFade: an image that pulses its opacity (to 0 over 0.8 s, back to 1 over
// 0.8 s) from the moment it becomes active: forever with fadeCount 0, else
// fadeCount times. StopFade() ends the pulse and brings the image back to full
// opacity over 1 s.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace game {

class SelfFade : public engine::Named<SelfFade> {
 public:
  static constexpr float kFadeTime = 0.8f;

  // The image on the same object, taken at creation.
  engine::Ref<engine::Image> fadeImg;
  // Pulses to play; 0 means forever.
  int fadeCount = 0;
  // The running pulse.
  engine::RoutineHandle fadeRoutine;

  void StopFade();

  void OnWake() override;
  void OnEnabled() override;

 private:
  engine::Routine Pulse();
};

}  // namespace game
