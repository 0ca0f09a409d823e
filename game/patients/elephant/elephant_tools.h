#pragma once
// The elephant's tools and pieces:
//   BigTartarCtrlElephant   a big tartar lump: drilled for triggerTime seconds
//                           in total it crumbles into its flakes and sends
//                           "BigTriggerCtrlElephant" once;
//   SmallTartarCtrlElephant a flake: the water jet ("Rush_machineNode")
//                           washes it off, "SmallTriggerCtrlElephant" once;
//   DrillDragElephant       the drill: turns its head by quadrant and sprays
//                           debris (taken from and given back to its pool)
//                           while it stays on a lump;
//   RushMachineElephant     the water jet: aims its nozzle by zone and raises
//                           the water one slice per washed flake;
//   RayMachineElephant      the curing light: sweeps its colour images while
//                           held, fades them out backwards when let go;
//   IvoryCtrl               a tusk: gleams once the light ("Ray_machineLight")
//                           touches it, then "IvoryIlluminatorEnd".
// The gel masks are raw images whose picture content gives (at native size).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/animator.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/curing_light.h"
#include "game/treatment/drag.h"
#include "game/treatment/obj_pool.h"

namespace game {

class BigTartarCtrlElephant : public engine::Named<BigTartarCtrlElephant>, public engine::TriggerHandler {
 public:
  engine::Ref<engine::Image> selfImg;
  std::vector<engine::Ref<engine::Image>> smallTartar;
  float triggerAniTime = 1.f;
  float triggerTime = 0.75f;
  float triggerTimeCount = 0;
  bool isFirst = false;
  engine::RoutineHandle routine;
  engine::Ref<engine::SceneObject> guideObj;

  void OnTriggerBegin(engine::Collider& other) override { Drilled(other); }
  void OnTriggerStay(engine::Collider& other) override { Drilled(other); }

 private:
  void Drilled(engine::Collider& other);
  engine::Routine Crumble();
};

class SmallTartarCtrlElephant : public engine::Named<SmallTartarCtrlElephant>, public engine::TriggerHandler {
 public:
  engine::Ref<engine::Image> selfImg;
  float triggerTime = 0;
  float triggerTimeCount = 0;  // not used
  engine::Ref<engine::SceneObject> guideObj;
  engine::RoutineHandle routine;

  void OnTriggerBegin(engine::Collider& other) override;
  // The jet has reached it (it fades out and reports a second later).
  bool washed() const { return washed_; }

 private:
  engine::Routine WashOff();
  bool washed_ = false;
};

class DrillDragElephant : public engine::Named<DrillDragElephant, Drag>, public engine::TriggerHandler {
 public:
  engine::Ref<engine::SceneObject> drillMachine;
  engine::Ref<engine::PolygonCollider> polygonCollider2D;
  engine::Ref<engine::Animator> animator;
  std::string animName = "start_drill_down";
  engine::Ref<engine::Image> img;
  float recycleInterval = 0.5f;
  float recycleTimeCount = 0;
  ObjPool objPool;
  // The pool's template, as the prefab names it (copied into objPool on wake).
  engine::Ref<engine::SceneObject> debrisTemplate;
  engine::Ref<engine::SceneObject> pos;
  float createInterval = 0.2f;
  float createTimeCount = 0;
  // Debris handed out and not yet given back, oldest first.
  std::vector<engine::Ref<engine::SceneObject>> list;

  DrillDragElephant() {
    dragSpeed = 20;
    touchScale = 1.05f;
  }

  void OnWake() override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;
  void OnFrame(float dt) override;
  void OnDestroyed() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

  // One step of the debris clock: gives the oldest debris back to the pool
  // every recycleInterval seconds while any is out.
  void RecycleDebris(float dt);
  // Turns the head and moves the collider by the drill's quadrant.
  void AimHead();

 private:
  void SpawnDebris(engine::Collider& lump);
};

class RushMachineElephant : public engine::Named<RushMachineElephant, Drag> {
 public:
  engine::Ref<engine::SkeletonImage> boneAnim;
  engine::Ref<engine::SkeletonImage> waterAnim;
  int dirtyNum = 8;
  float interval = 0.25f;
  int count = 0;
  std::string animationName;
  engine::Ref<engine::SceneObject> machine;

  void OnWake() override;
  void OnStart() override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;
  void OnFrame(float dt) override;
  // "SmallTriggerCtrlElephant": the water rises one slice.
  void SmallTriggerCtrlElephant();
  // The zone the jet's collider entered decides the nozzle's tilt.
  void EnterZone(const std::string& zone);

  // Last slice of water, seconds into "big" (tests read it).
  float lastSliceStart = 0, lastSliceEnd = 0;
};

// Forwards the jet collider's zone contacts to the jet (the collider sits on
// the nozzle or a child, not necessarily on the jet's own object).
class RushZoneSensorElephant : public engine::Named<RushZoneSensorElephant>, public engine::TriggerHandler {
 public:
  engine::Ref<RushMachineElephant> jet;
  void OnTriggerBegin(engine::Collider& other) override;
};

// The light switches on when pressed and off when let go; switching on hides
// the hand hint ("HideGuide").
class RayMachineElephant : public engine::Named<RayMachineElephant, CuringLight> {
 public:
  void TouchBegan() override;
  void TouchEnd() override;

 protected:
  void SwitchedOn() override;
};

class IvoryCtrl : public engine::Named<IvoryCtrl>, public engine::TriggerHandler {
 public:
  engine::Ref<engine::SceneObject> whiteteeth;
  engine::Ref<engine::Image> paleColor, richColor;
  float targetTime = 0;  // not used
  bool isFirst = false;

  void OnWake() override;
  void DrawIvoryEnd();
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Routine Gleam();
};

}  // namespace game
