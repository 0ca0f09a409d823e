#pragma once
// The crocodile's gauze of step 2: the pad tool and the spots it dresses.
//
// CottonCtrl, a Drag tool that hands out one pad at a time. Each time it
// becomes active and on every "ShowCottonCtrl" (a pad has soaked in) it
// counts: while fewer than five pads were handed out it offers a fresh one
// (the tool jumps to the middle of the mouth and the pad fades in over 1 s);
// the next count sends "SuccessCotton". Every frame it turns the pad over
// towards the jaw it is over and moves its trigger box with it.
//
// A pad laid on a spot is let go: it fades out over 0.5 s and stops
// following the finger. That lasts only until the next pad is offered: the
// tool then follows the next press as before, however the last one ended.
// While it has no pad to give (between a pad laid and the next offered, and
// after the last) it neither follows the finger nor dresses a spot.
//
// CottonColliderCtrl, on each gauze spot's 2D trigger. The first pad that
// reaches it ("attached") is let go there; the drained spot fades into the
// gum beneath, the laid pad squashes softly twice while it shows plain, mid
// and soaked yellow ("stick gauze"), and "ShowCottonCtrl" asks for the next
// pad 0.9 s after the pad landed. The soaked pad stays for the tweezers.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"

namespace game {

class CottonCtrl : public engine::Named<CottonCtrl, Drag> {
 public:
  static constexpr int kPads = 5;
  static constexpr float kOfferFade = 1.f;   // a fresh pad fades in over this
  static constexpr float kLetGoFade = 0.5f;  // a laid pad's tool picture fades out over this
  // Trigger box over the upper jaw / over the lower jaw.
  static constexpr glm::vec2 kUpperOffset{-9.6f, 0.f};
  static constexpr glm::vec2 kLowerOffset{-9.6f, -17.1f};

  // The pad's picture.
  engine::Ref<engine::Image> dragImg;
  // The part that turns over with the jaw.
  engine::Ref<engine::SceneObject> dragNode;
  engine::Ref<engine::BoxCollider> boxCollider2D;
  // Pads handed out (counts on past five: the sixth count ends the dressing).
  int count = 0;

  // A pad is there to be laid.
  bool holdsPad() const { return holdsPad_; }
  // "ShowCottonCtrl": the next pad, or "SuccessCotton" after the fifth.
  void ShowCottonCtrl();
  // The pad was laid on a spot: it fades out and stops following the finger.
  void LetGo();

  void OnWake() override;
  void OnEnabled() override;
  void TouchBegan() override;
  void OnFrame(float dt) override;

 private:
  bool holdsPad_ = false;
};

class CottonColliderCtrl : public engine::Named<CottonColliderCtrl>, public engine::TriggerHandler {
 public:
  static constexpr float kRevealSeconds = 1.f;   // the drained spot gives way to the gum
  static constexpr float kSquashSeconds = 0.5f;  // one quarter of the squash
  static constexpr float kSquashScale = 0.95f;
  static constexpr float kStickAfter = 0.1f;
  static constexpr float kLayerFade = 1.f;  // each pad layer fades in over this
  static constexpr float kLayerGap = 0.8f;  // the next layer starts this much later
  static constexpr float kSoakedGap = 1.f;  // after the soaked layer, the others go

  // The laid pad: plain, mid and soaked yellow (transparent until laid).
  engine::Ref<engine::Image> cottonObj, cottonMidObj, cottonYellowObj;
  // The spot still takes a pad.
  bool isCollider = true;
  // The drained spot, and the gum revealed under the pad.
  engine::Ref<engine::Image> pustule, smallPustule, gingiva;
  // The marker over the spot.
  engine::Ref<engine::SceneObject> guideObj;

  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Routine Soak();
};

}  // namespace game
