#pragma once
// The clips the Lion plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_LION_SOUND_NAMES(X)                       \
  X(BGM, "radish bgm")                                    \
  X(SFX_touch_green_gel, "touch green gel")               \
  X(SFX_apply_green_gel, "apply green gel")               \
  X(SFX_apply_gum_ointment, "apply gum ointment")         \
  X(SFX_dashed_guideline_shine, "dashed guideline shine") \
  X(SFX_glass_fly_on_lion, "glass fly on lion")           \
  X(SFX_harden_light, "harden light")                     \
  X(Voice_lion_put_ointment, "lion_put ointment")         \
  X(Voice_lion_apply_ointment, "lion_apply ointment")     \
  X(Voice_lion_which_color, "lion_which color")           \
  X(Voice_lion_apply_gel, "lion_apply gel")               \
  X(Voice_lion_will_shine, "lion_will shine")             \
  X(Voice_lion_shine_some, "lion_shine some")
DENTIST_SOUND_TABLE(LionSoundNames, DENTIST_LION_SOUND_NAMES)

}  // namespace game
