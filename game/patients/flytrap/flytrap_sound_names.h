#pragma once
// The clips the Flytrap plays: music, its own effects (from its effect folder) and
// its spoken lines. The values are clip file names; several patients share
// lines, so a constant's name and its value need not match.
#include "game/sound/sound_names.h"

namespace game {

#define DENTIST_FLYTRAP_SOUND_NAMES(X)                                \
  X(BGM, "radish bgm")                                                \
  X(SFX_one_hit, "one hit")                                           \
  X(SFX_chin_swollen, "chin swollen")                                 \
  X(SFX_therapy_device, "therapy device")                             \
  X(SFX_fly_eaten_by_trap, "fly eaten by trap")                       \
  X(Voice_fly_trap_lets_xray, "fly trap_let's xray")                  \
  X(Voice_fly_trap_lets_take, "fly trap_let's take")                  \
  X(Voice_fly_trap_put_jaw, "fly trap_put jaw")                       \
  X(Voice_fly_trap_lets_put, "fly trap_let's put")                    \
  X(Voice_fly_trap_jaw_back, "fly trap_jaw back")                     \
  X(Voice_fly_trap_treat_chin, "fly trap_treat chin")                 \
  X(Voice_fly_trap_therapy_light, "fly trap_therapy light")           \
  X(Voice_hammer_half, "hammer half")                                 \
  X(Voice_sing_song_choice, "sing song choice")                       \
  X(Voice_microphone_choice, "microphone choice")                     \
  X(Voice_here_it_is_red_light_device, "here it is red light device") \
  X(Voice_that_warm, "that's warm")                                   \
  X(Voice_sing_to_heart_content, "sing to heart's content")
DENTIST_SOUND_TABLE(FlytrapSoundNames, DENTIST_FLYTRAP_SOUND_NAMES)

}  // namespace game
