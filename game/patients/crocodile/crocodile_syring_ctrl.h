#pragma once
// The crocodile's draining tools of step 1: the syringe and the pustules it
// drains.
//
// CrocodileSyringCtrl, a Drag tool whose object is named "syringObj" (the
// name the pustules react to). When it becomes active its plunger graphic
// fades in over 2 s. Every frame it turns its needle towards the jaw it is
// over: above the middle line (local y > 0) the needle points up, below it
// the needle part is turned over about x and the trigger box follows the tip.
// Every drag move sends "HideGuide". Each "PushSyring" (a pustule burst)
// plays the next half second of the plunger animation and "extrack swollen";
// 0.8 s later the chime, and after the fifth push, 0.7 s on, "SuccessSyring",
// once: a sixth pustule burst in the meantime finds the plunger at its end
// and changes nothing.
//
// CrocodilePusCtrl, on each pustule's 2D trigger. A pustule reacts to one
// contact only, and only once it has been shown for timeDelay (1 s): the
// delay runs down while nothing has been counted and is held once a contact
// has. Only the syringe counts: any other collider passing over a pustule
// leaves it full, so the five bursts the syringe needs are always there. The
// counted contact bursts it (the four stages fade one after another, then the
// stages and the marker go; the flat remainder stays) and sends "PushSyring".
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"

namespace game {

class CrocodileSyringCtrl : public engine::Named<CrocodileSyringCtrl, Drag> {
 public:
  static constexpr const char* kObjectName = "syringObj";
  static constexpr int kPushes = 5;             // bursts that fill the syringe
  static constexpr float kPushSeconds = 0.5f;   // plunger animation per push
  static constexpr float kChimeAfter = 0.8f;    // seconds from a push to its chime
  static constexpr float kSuccessAfter = 0.7f;  // seconds from the fifth chime to "SuccessSyring"
  static constexpr float kFadeInSeconds = 2.f;
  // Needle part and trigger box over the upper jaw / over the lower jaw.
  static constexpr glm::vec3 kUpperNodePos{104, -170, 0};
  static constexpr glm::vec3 kLowerNodePos{104, 206, 0};
  static constexpr glm::vec2 kUpperOffset{-100.15f, 219.05f};
  static constexpr glm::vec2 kLowerOffset{-100.15f, -175.88f};

  // The needle and plunger part that turns towards the jaw being treated.
  engine::Ref<engine::SceneObject> syringUpNode;
  // The trigger box at the needle's tip.
  engine::Ref<engine::BoxCollider> boxCollider2D;
  // The syringe with its plunger animation ("animation", half a second per push).
  engine::Ref<engine::SkeletonImage> animUp;
  // Pushes so far.
  int count = 0;

  // "PushSyring": a pustule burst.
  void PushSyring();

  void OnWake() override;
  void OnEnabled() override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnFrame(float dt) override;

 private:
  engine::Routine AfterPush(int push);
};

class CrocodilePusCtrl : public engine::Named<CrocodilePusCtrl>, public engine::TriggerHandler {
 public:
  static constexpr float kDelay = 1.f;
  static constexpr float kStageFade = 0.2f;  // each stage fades over this
  static constexpr float kStageGap = 0.1f;   // the next stage starts this much later
  static constexpr float kLastGap = 0.2f;    // after the last stage, before it is cleared away

  // The shrinking stages, largest first, and the flat remainder (never changed).
  engine::Ref<engine::Image> large_pustuleImg, pusMid1Img, pusMid2Img, pusMid3Img, pusImg;
  // Contacts counted (0 or 1).
  int trigCount = 0;
  // Seconds before a contact counts.
  float timeDelay = kDelay;
  // The marker over the pustule.
  engine::Ref<engine::SceneObject> guideObj;

  bool burst() const { return burst_; }

  void OnFrame(float dt) override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Routine Burst();
  bool burst_ = false;
};

}  // namespace game
