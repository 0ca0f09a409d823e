#pragma once
// Mom Finko's own tools and pieces:
//   TeetherMachine          the tartar grinder: follows the finger, shows the
//                           picture for the upper or the lower teeth, its
//                           heads vibrate while it is held; counts the
//                           deposits that have faded ("TeetherMachineFinishListen")
//                           and announces "TeetherMachineFinish" at finishNum;
//   MomFinkoTartarStepOne   a tartar deposit: ground by the grinder's head
//                           ("TeetherMachineHead") for 0.75 s in all, it fades
//                           away and reports;
//   MomFinkoTartarStepTwo   a loosened flake: one touch of the held
//                           irrigator's jet ("oralIrrigatorCollider") and it
//                           clears itself, then "OralIrrigatorFinishListen";
//   OralIrrigatorMomFinko   the irrigator (the shared OralIrrigator) with its
//                           jet placed for the upper or the lower teeth, the
//                           "squirt" sound, and the water that wanders from
//                           the second flake on;
//   MomFinkoWaterCtrl       the water wandering between three points while
//                           its animation shows.
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"
#include "game/treatment/oral_irrigator.h"
#include "game/treatment/step_clock.h"

namespace game {

class TeetherMachine : public engine::Named<TeetherMachine, Drag> {
 public:
  engine::Ref<engine::SceneObject> upObj, downObj;                // pictures for the upper and the lower teeth
  engine::Ref<engine::SceneObject> head1, head2;                  // the heads that vibrate
  engine::Ref<engine::SceneObject> head1PosTrans, head2PosTrans;  // where each head swings to
  float moveTime = 0.05f;                                         // one vibration stroke
  int finishCount = 0;
  // Deposits to clear; the patient sets it from the deposits its content holds.
  int finishNum = 4;
  glm::vec3 headPos1{0}, headPos2{0};  // the heads' resting local positions
  bool isAnimation = false;            // the heads are vibrating

  // "TeetherMachineFinishListen": a deposit has faded.
  void TeetherMachineFinishListen();

  void OnStart() override;
  void OnFrame(float dt) override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;

 private:
  void StartVibrating();
  void StopVibrating();
  bool finished_ = false;
};

class MomFinkoTartarStepOne : public engine::Named<MomFinkoTartarStepOne>, public engine::TriggerHandler {
 public:
  static constexpr const char* kHeadName = "TeetherMachineHead";
  static constexpr float kGrindTime = 0.75f;      // grinding that clears a deposit
  static constexpr float kShineBeforeEnd = 0.4f;  // the chime comes this long before the fade ends

  engine::Ref<engine::SkeletonImage> grindAnim;  // dust while it is ground (disabled when idle)
  engine::Ref<engine::Image> img;
  float clearTime = 1;       // fade-out
  float clearTimeCount = 0;  // grinding so far; never reset
  bool isSuccessful = false;

  void OnTriggerBegin(engine::Collider& other) override { Ground(other); }
  void OnTriggerStay(engine::Collider& other) override { Ground(other); }
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  void Ground(engine::Collider& other);
  engine::Routine Clear();
  StepClock clock_;
};

class MomFinkoTartarStepTwo : public engine::Named<MomFinkoTartarStepTwo>, public engine::TriggerHandler {
 public:
  static constexpr const char* kJetName = "oralIrrigatorCollider";
  static constexpr float kWashedAlpha = 0.4f;

  engine::Ref<engine::Image> img;
  // Flakes in all; the patient sets it from the flakes its content holds.
  float finishNum = 0;
  engine::Ref<OralIrrigator> drag;  // the irrigator
  // Seconds the flake takes to clear: its part of the water.
  float clearTime = 0;
  bool triggerLock = false;  // "ClearTrigger" sent for the current contact
  bool isFirstUse = false;   // the clearing has started

  void OnStart() override;
  void OnTriggerBegin(engine::Collider& other) override { Sprayed(other); }
  void OnTriggerStay(engine::Collider& other) override { Sprayed(other); }
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  void Sprayed(engine::Collider& other);
  engine::Routine Clear();
};

class MomFinkoWaterCtrl : public engine::Named<MomFinkoWaterCtrl> {
 public:
  engine::Ref<engine::SkeletonImage> waterAnim;
  engine::Ref<engine::SceneObject> pos1, pos2, pos3;
  glm::vec3 yuanPos{0};  // local position at start
  engine::RoutineHandle moveRoutine;
  float moveTime = 1;

  void OnStart() override;
  void OnFrame(float dt) override;
  bool moving() const { return moveRoutine.running(); }

 private:
  engine::Routine Wander();
};

class OralIrrigatorMomFinko : public engine::Named<OralIrrigatorMomFinko, OralIrrigator> {
 public:
  static constexpr float kSecondWaterY = -595;

  engine::Ref<MomFinkoWaterCtrl> momFinkoWaterCtrl;

  void OnFrame(float dt) override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;
  void TouchEnd() override;

  // Places the jet for the irrigator's half of the mouth.
  void PlaceJet();

 protected:
  void SecondPieceComing() override;
};

}  // namespace game
