#pragma once
// Grandpa Finko's drilling (step 2):
//   GrandpaDrillCtrl  the drill (a Drag): fades in when shown; turns its head
//                     and moves its trigger to the jaw it is over; drills
//                     (its animator flag on, the "drilling" sound looping)
//                     from the first move of each hold until that hold ends;
//   GrandpaGumCtrl    one stage of a gum: three contacts of the held drill
//                     ("drillObj"), at least timeCount apart, fade it into the
//                     next stage; the gum's last stage sends
//                     "GrandpaGumComplete".
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/animator.h"
#include "engine/ui/image.h"
#include "game/treatment/drag.h"

namespace game {

class GrandpaDrillCtrl : public engine::Named<GrandpaDrillCtrl, Drag> {
 public:
  static constexpr float kFadeInTime = 1.f;
  static constexpr float kUpperColliderY = 234.7f;
  static constexpr float kLowerColliderY = -178.8f;

  engine::Ref<engine::SceneObject> drillNode;
  engine::Ref<engine::PolygonCollider> polygonCollider2D;
  engine::Ref<engine::Animator> animator;
  bool isDrag = false;  // not used
  std::string animName = "start_drill_down";
  engine::Ref<engine::Image> img;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDragMove(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;
  void OnFrame(float dt) override;
  // Turns the head and moves the trigger to the jaw (local y above 0: the upper).
  void AimHead();

  // The drill is drilling: held and moved since the hold began.
  bool drilling() const { return drilling_; }

 private:
  void SetDrilling(bool on);
  bool drilling_ = false;
};

class GrandpaGumCtrl : public engine::Named<GrandpaGumCtrl>, public engine::TriggerHandler {
 public:
  static constexpr int kContactsPerStage = 3;
  static constexpr float kFadeTime = 0.5f;

  engine::Ref<engine::Image> curShow;
  // The next stage's picture (its object carries the next stage's collider
  // and component).
  engine::Ref<engine::Image> nextShow;
  int trigCount = 0;
  float timeDelay = 0.2f;
  float timeCount = 0.2f;
  bool isLast = false;
  // Hidden when the gum is open; may be none.
  engine::Ref<engine::SceneObject> guideObj;

  void OnFrame(float dt) override;
  void OnTriggerBegin(engine::Collider& other) override { Drilled(other); }
  void OnTriggerStay(engine::Collider& other) override { Drilled(other); }

 private:
  void Drilled(engine::Collider& other);
  void MoveOn();
};

}  // namespace game
