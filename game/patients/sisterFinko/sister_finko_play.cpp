// Sister Finko played by one finger: each tool held on both bad teeth until
// they report, and the suction brought onto the water.
#include <functional>
#include <string>

#include "engine/physics/collider.h"
#include "game/autoplay/patient_play.h"
#include "game/patients/sisterFinko/sister_finko_tools.h"
#include "game/treatment/drag.h"
#include "game/treatment/water_absorption_trigger.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;

constexpr auto Shown = &PatientPlay::Shown;
constexpr int kTeeth = 2;

ToothCtrlSisterFinko* Tooth(PatientPlay& play, int n) {
  SceneObject* o = play.Find("Mouth/Teeth/Tooth" + std::to_string(n));
  return o ? o->Get<ToothCtrlSisterFinko>() : nullptr;
}

// Holds `tool` (its collider on `colliderPath`) on every tooth until `done`
// says the tooth has had what the tool gives, at most `seconds` a tooth.
Routine TreatTeeth(PatientPlay& play, const std::string& toolPath, const std::string& colliderPath,
                   bool (*done)(const ToothCtrlSisterFinko&), float seconds) {
  Ref<SceneObject> tool(play.Find(toolPath));
  co_await play.WaitFor([tool] { return Shown(tool.get()); }, 3);
  if (!Shown(tool.get())) co_return;
  co_await play.finger().Hold(1.f);  // the tool fades in (and the light gets ready)
  SceneObject* hit = play.Find(colliderPath);
  Ref<engine::Collider> collider(hit ? hit->Get<engine::Collider>() : nullptr);
  for (int n = 1; n <= kTeeth && collider; ++n) {
    Ref<ToothCtrlSisterFinko> tooth(Tooth(play, n));
    if (!tooth || done(*tooth)) continue;
    co_await play.BringPoint(
        tool.get(), [&play, collider] { return collider ? play.ScreenOfCollider(*collider) : glm::vec2(0); },
        play.ScreenOfPivot(*tooth->object()), 4, 6);
    co_await play.WaitFor([tooth, done] { return !tooth || done(*tooth); }, seconds);
  }
  co_await play.finger().Release();
}

Routine PlaySuction(PatientPlay& play) {
  SceneObject* suction = play.Find("Suction");
  SceneObject* water = play.Find("Mouth/water");
  Ref<Drag> drag(suction ? suction->Get<Drag>() : nullptr);
  Ref<WaterAbsorptionTrigger> mouth(suction ? suction->Get<WaterAbsorptionTrigger>() : nullptr);
  Ref<engine::CircleCollider> mouthCollider(suction ? suction->Get<engine::CircleCollider>() : nullptr);
  if (!drag || !mouth || !mouthCollider || !water) co_return;
  co_await play.WaitFor([drag] { return !drag || drag->IsActiveAndEnabled(); }, 6);
  if (!drag || !mouth || mouth->triggerLock || !drag->IsActiveAndEnabled()) co_return;
  // Once it touches the water the suction leaves the finger and works by itself.
  co_await play.BringPoint(
      suction, [&play, mouthCollider] { return mouthCollider ? play.ScreenOfCollider(*mouthCollider) : glm::vec2(0); },
      play.ScreenOfPivot(*water), 4, 8, [mouth] { return !mouth || mouth->triggerLock; });
  co_await play.finger().Release();
}

}  // namespace

Routine PlaySisterFinko(PatientPlay& play, int step) {
  co_await play.finger().Release();  // every step starts with a fresh press
  switch (step) {
    case 1:
      co_await TreatTeeth(
          play, "DentalDrill", "DentalDrill/dental_drill", [](const ToothCtrlSisterFinko& t) { return t.drilled(); },
          5);
      break;
    case 2:
      co_await play.WaitArrived(play.Find("WashJet"), play.Find("WashJetPos"), 3);
      co_await TreatTeeth(
          play, "WashJet", "WashJet/Machine/washTrigger", [](const ToothCtrlSisterFinko& t) { return t.washed(); }, 4);
      co_await PlaySuction(play);
      break;
    case 3:
      co_await TreatTeeth(
          play, "resin_filler", "resin_filler/Tip", [](const ToothCtrlSisterFinko& t) { return t.filled(); }, 4);
      break;
    case 4:
      co_await TreatTeeth(
          play, "photocuring_machine", "photocuring_machine/Tip",
          [](const ToothCtrlSisterFinko& t) { return t.hardened(); }, 4);
      break;
    default:
      break;
  }
}

}  // namespace game

AUTOPLAY_PATIENT("sisterFinko", game::PlaySisterFinko);
