// The Crocodile in the shared game: the second place in the animal hospital's
// roster and its sound names. Its treatment comes with its prefab
// "crocodilePatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/crocodile/crocodile_sound_names.h"

DENTIST_ROSTER_ENTRY("crocodile", game::HospitalDataMgr::kAnimalRoom, 1);
DENTIST_REGISTER_SOUND_TABLE(CrocodileSoundName, "crocodile");
