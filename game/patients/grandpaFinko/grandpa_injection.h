#pragma once
// Grandpa Finko's injections (step 1):
//   SyringCtrl          the syringe tool (with its Drag): every frame it turns
//                       its graphic, needle and trigger box to the jaw it is
//                       over; it can inject only while the finger holds it;
//   SyringGumCtrl       a gum target: the held syringe reaching it sends
//                       "GrandpaStepOneUpTrigger" / "GrandpaStepOneDownTrigger"
//                       (the injection point, the second marker, the
//                       animation name) and the target is used up;
//   GrandpaStepOneCtrl  runs the injections: the slide hints, the rings and
//                       the injection animation, one at a time; the second
//                       ends with "SuccessSyring".
// Only the syringe counts, and only one injection runs at a time: the first
// target reached takes the syringe out of the hand (its drag off, hidden)
// before any other target can hear it. Between the injections the syringe
// waits at its rest marker (where it slid in), off both targets.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/hand_tip.h"

namespace game {

class Drag;

class SyringCtrl : public engine::Named<SyringCtrl> {
 public:
  // Placement of the graphic, the trigger box and the needle over each jaw.
  struct JawPose {
    glm::vec3 graphicPos;
    float graphicTurn;  // degrees about z
    glm::vec2 colliderOffset;
    float needleTurn;
  };
  static constexpr JawPose kLowerJaw{{-117, -218, 0}, -30, {-110.6f, -192.1f}, 150};
  static constexpr JawPose kUpperJaw{{-186, 222, 0}, -140, {-157, 185.8f}, 30};

  engine::Ref<engine::SceneObject> syringNode;  // not used
  engine::Ref<engine::BoxCollider> boxCollider2D;
  // The syringe's graphic and its needle part.
  engine::Ref<engine::SceneObject> boneAnim;
  engine::Ref<engine::SceneObject> syingNode;

  void OnFrame(float dt) override;
  // Turns the syringe to the jaw its local position is over (below 0: the lower).
  void AdaptToJaw();
  // The syringe can inject now: shown, its drag on and held by the finger.
  bool CanInject() const;
  Drag* drag() const;
};

class SyringGumCtrl : public engine::Named<SyringGumCtrl>, public engine::TriggerHandler {
 public:
  engine::Ref<engine::SceneObject> glowObj;
  std::string animationName;  // passed on, not used
  engine::Ref<engine::SceneObject> pos1, pos2;
  engine::Ref<engine::Collider> collision;
  bool isUp = false;

  // The syringe may also be grabbed while it already lies on the target.
  void OnTriggerBegin(engine::Collider& other) override { Reached(other); }
  void OnTriggerStay(engine::Collider& other) override { Reached(other); }

  // The syringe has injected here.
  bool used() const { return used_; }

 private:
  void Reached(engine::Collider& other);
  bool used_ = false;
};

class GrandpaStepOneCtrl : public engine::Named<GrandpaStepOneCtrl> {
 public:
  static constexpr float kRingFadeTime = 1.f;

  engine::Ref<engine::SkeletonImage> syringAnim;
  engine::Ref<engine::SceneObject> dragSyring;
  engine::Ref<engine::SceneObject> dragAnim;  // not used
  engine::Ref<engine::Image> dragImg;         // not used
  // The upper gum's rings (the first two hide at the injection, the third
  // fades in) and the lower gum's.
  engine::Ref<engine::Image> quan1_1, quan2_1, quan3_1;
  engine::Ref<engine::Image> quan1_2, quan2_2, quan3_2;
  engine::Ref<HandTip> handTip;
  // Start and end of the slide hint to the upper gum (1) and the lower gum (2).
  engine::Ref<engine::SceneObject> handUpPos1, handDownPos1, handUpPos2, handDownPos2;
  // Where the syringe waits between the two injections (its slide-in
  // marker); none keeps it where it injected.
  engine::Ref<engine::SceneObject> syringRestPos;
  int count = 0;
  std::string animationName;
  bool isUp = false;
  glm::vec3 topPos{0};
  bool isStartSwipe = false;     // not used
  float totalSwipeDistance = 0;  // not used
  float maxSwipeDistance = 0;    // not used

  void OnWake() override;

  void ShowHandGuide();
  void GrandpaStepOneUpTrigger(glm::vec3 pos1, glm::vec3 pos2, std::string animation);
  void GrandpaStepOneDownTrigger(glm::vec3 pos1, glm::vec3 pos2, std::string animation);

  // An injection is playing.
  bool injecting() const { return injecting_; }

 private:
  void StartInjection(bool up, glm::vec3 pos1);
  engine::Routine Inject(bool up, bool first);

  bool injecting_ = false;
  bool firstWasUp_ = false;
};

}  // namespace game
