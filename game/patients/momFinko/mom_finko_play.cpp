// How the self-playing demo treats Mom Finko: step n played with one finger
// on the live patient (the demo has already tapped the step's tool in the
// toolbox, and waits for "FinishStep" afterwards).
//   1. once the grinder has slid in, its head is held on every deposit until
//      it fades;
//   2. once the irrigator has slid in, its jet is brought onto every flake;
//   3. the suction tube is brought down onto the water (it sucks by itself);
//   4. the gel applicator's tip is rubbed over the zones of every sore spot.
// Targets are found by name in the live scene; pieces already done are skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/autoplay/gel_play.h"
#include "game/autoplay/patient_play.h"
#include "game/patients/momFinko/mom_finko_tools.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;

constexpr auto Shown = &PatientPlay::Shown;

// The screen point of the first shown collider of `paths` (the tool's part
// in use), or the finger's own point when none shows.
glm::vec2 ShownColliderPoint(PatientPlay& play, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    SceneObject* o = play.Find(path);
    engine::Collider* c = o ? o->Get<engine::Collider>() : nullptr;
    if (Shown(o) && c) return play.ScreenOfCollider(*c);
  }
  return play.finger().position();
}

// A tool worked on a row of pieces: the tool and the marker it slides in
// onto, its working part (the first shown collider of `part`), the pieces
// ("<pieces>1", "<pieces>2"...) and when a piece is done.
struct Work {
  std::string tool, home;
  std::vector<std::string> part;
  std::string pieces;
  std::function<bool(SceneObject&)> done;
};

// Waits for the tool to slide in, brings its working part onto every piece
// not done yet until it is, then lifts the finger.
Routine WorkOnEach(PatientPlay& play, const Work& work) {
  Ref<SceneObject> tool(play.Find(work.tool));
  co_await play.WaitArrived(tool.get(), play.Find(work.home), 6);
  if (!Shown(tool.get())) co_return;
  // Named, not temporaries of the awaited call: they live in the routine's frame.
  std::function<glm::vec2()> point = [&play, &work] { return ShownColliderPoint(play, work.part); };
  for (int i = 1;; ++i) {
    Ref<SceneObject> piece(play.Find(work.pieces + std::to_string(i)));
    if (!piece) break;
    if (!Shown(piece.get()) || work.done(*piece)) continue;
    std::function<bool()> worked = [piece, &work] { return !piece || work.done(*piece); };
    co_await play.BringPoint(tool.get(), point, play.ScreenOfPivot(*piece), 4, 4, worked);
    co_await play.WaitFor(worked, 2);
    if (!tool) co_return;
  }
  co_await play.finger().Release();
}

// --- Step 1: the grinder on every deposit, until it fades ---------------------------------

Routine PlayGrinding(PatientPlay& play) {
  const Work grinding{"TeetherMachine",
                      "TeetherMachinePos",
                      {"TeetherMachine/Up/Head/TeetherMachineHead", "TeetherMachine/Down/Head/TeetherMachineHead"},
                      "StepOne/Tartar",
                      [](SceneObject& deposit) {
                        auto* d = deposit.Get<MomFinkoTartarStepOne>();
                        return !d || d->isSuccessful;
                      }};
  co_await WorkOnEach(play, grinding);
}

// --- Step 2: the jet on every flake (one touch is enough) ---------------------------------

Routine PlayWashing(PatientPlay& play) {
  const Work washing{"OralIrrigator",
                     "OralIrrigatorPos",
                     {"OralIrrigator/WaterJet/oralIrrigatorCollider"},
                     "StepTwo/Flake",
                     [](SceneObject& flake) {
                       auto* f = flake.Get<MomFinkoTartarStepTwo>();
                       return !f || f->isFirstUse;
                     }};
  co_await WorkOnEach(play, washing);
}

// --- Step 3: the suction tube into the water ----------------------------------------------

Routine PlaySuction(PatientPlay& play) {
  co_await play.SuckUpWater(play.Find("Suction"), play.Find("WaterRoot/water"), 4);
}

// --- Step 4: gel on every sore spot -------------------------------------------------------

Routine PlayGel(PatientPlay& play) {
  Ref<SceneObject> filer(play.Find("StepFour/DentalFiler"));
  co_await play.WaitFor([filer] { return Shown(filer.get()); }, 3);
  if (!Shown(filer.get())) co_return;
  co_await play.finger().Hold(1.f);  // the applicator fades in
  const std::vector<std::string> nib = {"StepFour/DentalFiler/dental_fillerTrigger"};
  std::function<glm::vec2()> tip = [&play, &nib] { return ShownColliderPoint(play, nib); };
  for (int i = 1;; ++i) {
    SceneObject* spot = play.Find("GelSpots/Pill" + std::to_string(i));
    if (!spot) break;
    co_await autoplay::AnointTarget(play, filer.get(), tip, spot);
    if (!filer) co_return;
  }
  co_await play.finger().Release();
}

Routine PlayMomFinko(PatientPlay& play, int step) {
  co_await play.finger().Release();  // every step starts with a fresh press
  switch (step) {
    case 1:
      co_await PlayGrinding(play);
      break;
    case 2:
      co_await PlayWashing(play);
      break;
    case 3:
      co_await PlaySuction(play);
      break;
    case 4:
      co_await PlayGel(play);
      break;
    default:
      break;
  }
}

}  // namespace

AUTOPLAY_PATIENT("momFinko", PlayMomFinko);

}  // namespace game
