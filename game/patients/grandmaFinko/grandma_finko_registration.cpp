// Grandma Finko in the shared game: the fifth place in the Finko family
// hospital's roster and its sound names. Its treatment comes with its prefab
// "grandmaFinkoPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/grandmaFinko/grandma_finko_sound_names.h"

DENTIST_ROSTER_ENTRY("grandmaFinko", game::HospitalDataMgr::kFinkoFamilyRoom, 4);
DENTIST_REGISTER_SOUND_TABLE(GrandmaFinkoSoundNames, "grandmaFinko");
