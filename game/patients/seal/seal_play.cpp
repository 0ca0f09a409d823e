// How the self-playing demo treats the seal: it taps the x-ray button when
// the video waits for it, pulls both broken tusks with the forceps into the
// bowl, and tries the ice cream before it chooses the new tusks, so the
// wrong choice's scene is shown too.
#include <vector>

#include "game/autoplay/patient_play.h"
#include "game/treatment/forceps_kit.h"

namespace game {
namespace {

using autoplay::PatientPlay;

constexpr int kTusks = 2;

engine::Routine TakeXRay(PatientPlay& play) {
  co_await play.TapWhenShown(play.Find("Button1"), 15, "button");
  co_await engine::WaitSeconds{3.f};
  play.Picture("bones");  // lit up with the first "bone blink"
}

engine::Routine PullTusks(PatientPlay& play) {
  engine::SceneObject* forceps = play.Find("StepTwo/Forceps");
  if (!forceps) co_return;
  engine::Ref<ToothExtraction> extraction(forceps->Get<ToothExtraction>());
  // The right tusk first: on the way to the left one the forceps would
  // touch it.
  std::vector<PatientPlay::ToothToPull> tusks;
  for (int i = kTusks; i >= 1; --i) {
    engine::SceneObject* tusk = play.Find("StepTwo/decayed_" + std::to_string(i));
    engine::Ref<DecayedCtrl> decayed(tusk ? tusk->Get<DecayedCtrl>() : nullptr);
    if (decayed)
      tusks.push_back({play.Find("StepTwo/decayed_" + std::to_string(i) + "Grip"),
                       [decayed] { return !decayed || decayed->bePulledOut; }});
  }
  co_await play.WaitArrived(forceps, play.Find("StepTwo/ForcepsPos"));
  co_await play.PullTeeth(forceps, std::move(tusks), [extraction] { return !extraction || !extraction->busy(); });
}

engine::Routine ChooseTusks(PatientPlay& play) {
  co_await play.PickTrayItem("cell2");  // the ice cream: its scene, then the tray again
  co_await engine::WaitSeconds{5.5f};
  play.Picture("ice_cream");  // melted, and the red cross
  co_await play.PickTrayItem("cell1");
  co_await engine::WaitSeconds{4.f};
  play.Picture("new_tusks");
}

engine::Routine PlaySeal(PatientPlay& play, int step) {
  if (step == 1) co_await TakeXRay(play);
  if (step == 2) co_await PullTusks(play);
  if (step == 3) co_await ChooseTusks(play);
}

}  // namespace
}  // namespace game

AUTOPLAY_PATIENT("seal", game::PlaySeal);
