#pragma once
// The forceps kit: pulling decayed teeth (or tusks) with dental forceps and
// dropping them into a box. Daddy Finko uses it for his two decayed teeth;
// the Seal reuses it for its tusks, so nothing here knows the patient.
//
//   DecayedCtrl          a tooth waiting to be pulled; the held forceps
//                        touching it grip it ("DecayedCtrlMoveTarget").
//   ToothExtraction      the grip-and-pull sequence on the forceps: close,
//                        wiggle, pull, show, carry over the box, open, return.
//   DentalForcepsDaddyFinko  the forceps drag; turns its jaws by height.
//   MouthCtrlDaddyFinko  puts the inner jaw behind or in front of the mouth.
//   BoxDentalForceps     receives the pulled teeth; the second ends the step
//                        ("ToothExtraction").
//
// Bus: "DecayedCtrlBoxCllider" (bool) switches the waiting teeth's colliders;
// "CloseTipsGuide"; "DecayedCtrlMoveTarget" (tooth); "CheckLayer" (bool);
// "PullOutDecayed" (tooth); "OpenDentalForceps"; "TipsGlowGuide" (int 2);
// "ToothExtraction". Teeth travel as engine::Ref<engine::SceneObject>.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"

namespace game {

// Where one tooth goes once pulled, and where the forceps carry it.
struct ClampData {
  engine::Ref<engine::SceneObject> clampTransform;  // the tooth this record is for
  glm::vec3 pos{0};                                 // the tooth's local position in the jaw node once pulled
  glm::vec3 rotation{0};                            // its local rotation there (degrees)
  engine::Ref<engine::SceneObject> movePos;         // the wiggle's target
  engine::Ref<engine::SceneObject> dentalForcepsPosForShow;
  engine::Ref<engine::SceneObject> dentalForcepsPosForBox;
  engine::Ref<engine::SceneObject> dentalForcepsPosForPull;
};

// Jaw orientations of the forceps: pointing down into the mouth (and over
// the box), or up.
struct ForcepsPose {
  static constexpr float kDownRotation = -243.45f;
  static constexpr glm::vec2 kDownOffset{-102.81f, -155.23f};
  static constexpr glm::vec2 kUpOffset{-61.8f, 173.25f};
  static constexpr float kLowY = 70.f;   // below: jaws down
  static constexpr float kHighY = 90.f;  // above: jaws up
};

class DentalForcepsDaddyFinko : public engine::Named<DentalForcepsDaddyFinko, Drag> {
 public:
  engine::Ref<engine::SceneObject> node;  // the jaw node that is turned
  engine::Ref<engine::BoxCollider> boxCollider2D;
  bool isRotation = false;  // turn the jaws by height while dragged

  // Jaws down (true) or up, collider offset with them.
  void SetPose(bool down);
  void OnFrame(float dt) override;
};

class ToothExtraction;

class DecayedCtrl : public engine::Named<DecayedCtrl>, public engine::TriggerHandler {
 public:
  static constexpr float kGripMove = 0.5f;

  engine::Ref<engine::SceneObject> pos;  // where the forceps grip it
  engine::Ref<DentalForcepsDaddyFinko> drag;
  engine::Ref<ToothExtraction> toothExtraction;
  bool bePulledOut = false;
  engine::Ref<engine::SceneObject> glowObj;
  engine::Ref<engine::Collider> boxCollider2D;  // its own collider
  engine::Ref<engine::SceneObject> boxTrigger;  // child "boxTrigger", shown once pulled

  void OnWake() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void SetColliderEnabled(bool on);
  void PullOutDecayed(engine::Ref<engine::SceneObject> tooth);

 private:
  engine::Routine SendMoveTargetLater();
};

class ToothExtraction : public engine::Named<ToothExtraction> {
 public:
  static constexpr glm::vec3 kInsideClosed{-74.4f, 165.3f, 0};
  static constexpr glm::vec3 kInsideOpen{-59.3f, 168.2f, 0};
  static constexpr float kCarryTime = 0.5f;

  engine::Ref<engine::SceneObject> dentalForceps;
  engine::Ref<ToothExtraction> toothExtraction;
  engine::Ref<DentalForcepsDaddyFinko> dentalForcepsDaddyFinko;
  engine::Ref<engine::SceneObject> node;
  engine::Ref<engine::SceneObject> inside;
  engine::Ref<engine::Canvas> insideCanvas;
  engine::Ref<engine::Collider> collider2D;
  float moveTime = 0.2f;
  float openTime = 0.3f;
  std::vector<ClampData> clampDatas;
  engine::Ref<engine::SceneObject> decayed;
  glm::vec3 localPos{0};
  bool isOpen = true;
  ClampData clampData;

  void OnEnabled() override;
  void OnStart() override;
  void DecayedCtrlMoveTarget(engine::Ref<engine::SceneObject> tooth);
  void OpenDentalForceps();
  // A pull is running (from the grip to the forceps' return).
  bool busy() const { return busy_; }

 private:
  engine::Routine Extract();
  engine::Routine Open();
  engine::Routine OpenAndReturn();
  bool started_ = false;
  bool busy_ = false;
};

class MouthCtrlDaddyFinko : public engine::Named<MouthCtrlDaddyFinko>, public engine::TriggerHandler {
 public:
  static constexpr int kBehindOrder = 1002;
  static constexpr int kFrontOrder = 1005;
  engine::Ref<engine::Canvas> insideCanvas;
  bool isLock = false;

  void OnWake() override;
  void CheckLayer(bool lock) { isLock = lock; }
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
};

class BoxDentalForceps : public engine::Named<BoxDentalForceps>, public engine::TriggerHandler {
 public:
  static constexpr float kFadeTime = 0.5f;
  static constexpr float kEndDelay = 0.5f;
  engine::Ref<engine::Image> decayed_1, decayed_2;
  engine::Ref<engine::Image> currentDecayed;
  int count = 0;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnDisabled() override;

 private:
  engine::Routine SendEndLater();
  bool endSent_ = false;
};

}  // namespace game
