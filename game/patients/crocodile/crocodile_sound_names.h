#pragma once
// The clips the Crocodile plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_CROCODILE_SOUND_NAMES(X)                        \
  X(BGM, "radish bgm")                                          \
  X(SFX_extrack_swollen, "extrack swollen")                     \
  X(SFX_attached, "attached")                                   \
  X(SFX_stick_gauzer, "stick gauze")                            \
  X(SFX_remove_gauze, "remove gauze")                           \
  X(Voice_crocodile_remove_fluid, "crocodile_remove fluid")     \
  X(Voice_crocodile_lets_remove, "crocodile_let's remove")      \
  X(Voice_crocodile_put_gauze, "crocodile_put gauze")           \
  X(Voice_crocodile_lets_put, "crocodile_let's put")            \
  X(Voice_crocodile_remove_gauze, "crocodile_remove gauze")     \
  X(Voice_crocodile_remove_gauze2, "crocodile_remove gauze2")   \
  X(Voice_crocodile_apply_ointment, "crocodile_apply ointment") \
  X(Voice_crocodile_lets_apply, "crocodile_let's apply")
DENTIST_SOUND_TABLE(CrocodileSoundName, DENTIST_CROCODILE_SOUND_NAMES)

}  // namespace game
