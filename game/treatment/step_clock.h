#pragma once
// StepClock: how long a tool has worked on a target in all, in physics
// steps. Trigger contacts are reported once per fixed step (the step a
// contact begins and every later one), but a target may hear several calls
// in one step: a begin and a stay, or two colliders of one tool. The clock
// counts each fixed step once, and keeps adding over later contacts: taking
// the tool away and back goes on from where it was.
//
//   void Deposit::OnTriggerStay(engine::Collider& tool) {
//     if (IsGrinder(tool) && clock.Tick() >= grindTime) Done();
//   }
namespace game {

class StepClock {
 public:
  // Counts the current fixed step, unless it has been counted already, and
  // returns the seconds counted so far (nothing is counted without a runtime).
  float Tick();
  float seconds() const { return seconds_; }
  // Reached `target` seconds, forgiving the float error of summed steps.
  bool Reached(float target) const { return seconds_ >= target - kSlack; }

  static constexpr float kSlack = 1e-4f;

 private:
  float seconds_ = 0;
  double countedStep_ = -1;  // fixed time of the step counted last
};

}  // namespace game
