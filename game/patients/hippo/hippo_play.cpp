// The hippo played by one finger: the drill and the jet held on both bad
// teeth until they report, the suction brought onto the water, and each cap
// dropped on its own tooth.
#include <string>

#include "game/autoplay/patient_play.h"
#include "game/autoplay/tooth_play.h"
#include "game/patients/hippo/hippo_tools.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;

constexpr int kHippoTeeth = 2;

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
      co_await autoplay::DrillTeeth(play, kHippoTeeth);
      break;
    case 2:
      co_await autoplay::WashTeeth(play, kHippoTeeth);
      break;
    case 3:
      co_await play.SuckUpWater(play.Find("Suction"), play.Find("Mouth/water"));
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
