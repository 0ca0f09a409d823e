#pragma once
// The clips the Seal plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_SEAL_SOUND_NAMES(X)               \
  X(BGM, "radish bgm")                            \
  X(SFX_tusk_chosen_put, "tusk chosen put")       \
  X(SFX_chew_ice_cream, "chew ice cream")         \
  X(Voice_wohohoho, "wohohoho")                   \
  X(Voice_walrus_xray, "walrus_let's xray")       \
  X(Voice_walrus_xray_take, "walrus_let's take")  \
  X(Voice_walrus_pull_teeth, "walrus_pull tusks") \
  X(Voice_walrus_pull_out, "walrus_pull out")     \
  X(Voice_walrus_put_tusks, "walrus_put tusks")   \
  X(Voice_walrus_which_good, "walrus_which good") \
  X(Voice_walrus_tusks_again, "walrus_tusks again")
DENTIST_SOUND_TABLE(SealSoundNames, DENTIST_SEAL_SOUND_NAMES)

}  // namespace game
