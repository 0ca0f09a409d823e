#pragma once
// Play-script help for patients whose teeth are of the kit's drill-and-wash
// kind (game/treatment/drill_wash_tooth.h), on the layout such a patient's
// prefab keeps: the teeth "Mouth/Teeth/Tooth1", "Tooth2"...; the drill
// "DentalDrill" with its collider on "DentalDrill/dental_drill"; the water
// jet "WashJet", which slides in onto "WashJetPos", with its collider on
// "WashJet/Machine/washTrigger".
//
//   case 1: co_await autoplay::DrillTeeth(play, 2); break;
//   case 2: co_await autoplay::WashTeeth(play, 2); break;
#include <vector>

#include "engine/core/routine.h"
#include "game/autoplay/patient_play.h"

namespace game::autoplay {

// Where the patient's teeth stand: Tooth1 ... Tooth<teeth>.
std::vector<engine::SceneObject*> TeethOf(PatientPlay& play, int teeth);
// Holds the drill on each tooth until its decay is gone. Ends with the finger up.
engine::Routine DrillTeeth(PatientPlay& play, int teeth);
// Waits for the jet to slide in, then holds it on each tooth until it is
// washed. Ends with the finger up.
engine::Routine WashTeeth(PatientPlay& play, int teeth);

}  // namespace game::autoplay
