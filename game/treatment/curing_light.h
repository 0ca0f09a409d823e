#pragma once
// CuringLight: the blue curing light a child holds over gel to harden it.
// Switched on, its beam fades in, the patient's "harden light" hum loops and
// its little lamps (colorList) light up one after another, again and again,
// while it stays on; switched off, the beam fades away, the hum stops and
// the lamps go out backwards, from the last to the first.
//
// The tool decides when to switch (on press and release, or by watching
// whether it is held) and what to announce when the beam comes on:
//
//   class RayMachineX : public engine::Named<RayMachineX, CuringLight> {
//     void TouchBegan() override { CuringLight::TouchBegan(); SwitchOn(); }
//     void TouchEnd() override { CuringLight::TouchEnd(); SwitchOff(); }
//     void SwitchedOn() override { Msg::Send("HideGuide"); }
//   };
//
// Sweep timing: each lamp fades in over 0.5 s and the next starts 0.5 s
// later; after the last, all lamps are set to transparent white at once and
// the sweep starts over 0.5 s later. Switching off fades each lamp out over
// 0.2 s, one every 0.2 s.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"

namespace game {

class CuringLight : public engine::Named<CuringLight, Drag> {
 public:
  // The patient effect that hums while the light is on.
  static constexpr const char* kHardenLight = "harden light";

  // Lamps lit in turn while the light is on.
  std::vector<engine::Ref<engine::Image>> colorList;
  // The beam.
  engine::Ref<engine::Image> blueLight;
  // The light is on (held).
  bool isWork = false;
  engine::RoutineHandle showRoutine, hideRoutine;

  // Switches the light on: unless it is on already, marks it working and,
  // unless the switch-on routine is running, starts it and stops a running
  // switch-off.
  void SwitchOn();
  // The reverse: unless it is off, marks it not working and, unless the
  // switch-off routine is running, starts it and stops a running switch-on.
  void SwitchOff();

  // The switch-on / switch-off routines are running.
  bool showing() const { return showRunning_; }
  bool hiding() const { return hideRunning_; }

 protected:
  // Told once per switch-on, when the beam has begun to fade in.
  virtual void SwitchedOn() {}
  // Switching off hides the beam at once, its fade unseen (the beam's
  // collider leaves what it touched at the release), instead of once it has
  // faded out.
  bool hideBeamAtOnce = false;

 private:
  engine::Routine Show();
  engine::Routine Hide();
  bool showRunning_ = false, hideRunning_ = false;
};

}  // namespace game
