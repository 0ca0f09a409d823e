#pragma once
// WashSisterFinko: the water jet of the tooth-washing patients (Sister Finko,
// the hippo). The child sprays each drilled tooth with it; each tooth washes
// its own dirt and says so on the bus, so the jet knows nothing about which
// patient it serves. What the jet does itself: it faces the tooth, sprays
// while it is held, fills the mouth with water as it reaches new teeth, and
// says when every tooth is clean.
//
//   - It follows the finger (Drag); on the left of the patient (local x at
//     most -10) its picture (`machine`) is mirrored, on the right (at least
//     10) it is not; in between it stays as it was.
//   - Held, its graphic plays "pengshui" (spraying) with the effect "squirt";
//     let go, "pengshui-idle" and silence.
//   - The water rises one equal part for every tooth the jet reaches for the
//     first time ("WashTriggerEnterSisterFinko" with the tooth), through the
//     water's WaterLevel driver: with `finishNum` teeth the parts are
//     computed for that number (two teeth: 3 s and 4 s into "big"). Teeth are
//     told apart by identity, not by name.
//   - When `finishNum` teeth have sent "OralIrrigatorFinishListen" the water
//     fills up, and once it stands there the jet sends "OralIrrigatorFinish"
//     (once).
//
// Bus events heard: "WashTriggerEnterSisterFinko" (tooth),
// "OralIrrigatorFinishListen", "TriggerExitSisterFinko" (`isTrigger`).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/treatment/drag.h"
#include "game/treatment/water_level.h"

namespace game {

class WashSisterFinko : public engine::Named<WashSisterFinko, Drag> {
 public:
  static constexpr float kSideX = 10.f;
  static constexpr glm::vec3 kLeftPicturePos{594, -1046, 0};
  static constexpr glm::vec3 kLeftPictureRotation{0, 180, -20.7f};
  static constexpr glm::vec3 kRightPicturePos{-578, -1046, 0};
  static constexpr glm::vec3 kRightPictureRotation{0, 0, -20.7f};
  static constexpr const char* kSpraying = "pengshui";
  static constexpr const char* kIdle = "pengshui-idle";

  // --- Content fields ----------------------------------------------------
  // The jet's own graphic ("pengshui", "pengshui-idle").
  engine::Ref<engine::SkeletonImage> boneAnim;
  // The water in the mouth, and the driver of its level (the one on the
  // water's object when not set).
  engine::Ref<engine::SkeletonImage> waterAnim;
  engine::Ref<WaterLevel> waterLevel;
  // Teeth to wash.
  int finishNum = 2;
  // The picture turned to face the tooth.
  engine::Ref<engine::SceneObject> machine;

  // --- State ---------------------------------------------------------------
  // The jet is on a tooth.
  bool isTrigger = false;
  // Teeth washed clean so far.
  int finishCount = 0;
  // How far the water may rise now and one tooth's part of it (seconds of
  // the water's animation; read from the driver).
  float waterStopTime = 0;
  float waterStepTime = 0;
  // Teeth the jet has reached, each once.
  std::vector<engine::Ref<engine::SceneObject>> checkList;
  // No tooth reached yet (the water has not started).
  bool isFirstTime = true;
  // The animation playing on boneAnim.
  std::string animationName;

  void OnWake() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnDisabled() override;

  void WashTriggerEnterSisterFinko(engine::Ref<engine::SceneObject> tooth);
  void OralIrrigatorFinishListen();
  void TriggerExitSisterFinko() { isTrigger = false; }

  // "OralIrrigatorFinish" has been sent.
  bool finished() const { return finishSent_; }

 private:
  WaterLevel* Level();
  engine::Routine FinishWashing();
  bool finishing_ = false;
  bool finishSent_ = false;
};

}  // namespace game
