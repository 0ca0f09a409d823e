// Daddy Finko in the shared game: the third place in the Finko family
// hospital's roster and its sound names. Its treatment comes with its prefab
// "daddyFinkoPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/daddyFinko/daddy_finko_sound_names.h"

DENTIST_ROSTER_ENTRY("daddyFinko", game::HospitalDataMgr::kFinkoFamilyRoom, 2);
DENTIST_REGISTER_SOUND_TABLE(DaddyFinkoSoundNames, "daddyFinko");
