#pragma once
// The clips Sister Finko plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_SISTER_FINKO_SOUND_NAMES(X)                     \
  X(BGM, "radish bgm")                                          \
  X(SFX_filling_hole, "filling hole")                           \
  X(SFX_bibibi_light, "bibibi light")                           \
  X(Voice_sisterfinko_pointy_drill, "sisterfinko_pointy drill") \
  X(Voice_sisterfinko_lets_grind, "sisterfinko_let's grind")    \
  X(Voice_sisterfinko_lets_away, "sisterfinko_let's away")      \
  X(Voice_sisterfinko_lets_wash, "sisterfinko_let's wash")      \
  X(Voice_sisterfinko_lets_put, "sisterfinko_let's put")        \
  X(Voice_sisterfinko_lets_harden, "sisterfinko_let's harden")
DENTIST_SOUND_TABLE(SisterFinkoSoundNames, DENTIST_SISTER_FINKO_SOUND_NAMES)

}  // namespace game
