// How the self-playing demo treats the lion: step n played with one finger
// on the live patient (the demo has already tapped the step's tool in the
// toolbox, and waits for "FinishStep" afterwards).
//   1. the ointment applicator is brought onto the spots of each sore area
//      until enough of them are covered;
//   2. a gel colour is taken from the tray, then the gel tool scrubs the
//      upper mask with its upper tip and the lower mask with its lower tip;
//   3. the curing light is held on the lion's mouth until the teeth are white.
// Targets are found by name in the live scene; pieces already done are skipped.
#include <string>
#include <vector>

#include "game/autoplay/patient_play.h"
#include "game/hospital/treatment_tool_cell.h"
#include "game/patients/lion/lion_tools.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Routine;
using engine::SceneObject;

constexpr int kSpotsPerArea = 20;

// --- Step 1: the applicator over the spots ------------------------------------------------

Routine PlayOintment(PatientPlay& play) {
  engine::Ref<SceneObject> tool(play.Find("OintmentMachine"));
  SceneObject* nib = play.Find("OintmentMachine/ointmentMachineTrigger");
  // The applicator slides in once the glow has flashed twice.
  co_await play.WaitArrived(tool.get(), play.Find("OintmentMachinePos"), 8);
  for (int a = 1; a <= 2; ++a) {
    const std::string areaPath = "MouthCavity/OintmentArea" + std::to_string(a);
    SceneObject* areaObj = play.Find(areaPath);
    engine::Ref<PillTriggerCtrlForLion> area(areaObj ? areaObj->Get<PillTriggerCtrlForLion>() : nullptr);
    for (int s = 1; s <= kSpotsPerArea && area && tool; ++s) {
      if (float(area->childCount) >= area->targetCount) break;  // the wipe shows the treated gum
      SceneObject* spot = play.Find(areaPath + "/OintmentPaper" + std::to_string(a) + "/Spot" + std::to_string(s));
      if (!PatientPlay::Shown(spot)) continue;
      co_await play.Bring(tool.get(), nib, play.ScreenOfPivot(*spot), 2);
    }
    if (a == 1) {
      co_await play.finger().Hold(0.4f);
      play.Picture("wipe");  // the treated gum coming out under the ointment
    }
  }
  co_await play.finger().Release();
}

// --- Step 2: the gel tool over both masks ----------------------------------------------------

Routine PlayGel(PatientPlay& play) {
  // The treatment room's tray offers the gel colours (any one will do).
  if (!play.runtime().FindAll<TreatmentToolCell>(true).empty()) co_await play.PickTrayItem("cell1");
  SceneObject* tool = play.Find("GelTool");
  co_await play.WaitArrived(tool, play.Find("GelToolPos"), 3);
  // Paths of the tool's pivot in each mask's units: each tip sits beside the
  // pivot (the upper one above it, the lower one below), so the pivot runs
  // below the upper mask's middle and above the lower one's, and stays on
  // the side of the mouth's middle line that hands it the right tip.
  const std::vector<glm::vec2> upper = {{-480, -30}, {460, -30}, {460, -62}, {-480, -62}};
  const std::vector<glm::vec2> lower = {{-480, 82}, {460, 82}, {460, 42}, {-480, 42}};
  SceneObject* upperMask = play.Find("MouthCavity/GelMaskUpper");
  SceneObject* lowerMask = play.Find("MouthCavity/GelMaskLower");
  if (PatientPlay::Shown(upperMask)) co_await play.PaintMask(tool, upperMask, upper);
  play.Picture("upper_gel");
  if (PatientPlay::Shown(lowerMask)) co_await play.PaintMask(tool, lowerMask, lower);
  co_await play.finger().Release();
}

// --- Step 3: the light on the mouth -------------------------------------------------------------

Routine PlayHardening(PatientPlay& play) {
  SceneObject* light = play.Find("RayMachine");
  SceneObject* beam = play.Find("RayMachine/blueLight");
  SceneObject* mouthObj = play.Find("LionBg/Mouth");
  engine::Ref<MouthCtrlLion> mouth(mouthObj ? mouthObj->Get<MouthCtrlLion>() : nullptr);
  co_await play.WaitArrived(light, play.Find("RayMachinePos"), 3);
  if (!mouth || !light) co_return;
  engine::Ref<SceneObject> beamRef(beam);
  auto beamPoint = [&play, beamRef] { return beamRef ? play.ScreenOfPivot(*beamRef) : play.finger().position(); };
  auto halfLit = [mouth] { return !mouth || mouth->timeCount >= 0.5f * mouth->animationTime; };
  // The beam starts to light the teeth on its way to the middle of the mouth.
  co_await play.BringPoint(light, beamPoint, play.ScreenOfPivot(*mouthObj), 4, 4, halfLit);
  play.Picture("light");  // the teeth half white under the beam
  co_await play.Bring(light, beam, play.ScreenOfPivot(*mouthObj));
  // Held there until the teeth are white; the light then goes by itself.
  co_await play.WaitFor([mouth] { return !mouth || mouth->isSend; }, mouth->animationTime + 2);
  co_await play.finger().Release();
  engine::Ref<SceneObject> smile(play.Find("LionBg/SmileTeeth"));
  co_await play.WaitFor([smile] { return PatientPlay::Shown(smile.get()); }, 2);
  play.Picture("smile");
}

Routine PlayLion(PatientPlay& play, int step) {
  co_await play.finger().Release();  // every step starts with a fresh press
  switch (step) {
    case 1:
      co_await PlayOintment(play);
      break;
    case 2:
      co_await PlayGel(play);
      break;
    case 3:
      co_await PlayHardening(play);
      break;
    default:
      break;
  }
}

}  // namespace
}  // namespace game

AUTOPLAY_PATIENT("lion", game::PlayLion);
