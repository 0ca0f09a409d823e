// The hippo played by one finger: the drill and the jet held on both bad
// teeth until they report, the suction brought onto the water, and each cap
// dropped on its own tooth.
#include <string>

#include "engine/physics/collider.h"
#include "game/autoplay/patient_play.h"
#include "game/patients/hippo/hippo_tools.h"
#include "game/treatment/drag.h"
#include "game/treatment/water_absorption_trigger.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;

constexpr int kHippoTeeth = 2;

ToothCtrlHippo* HippoTooth(PatientPlay& play, int n) {
  SceneObject* o = play.Find("Mouth/Teeth/Tooth" + std::to_string(n));
  return o ? o->Get<ToothCtrlHippo>() : nullptr;
}

// Holds `tool` (its collider on `colliderPath`) on every tooth until `done`.
Routine TreatHippoTeeth(PatientPlay& play, const std::string& toolPath, const std::string& colliderPath,
                        bool (*done)(const ToothCtrlHippo&), float seconds) {
  Ref<SceneObject> tool(play.Find(toolPath));
  co_await play.WaitFor([tool] { return PatientPlay::Shown(tool.get()); }, 3);
  if (!PatientPlay::Shown(tool.get())) co_return;
  co_await play.finger().Hold(1.f);  // the tool fades in
  SceneObject* hit = play.Find(colliderPath);
  Ref<engine::Collider> collider(hit ? hit->Get<engine::Collider>() : nullptr);
  for (int n = 1; n <= kHippoTeeth && collider; ++n) {
    Ref<ToothCtrlHippo> tooth(HippoTooth(play, n));
    if (!tooth || done(*tooth)) continue;
    co_await play.BringPoint(
        tool.get(), [&play, collider] { return collider ? play.ScreenOfCollider(*collider) : glm::vec2(0); },
        play.ScreenOfPivot(*tooth->object()), 4, 6);
    co_await play.WaitFor([tooth, done] { return !tooth || done(*tooth); }, seconds);
  }
  co_await play.finger().Release();
}

Routine PlayHippoSuction(PatientPlay& play) {
  SceneObject* suction = play.Find("Suction");
  SceneObject* water = play.Find("Mouth/water");
  Ref<Drag> drag(suction ? suction->Get<Drag>() : nullptr);
  Ref<WaterAbsorptionTrigger> mouth(suction ? suction->Get<WaterAbsorptionTrigger>() : nullptr);
  Ref<engine::CircleCollider> tip(suction ? suction->Get<engine::CircleCollider>() : nullptr);
  if (!drag || !mouth || !tip || !water) co_return;
  co_await play.WaitFor([drag] { return !drag || drag->IsActiveAndEnabled(); }, 6);
  if (!drag || !mouth || mouth->triggerLock || !drag->IsActiveAndEnabled()) co_return;
  // Once it touches the water the suction leaves the finger and works by itself.
  co_await play.BringPoint(
      suction, [&play, tip] { return tip ? play.ScreenOfCollider(*tip) : glm::vec2(0); }, play.ScreenOfPivot(*water), 4,
      8, [mouth] { return !mouth || mouth->triggerLock; });
  co_await play.finger().Release();
}

Routine PlayHippoCaps(PatientPlay& play) {
  for (int n = 1; n <= kHippoTeeth; ++n) {
    SceneObject* target = play.Find("StepFour/Target" + std::to_string(n));
    Ref<HippoInstallingToothCtrl> slot(target ? target->Get<HippoInstallingToothCtrl>() : nullptr);
    if (!slot || !slot->triggerObj) continue;
    Ref<SceneObject> cap(slot->triggerObj.get());
    co_await play.WaitFor([slot] { return !slot || slot->timeDelay <= 0; }, 3);
    if (!slot || !cap) continue;
    co_await play.BringPoint(
        cap.get(), [&play, cap] { return cap ? play.ScreenOfPivot(*cap) : glm::vec2(0); }, play.ScreenOfPivot(*target),
        4, 6, [slot] { return !slot || slot->placed(); });
    co_await play.finger().Release();
  }
}

}  // namespace

Routine PlayHippo(PatientPlay& play, int step) {
  co_await play.finger().Release();  // every step starts with a fresh press
  switch (step) {
    case 1:
      co_await TreatHippoTeeth(
          play, "DentalDrill", "DentalDrill/dental_drill", [](const ToothCtrlHippo& t) { return t.drilled(); }, 5);
      break;
    case 2:
      co_await play.WaitArrived(play.Find("WashJet"), play.Find("WashJetPos"), 3);
      co_await TreatHippoTeeth(
          play, "WashJet", "WashJet/Machine/washTrigger", [](const ToothCtrlHippo& t) { return t.washed(); }, 4);
      break;
    case 3:
      co_await PlayHippoSuction(play);
      break;
    case 4:
      co_await PlayHippoCaps(play);
      break;
    default:
      break;
  }
}

}  // namespace game

AUTOPLAY_PATIENT("hippo", game::PlayHippo);
