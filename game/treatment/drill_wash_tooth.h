#pragma once
// DrillWashTooth: a decayed tooth that the shared drill (DentalDrillMchineSisterFinko)
// grinds stage by stage and the shared water jet (WashSisterFinko) washes.
// A patient's tooth derives from it and adds what is its own: what happens
// once the decay is gone, what each stage shows besides the dirt, the tools
// only it knows.
//
// Its drilling collider (`topTrigger`) is on at first and off once drilled;
// its washing collider (`washTrigger`) is on once drilled; both are on once
// washed. A tool touching the tooth counts as one contact however many of
// the two it touches (ContactTimer), and every `triggerTime` seconds of
// contact acts once, by the tool's collider name:
//   "dental_drill"  the next decay stage with its dirt; the last stage (once)
//                   plays "shining dlingling" and calls LastStageReached;
//   "washTrigger"   one dirt picture washed off (drilled teeth only); the
//                   last sends "OralIrrigatorFinishListen" and turns the
//                   drilling collider on again;
//   anything else   ToolAction.
// Bus events sent: "WashTriggerEnterSisterFinko" (the tooth; the jet came
// on), "TriggerEnterSisterFinko" (another tool came on; the drill shows the
// chips while the tooth can still be drilled), "TriggerExitSisterFinko" (a
// tool left; the chips stop).
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/contact_timer.h"

namespace game {

class DrillWashTooth : public engine::Named<DrillWashTooth>, public engine::TriggerHandler {
 public:
  // --- Content fields ----------------------------------------------------
  // Decay stages, the first shown at start; the last is the drilled tooth.
  std::vector<engine::Ref<engine::SceneObject>> blackTeethList;
  // Dirt of the drilling: stage n shows picture n - 1 (a tooth may have
  // fewer pictures than stages); the jet washes them off in order.
  std::vector<engine::Ref<engine::Image>> blackDirtyList;
  // Contact time per action.
  float triggerTime = 0.5f;
  engine::Ref<engine::PolygonCollider> topTrigger;
  engine::Ref<engine::BoxCollider> washTrigger;
  // Chips flying while the drill is on the tooth.
  engine::Ref<engine::SkeletonImage> dirtyAnim;

  // --- State ---------------------------------------------------------------
  // Contact time of the tool counted last (each tool has its own).
  float triggerTimeCount = 0;
  int index = 0;
  int washCount = 0;

  // Whether a collider is the shared drill's or the shared jet's.
  static bool IsDrill(const engine::Collider& c) { return c.object()->name() == "dental_drill"; }
  static bool IsJet(const engine::Collider& c) { return c.object()->name() == "washTrigger"; }

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  void OnDisabled() override;

  // The decay is gone (OpenForWashing ran: the wash collider is on).
  bool drilled() const { return drilled_; }
  // Every dirt picture is washed.
  bool washed() const { return washed_; }
  const ContactTimer& contact() const { return contact_; }

 protected:
  // The jet came on (before "WashTriggerEnterSisterFinko").
  virtual void JetEntered() {}
  // Another tool came on (before "TriggerEnterSisterFinko").
  virtual void ToolEntered(engine::Collider&) {}
  // A tool left (after "TriggerExitSisterFinko").
  virtual void ToolLeft(engine::Collider&) {}
  // `triggerTime` of contact by a tool that is neither the drill nor the jet.
  virtual void ToolAction(engine::Collider&) {}
  // A decay stage came, its dirt shown.
  virtual void StageReached() {}
  // The last decay stage came (once): the tooth ends its drilling, calling
  // OpenForWashing when it is ready for the jet.
  virtual void LastStageReached() = 0;

  // Drilling collider off, washing collider on: drilled.
  void OpenForWashing();
  // Starts the tool's contact time again after an action.
  void Restart(engine::Collider& tool);

 private:
  void Count(engine::Collider& tool, float elapsed);
  void Drill(engine::Collider& tool);
  void Wash(engine::Collider& tool);

  ContactTimer contact_;
  bool lastStage_ = false, drilled_ = false, washed_ = false;
};

}  // namespace game
