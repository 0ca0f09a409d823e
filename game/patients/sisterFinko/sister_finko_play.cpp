// Sister Finko played by one finger: each tool held on both bad teeth until
// they report, and the suction brought onto the water.
#include "game/autoplay/patient_play.h"
#include "game/autoplay/tooth_play.h"
#include "game/patients/sisterFinko/sister_finko_tools.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Routine;

constexpr int kTeeth = 2;

// Holds `tool` (its collider on `tip`) on both bad teeth until `done` says
// each has had what the tool gives, at most `seconds` a tooth.
Routine TreatTeeth(PatientPlay& play, const char* tool, const char* tip, bool (*done)(const ToothCtrlSisterFinko&),
                   float seconds) {
  co_await play.HoldOnEach(play.Find(tool), play.Find(tip), autoplay::TeethOf(play, kTeeth), PatientPlay::When(done),
                           seconds);
}

}  // namespace

Routine PlaySisterFinko(PatientPlay& play, int step) {
  co_await play.finger().Release();  // every step starts with a fresh press
  switch (step) {
    case 1:
      co_await autoplay::DrillTeeth(play, kTeeth);
      break;
    case 2:
      co_await autoplay::WashTeeth(play, kTeeth);
      co_await play.SuckUpWater(play.Find("Suction"), play.Find("Mouth/water"));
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
