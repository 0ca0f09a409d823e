// Brother Finko in the shared game: the second place in the Finko family
// hospital's roster and its sound names. Its treatment comes with its prefab
// "brotherFinkoPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/brotherFinko/brother_finko_sound_names.h"

DENTIST_ROSTER_ENTRY("brotherFinko", game::HospitalDataMgr::kFinkoFamilyRoom, 1);
DENTIST_REGISTER_SOUND_TABLE(BrotherFinkoSoundNames, "brotherFinko");
