#pragma once
// The clips Brother Finko plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_BROTHER_FINKO_SOUND_NAMES(X)                  \
  X(BGM, "radish bgm")                                        \
  X(SFX_dirty_on_tweezer, "dirty on tweezer")                 \
  X(SFX_tweezer_dirty_gone, "tweezer dirty gone")             \
  X(SFX_brush_teeth, "brush teeth")                           \
  X(SFX_water_in_mouth, "water in mouth")                     \
  X(SFX_water_out_mouth, "water out mouth")                   \
  X(SFX_gum_yellow_guide_shining, "gum yellow guide shining") \
  X(Voice_pello_take_out, "pello_take out")                   \
  X(Voice_pello_let_take, "pello_let's take")                 \
  X(Voice_pello_let_brush, "pello_let's brush")               \
  X(Voice_pello_brush_dirty, "pello_brush dirty")             \
  X(Voice_pello_rinse_mouth, "pello_rinse mouth")             \
  X(Voice_pello_time_rinse, "pello_time rinse")
DENTIST_SOUND_TABLE(BrotherFinkoSoundNames, DENTIST_BROTHER_FINKO_SOUND_NAMES)

}  // namespace game
