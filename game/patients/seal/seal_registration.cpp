// The Seal in the shared game: the fifth place in the animal hospital's roster
// and its sound names. Its treatment comes with its prefab "sealPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/seal/seal_sound_names.h"

DENTIST_ROSTER_ENTRY("seal", game::HospitalDataMgr::kAnimalRoom, 4);
DENTIST_REGISTER_SOUND_TABLE(SealSoundNames, "seal");
