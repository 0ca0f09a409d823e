// Mom Finko in the shared game: the first place in the Finko family hospital's
// roster and its sound names. Its treatment comes with its prefab
// "momFinkoPatient".
#include "game/hospital/patient_roster.h"
#include "game/patients/momFinko/mom_finko_sound_names.h"

DENTIST_ROSTER_ENTRY("momFinko", game::HospitalDataMgr::kFinkoFamilyRoom, 0);
DENTIST_REGISTER_SOUND_TABLE(MomFinkoSoundNames, "momFinko");
