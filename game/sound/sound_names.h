#pragma once
// The names of every clip the game plays, one table per patient plus the
// common one. `BGM` names a music clip, `SFX_...` an effect, `Voice_...` a
// spoken line; the values are the clip file names (several patients share
// lines, so a constant's name and its value need not match:
// ElephantSoundNames::Voice_elephant_water_out is "mommyfinko_water out").
// The operation that plays a name decides its folder, not the table.
//
//   AudioManager::Instance()->PlayCommoneEffect(CommonSoundNames::SFX_touch, false);
//
// Each table also lists its names in `kAll` (constant name, sound name), so
// the asset build can be checked against them.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One constant of a table.
struct SoundNameEntry {
  std::string_view constant;
  std::string_view name;
};

// The base of the tables: no names of its own, and three operations that pick
// a name from a list.
class SoundNames {
 public:
  // The name at `index`; "" and "[Exception] Name list index out of range"
  // when the index is outside the list, "" and "[Exception] Name list is null
  // or empty" for an empty list.
  static std::string GetName(const std::vector<std::string>& names, int index);
  // A random name of the whole list ("" and the empty-list message for an empty list).
  static std::string GetRandomName(const std::vector<std::string>& names);
  // A random name with an index from `start` (clamped into the list) up to but
  // not including `end` (clamped to the list's size, never below the clamped
  // start; when both meet, the name at start).
  static std::string GetRandomName(const std::vector<std::string>& names, int start, int end);
  // Without a list there is nothing to pick: "".
  static std::string GetName(int index) { return {}; }
  static std::string GetRandomName() { return {}; }
  static std::string GetRandomName(int start, int end) { return {}; }

  // Reseeds the random picks (tests).
  static void SeedRandom(unsigned seed);
};

#define DENTIST_SOUND_CONSTANT(id, value) static constexpr const char* id = value;
#define DENTIST_SOUND_ENTRY(id, value) SoundNameEntry{#id, value},
#define DENTIST_SOUND_TABLE(Table, LIST)                                  \
  class Table : public SoundNames {                                       \
   public:                                                                \
    LIST(DENTIST_SOUND_CONSTANT)                                          \
    static constexpr SoundNameEntry kAll[] = {LIST(DENTIST_SOUND_ENTRY)}; \
  };

#define DENTIST_COMMON_SOUND_NAMES(X)                         \
  X(SFX_dashed_guideline_shine, "dashed guideline shine")     \
  X(SFX_gum_yellow_guide_shining, "gum yellow guide shining") \
  X(SFX_touch, "touch")                                       \
  X(SFX_shining_dlingling, "shining dlingling")               \
  X(SFX_launch_tool, "launch tool")                           \
  X(SFX_cant_touch, "cant touch")                             \
  X(SFX_scroll_u, "scroll_u")                                 \
  X(SFX_scroll_d2, "scroll_d2")                               \
  X(SFX_menu_tap_shining_for_3, "menu tap shining for 3")     \
  X(SFX_yellow_mouth_loading, "yellow mouth loading")         \
  X(SFX_curtain_loading, "curtain_loading")                   \
  X(SFX_button, "button")                                     \
  X(SFX_brush_teeth_loading, "brush teeth loading")           \
  X(SFX_germ_killed, "germ killed")                           \
  X(SFX_germ_come, "germ come")                               \
  X(SFX_germ_jump, "germ jump")                               \
  X(SFX_click_xray, "click xray")                             \
  X(SFX_drilling, "drilling")                                 \
  X(SFX_squirt, "squirt")                                     \
  X(SFX_absorbing_water, "absorbing water")                   \
  X(SFX_bone_blink, "bone blink")                             \
  X(SFX_tusk_put_in_bowl, "tusk put in bowl")                 \
  X(SFX_teeth_pulled, "teeth pulled")                         \
  X(SFX_wrong, "wrong")
DENTIST_SOUND_TABLE(CommonSoundNames, DENTIST_COMMON_SOUND_NAMES)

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

#define DENTIST_MOM_FINKO_SOUND_NAMES(X)                      \
  X(BGM, "radish bgm")                                        \
  X(SFX_apply_gel, "apply gel")                               \
  X(Voice_mommyfinko_rid_tartar, "mommyfinko_rid tartar")     \
  X(Voice_mommyfinko_let_start, "mommyfinko_let's start")     \
  X(Voice_mommyfinko_wash_flake, "mommyfinko_wash flake")     \
  X(Voice_mommyfinko_Let_use, "mommyfinko_Let's use")         \
  X(Voice_mommyfinko_water_out, "mommyfinko_water out")       \
  X(Voice_mommyfinko_let_suction, "mommyfinko_let's suction") \
  X(Voice_mommyfinko_dental_gel, "mommyfinko_dental gel")     \
  X(Voice_mommyfinko_let_apply, "mommyfinko_let's apply")
DENTIST_SOUND_TABLE(MomFinkoSoundNames, DENTIST_MOM_FINKO_SOUND_NAMES)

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

#define DENTIST_SISTER_FINKO_SOUND_NAMES(X)                     \
  X(BGM, "radish bgm")                                          \
  X(SFX_filling_hole, "filling hole")                           \
  X(SFX_bibibi_light, "bibibi light")                           \
  X(Voice_sisterfinko_pointy_drill, "sisterfinko_pointy drill") \
  X(Voice_sisterfinko_lets_grind, "sisterfinko_let's grind")    \
  X(Voice_sisterfinko_lets_away, "sisterfinko_let's away")      \
  X(Voice_sisterfinko_lets_wash, "sisterfinko_let's wash")      \
  X(Voice_sisterfinko_lets_put, "sisterfinko_let's put")        \
  X(Voice_sisterfinko_lets_harden, "sisterfinko_let's harden")
DENTIST_SOUND_TABLE(SisterFinkoSoundNames, DENTIST_SISTER_FINKO_SOUND_NAMES)

#undef DENTIST_SOUND_TABLE
#undef DENTIST_SOUND_ENTRY
#undef DENTIST_SOUND_CONSTANT

}  // namespace game
