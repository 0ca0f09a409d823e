// Grandpa Finko in the shared game: the sixth place in the Finko family
// hospital's roster and its sound names. Its treatment comes with its prefab
// "grandpaFinkoPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/grandpaFinko/grandpa_finko_sound_names.h"

DENTIST_ROSTER_ENTRY("grandpaFinko", game::HospitalDataMgr::kFinkoFamilyRoom, 5);
DENTIST_REGISTER_SOUND_TABLE(GrandpaFinkoSoundNames, "grandpaFinko");
