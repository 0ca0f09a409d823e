#pragma once
// The clips the Hippo plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_HIPPO_SOUND_NAMES(X)                        \
  X(BGM, "radish bgm")                                      \
  X(SFX_tooth_cap_shining_guide, "tooth cap shining guide") \
  X(SFX_tooth_cap_applied, "tooth cap applied")             \
  X(Voice_hippo_remove, "hippo_let's remove")               \
  X(Voice_hippo_wash_flakes, "hippo_wash flakes")           \
  X(Voice_hippo_wash, "hippo_let's wash")                   \
  X(Voice_hippo_water_out, "mommyfinko_water out")          \
  X(Voice_hippo_suction_repeat, "mommyfinko_let's suction") \
  X(Voice_hippo_treat_cavity, "orangealien_treat cavity")   \
  X(Voice_hippo_which_shape_repeat, "hippo_which shape")
DENTIST_SOUND_TABLE(HippoSoundNames, DENTIST_HIPPO_SOUND_NAMES)

}  // namespace game
