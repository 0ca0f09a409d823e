// The Lion in the shared game: the fourth place in the animal hospital's
// roster, its sound names and the colour of its ad band. Its treatment comes
// with its prefab "lionPatient".
#include "game/ads/ad_bg_ctrl.h"
#include "game/hospital/patient_roster.h"
#include "game/patients/lion/lion_sound_names.h"

DENTIST_ROSTER_ENTRY("lion", game::HospitalDataMgr::kAnimalRoom, 3);
DENTIST_REGISTER_SOUND_TABLE(LionSoundNames, "lion");
DENTIST_AD_BAND_COLOUR("lion", "52a8ed");
