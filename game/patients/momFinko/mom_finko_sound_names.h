#pragma once
// The clips Mom Finko plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_MOM_FINKO_SOUND_NAMES(X)                      \
  X(BGM, "radish bgm")                                        \
  X(SFX_apply_gel, "apply gel")                               \
  X(Voice_mommyfinko_rid_tartar, "mommyfinko_rid tartar")     \
  X(Voice_mommyfinko_let_start, "mommyfinko_let's start")     \
  X(Voice_mommyfinko_wash_flake, "mommyfinko_wash flake")     \
  X(Voice_mommyfinko_Let_use, "mommyfinko_Let's use")         \
  X(Voice_mommyfinko_water_out, "mommyfinko_water out")       \
  X(Voice_mommyfinko_let_suction, "mommyfinko_let's suction") \
  X(Voice_mommyfinko_dental_gel, "mommyfinko_dental gel")     \
  X(Voice_mommyfinko_let_apply, "mommyfinko_let's apply")
DENTIST_SOUND_TABLE(MomFinkoSoundNames, DENTIST_MOM_FINKO_SOUND_NAMES)

}  // namespace game
