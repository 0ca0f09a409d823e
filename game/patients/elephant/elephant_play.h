#pragma once
// How the self-playing demo treats the elephant: step n played with one
// finger on the live patient (the demo has already tapped the step's tool in
// the toolbox, and waits for "FinishStep" afterwards).
//   1. the drill is held on every big lump until it crumbles;
//   2. the water jet is brought onto every flake, then the suction onto the water;
//   3. the gel pen paints every gel mask with strokes across it (four teeth
//      groups, then the two tusks once the whole elephant shows);
//   4. the curing light is shone on both tusks.
// Targets are found by name in the live scene; pieces already done are skipped.
#include "engine/core/routine.h"
#include "game/autoplay/patient_play.h"

namespace game {

engine::Routine PlayElephant(autoplay::PatientPlay& play, int step);

}  // namespace game
