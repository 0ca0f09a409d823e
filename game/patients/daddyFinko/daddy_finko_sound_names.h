#pragma once
// The clips Daddy Finko plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_DADDY_FINKO_SOUND_NAMES(X)              \
  X(BGM, "radish bgm")                                  \
  X(SFX_teeth_put, "teeth put")                         \
  X(SFX_crash_teeth, "crash teeth")                     \
  X(Voice_grandma_let_take, "grandma_let's take")       \
  X(Voice_daddyfinko_pull_out, "daddyfinko_pull out")   \
  X(Voice_daddyfinko_let_pull, "daddyfinko_let's pull") \
  X(Voice_daddyfinko_put_teeth, "daddyfinko_put teeth") \
  X(Voice_daddyfinko_put_in, "daddyfinko_put in")       \
  X(Voice_walrus_which_good, "walrus_which good")
DENTIST_SOUND_TABLE(DaddyFinkoSoundNames, DENTIST_DADDY_FINKO_SOUND_NAMES)

}  // namespace game
