#pragma once
// The clips Grandpa Finko plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_GRANDPA_FINKO_SOUND_NAMES(X)                \
  X(BGM, "radish bgm")                                      \
  X(SFX_prick, "prick")                                     \
  X(SFX_push_med, "push med")                               \
  X(SFX_prick_push_med, "prick+push med")                   \
  X(SFX_hammer, "hammer")                                   \
  X(Voice_grandpa_give_injection, "grandpa_give injection") \
  X(Voice_grandpa_I_give, "grandpa_I'll give")              \
  X(Voice_grandpa_create_holes, "grandpa_create holes")     \
  X(Voice_grandpa_lets_create, "grandpa_let's create")      \
  X(Voice_grandpa_put_teeth, "grandpa_put teeth")           \
  X(Voice_grandpa_lets_put, "grandpa_let's put")
DENTIST_SOUND_TABLE(GrandpaFinkoSoundNames, DENTIST_GRANDPA_FINKO_SOUND_NAMES)

}  // namespace game
