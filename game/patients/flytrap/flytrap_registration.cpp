// The Flytrap in the shared game: the third place in the animal hospital's
// roster and its sound names. Its treatment comes with its prefab
// "flytrapPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/flytrap/flytrap_sound_names.h"

DENTIST_ROSTER_ENTRY("flytrap", game::HospitalDataMgr::kAnimalRoom, 2);
DENTIST_REGISTER_SOUND_TABLE(FlytrapSoundNames, "flytrap");
