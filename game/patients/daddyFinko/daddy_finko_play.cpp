// How the self-playing demo treats Daddy Finko: it taps the x-ray's pause
// buttons as they come, pulls both decayed teeth with the forceps into the
// box, and picks the Finko tooth from the tray.
#include "game/autoplay/patient_play.h"
#include "game/patients/daddyFinko/forceps_kit.h"

namespace game {
namespace {

constexpr int kPauseButtons = 2;
constexpr int kDecayedTeeth = 2;

bool Shown(engine::SceneObject* o) { return o && o->activeInHierarchy(); }

engine::Routine WatchXRay(autoplay::PatientPlay& play) {
  for (int i = 1; i <= kPauseButtons; ++i) {
    engine::SceneObject* button = play.Find("StepOne/Button" + std::to_string(i));
    if (!button) continue;
    co_await play.WaitFor([&] { return Shown(button); }, 15);
    if (!Shown(button)) continue;
    co_await engine::WaitSeconds{0.5f};
    co_await play.finger().Tap(play.ScreenOf(*button));
    co_await engine::WaitSeconds{0.6f};  // the buttons' double-tap lock
  }
}

engine::Routine PullTeeth(autoplay::PatientPlay& play) {
  engine::SceneObject* step = play.Find("StepTwo");
  engine::SceneObject* forceps = play.Find("StepTwo/Forceps");
  if (!step || !forceps) co_return;
  auto* extraction = forceps->Get<ToothExtraction>();
  // The forceps slide in first.
  co_await engine::WaitSeconds{1.6f};
  for (int i = kDecayedTeeth; i >= 1; --i) {
    engine::SceneObject* tooth = play.Find("StepTwo/decayed_" + std::to_string(i));
    engine::SceneObject* grip = play.Find("StepTwo/decayed_" + std::to_string(i) + "Grip");
    auto* decayed = tooth ? tooth->Get<DecayedCtrl>() : nullptr;
    if (!decayed || !grip || decayed->bePulledOut) continue;
    co_await play.WaitFor([&] { return Shown(forceps) && (!extraction || !extraction->busy()); }, 5);
    co_await play.Bring(forceps, forceps, play.ScreenOfLocal(*step, grip->rect().localPosition()), 4, 3);
    co_await play.WaitFor([&] { return decayed->bePulledOut; }, 2);
    co_await play.finger().Release();
    // The forceps carry the tooth to the box and come back.
    co_await engine::WaitSeconds{0.5f};
    co_await play.WaitFor([&] { return !Shown(forceps) || !extraction || !extraction->busy(); }, 6);
  }
}

engine::Routine PickNewTooth(autoplay::PatientPlay& play) {
  engine::SceneObject* finko = play.Find("StepThree/Tray/Finko");
  co_await play.WaitFor([&] { return Shown(finko); }, 3);
  co_await engine::WaitSeconds{1.1f};  // the tray comes in
  if (Shown(finko)) co_await play.finger().Tap(play.ScreenOf(*finko));
}

engine::Routine PlayDaddyFinko(autoplay::PatientPlay& play, int step) {
  if (step == 1) co_await WatchXRay(play);
  if (step == 2) co_await PullTeeth(play);
  if (step == 3) co_await PickNewTooth(play);
}

}  // namespace
}  // namespace game

AUTOPLAY_PATIENT("daddyFinko", game::PlayDaddyFinko);
