// How the self-playing demo treats Grandma Finko: it taps the x-ray's
// shutter button when it comes up, then offers her the jewelled set first
// (wrong: she is dazzled, and the tray comes back) and the plain set after
// it, which fits and ends the treatment.
#include "game/autoplay/patient_play.h"

namespace game {
namespace {

using autoplay::PatientPlay;

engine::Routine TakeXRay(PatientPlay& play) {
  // The video plays to the shutter's pause point first (6 s).
  co_await play.TapWhenShown(play.Find("Button1"), 20);
}

engine::Routine PlayGrandmaFinko(PatientPlay& play, int step) {
  if (step == 1) co_await TakeXRay(play);
  if (step == 2) {
    co_await play.PickTrayItem("cell1");
    co_await play.PickTrayItem("cell2");
  }
}

}  // namespace
}  // namespace game

AUTOPLAY_PATIENT("grandmaFinko", game::PlayGrandmaFinko);
