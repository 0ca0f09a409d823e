#pragma once
// Sister Finko's teeth and the two tools only she uses:
//   ToothCtrlSisterFinko           a bad tooth (the kit's DrillWashTooth):
//                                  drilled stage by stage until
//                                  its germ pops out, washed by the jet,
//                                  filled in three layers, hardened by the
//                                  light;
//   ResinFillerMachineSisterFinko  the resin filler;
//   PhotocuringMachineSisterFinko  the curing light, whose blue light grows
//                                  on a tooth and shrinks when let go.
// The drill and the water jet are shared tools (game/treatment).
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"
#include "game/treatment/drill_wash_tooth.h"

namespace game {

// A bad tooth of the kit's drill-and-wash kind (DrillWashTooth), which the
// resin filler and the curing light treat too:
//
//   tool            collider (object name)                 action
//   drill           "dental_drill"                         next decay stage; the last one lets the germ out
//   water jet       "washTrigger"                          one dirt picture washed (drilled teeth only)
//   resin filler    a child of "resin_filler"              the three layers of filling (once)
//   curing light    a child of "photocuring_machine"       hardens the filling (filled teeth only, once)
//
// From the jet's first touch on, every action takes 0.3 s of contact. The
// germ leaves once the last stage is drilled; when its burst has played the
// tooth sends "SisterDentalDrillUseSucceed". It also sends
// "SisterResinFillerSucceed" and "SisterPhotocuringMachineSucceed".
class ToothCtrlSisterFinko : public engine::Named<ToothCtrlSisterFinko, DrillWashTooth> {
 public:
  enum class Tool { Other, Drill, Jet, Filler, Light };
  static constexpr float kWashTriggerTime = 0.3f;
  static constexpr float kGermMoveTime = 0.6f;
  static constexpr float kLayerFadeTime = 0.3f;
  static constexpr float kFillSucceedTime = 1.8f;
  static constexpr float kLightFadeTime = 2.f;
  static constexpr float kLightSucceedTime = 1.8f;

  // --- Content fields ----------------------------------------------------
  // The three layers of filling (the third is the finished filling).
  engine::Ref<engine::Image> resin_FillingImg1, resin_FillingImg2, resin_FillingImg3;
  // The germ in the decay, the picture of it escaping and where it goes.
  engine::Ref<engine::SceneObject> germObj;
  engine::Ref<engine::SceneObject> germImg, germImgPosTransform;
  // The germ's destruction ("texiao").
  engine::Ref<engine::SkeletonImage> germDestoryEffect;
  // The tooth while it is filled, the healthy tooth, the decayed tooth.
  engine::Ref<engine::Image> clearTooth1, clearTooth2, blackToothImg;

  // --- State ---------------------------------------------------------------
  bool photocuringmachineLock = false;
  // The germ routine (it runs once).
  engine::RoutineHandle germRoutine;

  // Which tool a collider belongs to.
  static Tool ToolOf(const engine::Collider& collider);

  // The three layers are in ("SisterResinFillerSucceed" sent).
  bool filled() const { return filled_; }
  // "SisterPhotocuringMachineSucceed" sent.
  bool hardened() const { return hardened_; }

 protected:
  void JetEntered() override { triggerTime = kWashTriggerTime; }
  void ToolEntered(engine::Collider& tool) override;
  void ToolLeft(engine::Collider& tool) override;
  void ToolAction(engine::Collider& tool) override;
  void LastStageReached() override { germRoutine = StartRoutine(GermOut()); }

 private:
  void Fill(engine::Collider& tool);
  void Harden(engine::Collider& tool);
  engine::Routine GermOut();
  engine::Routine FillLayers();
  engine::Routine HardenLayer();

  bool filled_ = false, hardened_ = false;
  bool filling_ = false;
};

// The resin filler: follows the finger and faces the tooth.
class ResinFillerMachineSisterFinko : public engine::Named<ResinFillerMachineSisterFinko, Drag> {
 public:
  static constexpr glm::vec3 kLeftPicturePos{-36.7f, -13.06f, 0};
  static constexpr glm::vec3 kRightPicturePos{24.7f, -13.06f, 0};

  engine::Ref<engine::SceneObject> machine;

  void OnFrame(float dt) override;
};

// The curing light: follows the finger and faces the tooth. Once ready
// ("SisterFinkoStepFourInitOver"), its blue light grows towards `bigNum`
// while it is held on a tooth and shrinks towards `smallNum` when it is let
// go, covering the whole way between the two in `animationTime` seconds (held
// off a tooth it stays as it is).
class PhotocuringMachineSisterFinko : public engine::Named<PhotocuringMachineSisterFinko, Drag> {
 public:
  static constexpr glm::vec3 kLeftPicturePos{-65, -26.5f, 0};
  static constexpr glm::vec3 kRightPicturePos{56, 26.5f, 0};

  engine::Ref<engine::Image> blueLight;
  float animationTime = 0.3f;
  float bigNum = 1.6f;
  float smallNum = 1.f;
  // A tooth is being touched.
  bool isTrigger = false;
  // The tool is ready.
  bool initbool = false;
  engine::Ref<engine::SceneObject> machine;

  void OnWake() override;
  void OnFrame(float dt) override;

  void TriggerEnterSisterFinko() { isTrigger = true; }
  void TriggerExitSisterFinko() { isTrigger = false; }
  void SisterFinkoStepFourInitOver() { initbool = true; }

  // The light's scale is heading for (its current scale when held off a tooth).
  float LightTarget() const;
};

}  // namespace game
