#pragma once
// DentalDrillMchineSisterFinko: the dental drill of the tooth-drilling
// patients (Sister Finko, the hippo). The child holds it on a tooth; the
// tooth decides what the drilling does (it tells the drill on the bus when a
// tool comes onto it or leaves it), so the drill knows nothing about which
// patient it serves.
//
//   - It follows the finger (Drag) and faces the tooth it is on: on the left
//     half of the patient (local x below 0) its picture (`machine`) points
//     right, on the right half it is mirrored.
//   - While it is held, its bit (`dentalImg`) shakes back and forth between
//     `yuanPos` and `dentalPos`, one stroke every `moveTime` seconds; when it
//     is let go the bit stops at `yuanPos`. Every hold starts the shaking
//     anew.
//   - Dragging it plays the effect "drilling" (looping, once at a time); the
//     end of a drag stops it.
//
// Bus events heard: "TriggerEnterSisterFinko" / "TriggerExitSisterFinko"
// (a tool came onto / left a tooth): `isTrigger`.
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "game/treatment/drag.h"

namespace game {

class DentalDrillMchineSisterFinko : public engine::Named<DentalDrillMchineSisterFinko, Drag> {
 public:
  // Where the picture sits on each side of the patient (local to the tool).
  static constexpr glm::vec3 kLeftPicturePos{-33.45f, 0, 0};
  static constexpr glm::vec3 kRightPicturePos{14.84f, 0, 0};
  static constexpr glm::vec3 kLeftPictureRotation{0, 0, 0};
  static constexpr glm::vec3 kRightPictureRotation{0, 180, 0};

  // A tool is on a tooth now (the teeth say so on the bus).
  bool isTrigger = false;
  // The bit, and the two ends of its shaking (local positions).
  engine::Ref<engine::SceneObject> dentalImg;
  glm::vec3 dentalPos{0};
  float moveTime = 0.05f;
  glm::vec3 yuanPos{0};
  // The bit is shaking (started once per hold).
  bool isAnimation = false;
  // The drill's picture, turned to face the tooth.
  engine::Ref<engine::SceneObject> machine;

  void OnWake() override;
  void OnFrame(float dt) override;
  void OnDisabled() override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;

  void TriggerEnterSisterFinko() { isTrigger = true; }
  void TriggerExitSisterFinko() { isTrigger = false; }

  // The bit's shaking tween while it runs (tests read it).
  engine::Tween* shaking() const { return shake_.get(); }

 private:
  void StartShaking();
  void StopShaking();
  engine::Ref<engine::Tween> shake_;
};

}  // namespace game
