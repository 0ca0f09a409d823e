#include "game/patients/elephant/elephant_play.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/patients/elephant/elephant_patient_ctrl.h"
#include "game/patients/elephant/elephant_tools.h"
#include "game/treatment/drag.h"
#include "game/treatment/draw_pen_ctrl.h"
#include "game/treatment/water_absorption_trigger.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Routine;
using engine::SceneObject;

constexpr auto Shown = &PatientPlay::Shown;

// --- Step 1: the drill on every lump ----------------------------------------------------

Routine PlayDrilling(PatientPlay& play) {
  engine::Ref<SceneObject> drill(play.Find("drillObj"));
  co_await play.WaitFor([drill] { return Shown(drill.get()); }, 3);
  if (!Shown(drill.get())) co_return;
  co_await play.finger().Hold(1.f);  // the drill fades in
  engine::Ref<engine::PolygonCollider> collider(drill->Get<engine::PolygonCollider>());
  if (!collider) co_return;
  for (int i = 1; i <= ElephantPatientCtrl::kBigTartars; ++i) {
    SceneObject* hit = play.Find("MouthCavity/StepOne/BigTartar" + std::to_string(i) + "/Hit");
    auto* lump = hit ? hit->Get<BigTartarCtrlElephant>() : nullptr;
    if (!Shown(hit) || !lump || lump->isFirst) continue;
    co_await play.BringPoint(
        drill.get(), [&play, collider] { return collider ? play.ScreenOfCollider(*collider) : glm::vec2(0); },
        play.ScreenOfPivot(*hit));
    if (!drill) co_return;
    engine::Ref<BigTartarCtrlElephant> ref(lump);
    co_await play.WaitFor([ref] { return !ref || ref->isFirst; }, 2);
  }
  co_await play.finger().Release();
}

// --- Step 2: the jet on every flake, then the suction on the water ------------------------

Routine PlayWashing(PatientPlay& play) {
  SceneObject* jet = play.Find("RushMachine");
  SceneObject* nozzle = play.Find("RushMachine/Rush_machineNode");
  co_await play.WaitArrived(jet, play.Find("RushMachinePos"), 3);
  engine::Ref<engine::BoxCollider> nozzleCollider(nozzle ? nozzle->Get<engine::BoxCollider>() : nullptr);
  co_await play.WaitFor([nozzleCollider] { return !nozzleCollider || nozzleCollider->enabled(); }, 1);
  for (int i = 1; i <= ElephantPatientCtrl::kSmallTartars; ++i) {
    SceneObject* flake = play.Find("MouthCavity/StepTwo/SmallTartar" + std::to_string(i));
    auto* ctrl = flake ? flake->Get<SmallTartarCtrlElephant>() : nullptr;
    if (!Shown(flake) || !ctrl || ctrl->washed()) continue;
    co_await play.Bring(jet, nozzle, play.ScreenOfPivot(*flake));
  }
  co_await play.finger().Release();

  // The suction comes once the last flake has reported (a second after it is washed).
  SceneObject* suction = play.Find("AbsorbMachine");
  SceneObject* water = play.Find("MouthCavity/StepTwo/water");
  engine::Ref<Drag> drag(suction ? suction->Get<Drag>() : nullptr);
  engine::Ref<WaterAbsorptionTrigger> mouth(suction ? suction->Get<WaterAbsorptionTrigger>() : nullptr);
  engine::Ref<engine::CircleCollider> mouthCollider(suction ? suction->Get<engine::CircleCollider>() : nullptr);
  if (!drag || !mouth || !mouthCollider || !water) co_return;
  co_await play.WaitFor([drag] { return !drag || drag->IsActiveAndEnabled(); }, 6);
  if (!drag || !mouth || !mouthCollider || mouth->triggerLock || !drag->IsActiveAndEnabled()) co_return;
  // Once it touches the water the suction leaves the finger and works by itself.
  co_await play.BringPoint(
      suction, [&play, mouthCollider] { return mouthCollider ? play.ScreenOfCollider(*mouthCollider) : glm::vec2(0); },
      play.ScreenOfPivot(*water), 4, 8, [mouth] { return !mouth || mouth->triggerLock; });
  co_await play.finger().Release();
}

// --- Step 3: the gel pen over every mask ---------------------------------------------------

Routine PlayGel(PatientPlay& play) {
  engine::Ref<SceneObject> pen(play.Find("DrawPen"));
  co_await play.WaitFor([pen] { return Shown(pen.get()); }, 3);
  if (!Shown(pen.get())) co_return;
  co_await play.finger().Hold(1.f);  // the pen fades in
  // From the pen's home (right, below the middle) each next group lies across
  // one middle line of the mouth, so the pen always enters the zone that
  // hands it the right tip.
  const std::vector<glm::vec2> teeth = {{-215, 35}, {215, 35}, {215, -35}, {-215, -35}};
  for (const char* name : {"GelMask4", "GelMask2", "GelMask1", "GelMask3"}) {
    SceneObject* mask = play.Find(std::string("MouthCavity/StepThree/") + name);
    if (!Shown(mask) || !pen) continue;
    co_await play.PaintMask(pen.get(), mask, teeth);
  }
  co_await play.finger().Release();

  // The whole elephant: the pen comes back home with the two tusk masks.
  engine::Ref<SceneObject> left(play.Find("ElephantBg/ElephantTrans/IvoryLeft/Guide/Mask"));
  engine::Ref<SceneObject> right(play.Find("ElephantBg/ElephantTrans/IvoryRight/Guide/Mask"));
  co_await play.WaitFor([pen, left, right] { return Shown(pen.get()) && (Shown(left.get()) || Shown(right.get())); },
                        6);
  const std::vector<glm::vec2> tusk = {{-35, 125}, {0, 40}, {5, -60}, {-10, -130}};
  for (const engine::Ref<SceneObject>& mask : {right, left})
    if (pen && mask) co_await play.PaintMask(pen.get(), mask.get(), tusk);
  co_await play.finger().Release();
}

// --- Step 4: the light on both tusks -------------------------------------------------------

Routine PlayLight(PatientPlay& play) {
  SceneObject* light = play.Find("RayMachine");
  SceneObject* beam = play.Find("RayMachine/Ray_machineLight");
  co_await play.WaitArrived(light, play.Find("RayMachinePos"), 3);
  for (const char* name : {"IvoryRight", "IvoryLeft"}) {
    SceneObject* tusk = play.Find(std::string("ElephantBg/ElephantTrans/") + name);
    auto* ivory = tusk ? tusk->Get<IvoryCtrl>() : nullptr;
    if (!Shown(tusk) || !ivory || ivory->isFirst) continue;
    co_await play.Bring(light, beam, play.ScreenOfPivot(*tusk));
  }
  co_await play.finger().Release();
}

}  // namespace

Routine PlayElephant(PatientPlay& play, int step) {
  co_await play.finger().Release();  // every step starts with a fresh press
  switch (step) {
    case 1:
      co_await PlayDrilling(play);
      break;
    case 2:
      co_await PlayWashing(play);
      break;
    case 3:
      co_await PlayGel(play);
      break;
    case 4:
      co_await PlayLight(play);
      break;
    default:
      break;
  }
}

}  // namespace game

AUTOPLAY_PATIENT("elephant", game::PlayElephant);
