// The hippo played by one finger: the drill and the jet held on both bad
// teeth until they report, the suction brought onto the water, and each cap
// dropped on its own tooth.
#include <string>

#include "game/autoplay/patient_play.h"
#include "game/patients/hippo/hippo_tools.h"

namespace game {

namespace {

using autoplay::PatientPlay;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;

constexpr int kHippoTeeth = 2;

// Holds `tool` (its collider on `tip`) on both bad teeth until `done` says
// each has had what the tool gives, at most `seconds` a tooth.
Routine TreatHippoTeeth(PatientPlay& play, const char* tool, const char* tip, bool (*done)(const ToothCtrlHippo&),
                        float seconds) {
  co_await play.HoldOnEach(play.Find(tool), play.Find(tip), play.FindNumbered("Mouth/Teeth/Tooth", kHippoTeeth),
                           PatientPlay::When(done), seconds);
}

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
      co_await TreatHippoTeeth(
          play, "DentalDrill", "DentalDrill/dental_drill", [](const ToothCtrlHippo& t) { return t.drilled(); }, 5);
      break;
    case 2:
      co_await play.WaitArrived(play.Find("WashJet"), play.Find("WashJetPos"), 3);
      co_await TreatHippoTeeth(
          play, "WashJet", "WashJet/Machine/washTrigger", [](const ToothCtrlHippo& t) { return t.washed(); }, 4);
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
