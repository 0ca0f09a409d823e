// The Hippo in the shared game: the sixth place in the animal hospital's roster
// and its sound names. Its treatment comes with its prefab "hippoPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/hippo/hippo_sound_names.h"

DENTIST_ROSTER_ENTRY("hippo", game::HospitalDataMgr::kAnimalRoom, 5);
DENTIST_REGISTER_SOUND_TABLE(HippoSoundNames, "hippo");
