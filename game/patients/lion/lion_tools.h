#pragma once
// The lion's tools and pieces:
//   OintmentMachineLion     the ointment applicator: the upper or the lower
//                           picture by the gum it is over, turned towards
//                           the middle of the mouth;
//   PillTriggerForLion      one spot of a sore area: the applicator
//                           ("ointmentMachineTrigger") covers it once;
//   PillTriggerCtrlForLion  a sore area: once `fate` percent of its spots are
//                           covered, a circular wipe reveals the treated gum
//                           and the area announces "DrawEnd" once;
//   DentalMasticLion        the gel tool: the upper or the lower erase tip
//                           by where it is, and its touches go to that tip;
//   RayLion                 the curing light: on while held ("RayLionWork");
//   MouthCtrlLion           the mouth: the light's beam ("blueLight") turns
//                           the green teeth white over animationTime seconds
//                           of contact in all, then "LionLightInspectionEnd".
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "game/treatment/curing_light.h"
#include "game/treatment/drag.h"
#include "game/treatment/paper.h"
#include "game/treatment/scratch.h"

namespace game {

class OintmentMachineLion : public engine::Named<OintmentMachineLion, Drag> {
 public:
  // Pictures for the upper and the lower gums; either may be absent.
  engine::Ref<engine::SceneObject> topObj, bottomObj;

  void OnFixedStep(float dt) override;
  // Chooses and turns the picture by the tool's local position (what every
  // physics step does while the tool is held).
  void Aim();
};

class PillTriggerCtrlForLion;

class PillTriggerForLion : public engine::Named<PillTriggerForLion>, public engine::TriggerHandler {
 public:
  static constexpr const char* kApplicator = "ointmentMachineTrigger";

  // Its area.
  engine::Ref<PillTriggerCtrlForLion> pillTriggerCtrlForLion;

  void OnTriggerBegin(engine::Collider& other) override;
  bool counted() const { return counted_; }

 private:
  bool counted_ = false;
};

class PillTriggerCtrlForLion : public engine::Named<PillTriggerCtrlForLion> {
 public:
  // The wipe starts at this size and grows to 3 x the screen width, square.
  static constexpr float kWipeStartSize = 1000;

  // Percent of the spots to cover.
  float fate = 50;
  // The treated gum, shown under the wipe.
  engine::Ref<engine::SceneObject> blueObj;
  // The area's painting surface; its children are the spots.
  engine::Ref<Paper> paper;
  // The circular wipe (a mask whose rectangle grows).
  engine::Ref<engine::SceneObject> infusionMaskRect;
  // Seconds the wipe takes.
  float timeAni = 1;
  // Spots of the area, and how many must be covered (childNum x fate %, at
  // most childNum); both counted when the area starts.
  int childNum = 0;
  float targetCount = 0;
  // Spots covered so far.
  int childCount = 0;
  // "DrawEnd" has been sent.
  bool isSend = false;

  void OnStart() override;
  // A spot was covered: counts it; from the target on, each spot (re)starts
  // the wipe. The area announces itself once, when a wipe ends.
  void CountSpot();
  // The target of `spots` spots at `fate` percent.
  static float TargetFor(int spots, float fate);
  bool wiping() const { return wiping_; }

 private:
  void StartWipe();
  void WipeEnded();
  bool wiping_ = false;
};

class DentalMasticLion : public engine::Named<DentalMasticLion, Drag> {
 public:
  // The upper and the lower erase tips.
  engine::Ref<Scratch> topObj, bottomObj;
  // The tip in use; the prefab gives the first.
  engine::Ref<Scratch> currentScratch;

  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;
  void OnFrame(float dt) override;
  // Chooses, places and turns the tip by the tool's local position (what
  // every frame does while the tool is held).
  void Aim();
};

class RayLion : public engine::Named<RayLion, CuringLight> {
 public:
  // The released light's beam goes at once, so the teeth stop changing.
  RayLion() { hideBeamAtOnce = true; }
  // Switches on while held, off when let go.
  void OnFrame(float dt) override;

 protected:
  void SwitchedOn() override;
};

class MouthCtrlLion : public engine::Named<MouthCtrlLion>, public engine::TriggerHandler {
 public:
  static constexpr const char* kBeam = "blueLight";

  engine::Ref<engine::Image> greenTeeth, whiteTeeth;
  // Seconds of light the teeth need.
  float animationTime = 1;
  // The fades have been started (by the first contact); later contacts
  // resume them where the last one paused them.
  bool isFirst = false;
  // Seconds of light so far, over every contact.
  float timeCount = 0;
  // "LionLightInspectionEnd" has been sent.
  bool isSend = false;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  void Lit();
};

}  // namespace game
