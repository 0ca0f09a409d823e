// Sister Finko in the shared game: the fourth place in the Finko family
// hospital's roster and its sound names. Its treatment comes with its prefab
// "sisterFinkoPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/sisterFinko/sister_finko_sound_names.h"

DENTIST_ROSTER_ENTRY("sisterFinko", game::HospitalDataMgr::kFinkoFamilyRoom, 3);
DENTIST_REGISTER_SOUND_TABLE(SisterFinkoSoundNames, "sisterFinko");
