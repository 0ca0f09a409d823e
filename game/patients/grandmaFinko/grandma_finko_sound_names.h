#pragma once
// The clips Grandma Finko plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_GRANDMA_FINKO_SOUND_NAMES(X)                \
  X(BGM, "radish bgm")                                      \
  X(SFX_chosen_denture_applied, "chosen denture applied")   \
  X(SFX_jewel_teeth, "jewel teeth")                         \
  X(SFX_knife_teeth, "knife teeth")                         \
  X(Voice_grandma_let_x_ray, "grandma_let's x-ray")         \
  X(Voice_grandma_let_take, "grandma_let's take")           \
  X(Voice_chosen_denture, "grandma_give dentures")          \
  X(Voice_which_denture, "grandma_which denture")           \
  X(Voice_jewel_teeth_too_bright, "jewel teeth too bright") \
  X(Voice_correct_choose, "correct choose")                 \
  X(Voice_grandma_vampire_teeth, "grandma vampire teeth")   \
  X(Voice_vampire_grandma, "vampire grandma")               \
  X(Voice_grandma_teeth_scary, "grandma teeth scary")       \
  X(Voice_new_teeth_come_out, "new teeth come out")
DENTIST_SOUND_TABLE(GrandmaFinkoSoundNames, DENTIST_GRANDMA_FINKO_SOUND_NAMES)

}  // namespace game
