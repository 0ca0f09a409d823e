/*
 * Hands HoldOnEach a tool, the part with its collider, the teeth and a done test read from each
 * tooth's DrillWashTooth; a tooth without that component counts as done and is passed over.
 */
#include "game/autoplay/tooth_play.h"

#include "game/treatment/drill_wash_tooth.h"

namespace game::autoplay {

std::vector<engine::SceneObject*> TeethOf(PatientPlay& play, int teeth) {
  return play.FindNumbered("Mouth/Teeth/Tooth", teeth);
}

engine::Routine DrillTeeth(PatientPlay& play, int teeth) {
  co_await play.HoldOnEach(play.Find("DentalDrill"), play.Find("DentalDrill/dental_drill"), TeethOf(play, teeth),
                           PatientPlay::When<DrillWashTooth>([](const DrillWashTooth& t) { return t.drilled(); }), 5);
}

engine::Routine WashTeeth(PatientPlay& play, int teeth) {
  // HoldOnEach waits for the jet to show, not for its slide to end.
  co_await play.WaitArrived(play.Find("WashJet"), play.Find("WashJetPos"), 3);
  co_await play.HoldOnEach(play.Find("WashJet"), play.Find("WashJet/Machine/washTrigger"), TeethOf(play, teeth),
                           PatientPlay::When<DrillWashTooth>([](const DrillWashTooth& t) { return t.washed(); }), 4);
}

}  // namespace game::autoplay
