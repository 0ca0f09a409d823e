// The Elephant in the shared game: the first place in the animal hospital's
// roster and its sound names. Its treatment comes with its prefab
// "elephantPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/elephant/elephant_sound_names.h"

DENTIST_ROSTER_ENTRY("elephant", game::HospitalDataMgr::kAnimalRoom, 0);
DENTIST_REGISTER_SOUND_TABLE(ElephantSoundNames, "elephant");
