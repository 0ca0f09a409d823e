#pragma once
// The clips the Elephant plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_ELEPHANT_SOUND_NAMES(X)                       \
  X(BGM, "radish bgm")                                        \
  X(SFX_apply_gel, "apply gel")                               \
  X(SFX_glass_on, "glass on")                                 \
  X(SFX_harden_light, "harden light")                         \
  X(Voice_elephant_remove_tartar, "elephant_remove tartar")   \
  X(Voice_elephant_wash_flakes, "elephant_wash flakes")       \
  X(Voice_elephant_lets_wash, "elephant_let's wash")          \
  X(Voice_elephant_water_out, "mommyfinko_water out")         \
  X(Voice_elephant_lets_suction, "mommyfinko_let's suction")  \
  X(Voice_elephant_cover_teeth, "elephant_cover teeth")       \
  X(Voice_elephant_lets_cover, "elephant_let's cover")        \
  X(Voice_elephant_lasers_vibrant, "elephant_lasers vibrant") \
  X(Voice_elephant_user_lasers, "elephant_user lasers")
DENTIST_SOUND_TABLE(ElephantSoundNames, DENTIST_ELEPHANT_SOUND_NAMES)

}  // namespace game
