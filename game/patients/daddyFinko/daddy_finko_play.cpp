// How the self-playing demo treats Daddy Finko: it taps the x-ray's pause
// buttons as they come, pulls both decayed teeth with the forceps into the
// box, and picks the Finko tooth from the tray.
#include <vector>

#include "game/autoplay/patient_play.h"
#include "game/treatment/forceps_kit.h"

namespace game {
namespace {

constexpr int kPauseButtons = 2;
constexpr int kDecayedTeeth = 2;

using autoplay::PatientPlay;

engine::Routine WatchXRay(PatientPlay& play) {
  for (int i = 1; i <= kPauseButtons; ++i) {
    engine::SceneObject* button = play.Find("StepOne/Button" + std::to_string(i));
    if (!button) continue;
    co_await play.TapWhenShown(button, 15);
    co_await engine::WaitSeconds{0.6f};  // the buttons' double-tap lock
  }
}

engine::Routine PullTeeth(PatientPlay& play) {
  engine::SceneObject* forceps = play.Find("StepTwo/Forceps");
  if (!forceps) co_return;
  engine::Ref<ToothExtraction> extraction(forceps->Get<ToothExtraction>());
  std::vector<PatientPlay::ToothToPull> teeth;
  for (int i = kDecayedTeeth; i >= 1; --i) {
    engine::SceneObject* tooth = play.Find("StepTwo/decayed_" + std::to_string(i));
    engine::Ref<DecayedCtrl> decayed(tooth ? tooth->Get<DecayedCtrl>() : nullptr);
    if (decayed)
      teeth.push_back({play.Find("StepTwo/decayed_" + std::to_string(i) + "Grip"),
                       [decayed] { return !decayed || decayed->bePulledOut; }});
  }
  // The forceps slide in first.
  co_await engine::WaitSeconds{1.6f};
  co_await play.PullTeeth(forceps, std::move(teeth), [extraction] { return !extraction || !extraction->busy(); });
}

engine::Routine PickNewTooth(PatientPlay& play) {
  engine::SceneObject* finko = play.Find("StepThree/Tray/Finko");
  co_await play.WaitFor([&] { return PatientPlay::Shown(finko); }, 3);
  co_await engine::WaitSeconds{1.1f};  // the tray comes in
  if (PatientPlay::Shown(finko)) co_await play.finger().Tap(play.ScreenOf(*finko));
}

engine::Routine PlayDaddyFinko(PatientPlay& play, int step) {
  if (step == 1) co_await WatchXRay(play);
  if (step == 2) co_await PullTeeth(play);
  if (step == 3) co_await PickNewTooth(play);
}

}  // namespace
}  // namespace game

AUTOPLAY_PATIENT("daddyFinko", game::PlayDaddyFinko);
