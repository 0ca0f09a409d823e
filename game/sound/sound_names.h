#pragma once
// The names of the clips the game plays: the common table here, and one table
// per patient in the patient's own folder
// (game/patients/elephant/elephant_sound_names.h). `BGM` names a music clip,
// `SFX_...` an effect, `Voice_...` a spoken line; the values are the clip file
// names (several patients share lines, so a constant's name and its value
// need not match: ElephantSoundNames::Voice_elephant_water_out is
// "mommyfinko_water out"). The operation that plays a name decides its folder,
// not the table.
//
//   AudioManager::Instance()->PlayCommoneEffect(CommonSoundNames::SFX_touch, false);
//
// A table is made from a list macro with DENTIST_SOUND_TABLE; it also lists
// its names in `kAll` (constant name, sound name). Every table registers
// itself with the patient whose folders it plays from
// (DENTIST_REGISTER_SOUND_TABLE in a file the program links), so the asset
// build can be checked against all of them.
#include <span>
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

// A table known to the game: its class name, the patient whose folders it
// plays from ("" for the common table) and its names.
struct SoundNameTable {
  std::string_view table;
  std::string_view patient;
  std::span<const SoundNameEntry> entries;
};

// Registers a table (DENTIST_REGISTER_SOUND_TABLE does, from a static
// initialiser); returns true.
bool RegisterSoundNameTable(SoundNameTable table);
// Every registered table, by class name.
std::vector<SoundNameTable> RegisteredSoundNameTables();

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

}  // namespace game

#define DENTIST_SOUND_TABLE_CAT2(a, b) a##b
#define DENTIST_SOUND_TABLE_CAT(a, b) DENTIST_SOUND_TABLE_CAT2(a, b)
// Registers the table class `Table` (in namespace game) as the one of
// `patient` ("" for the common table), from a static initialiser.
#define DENTIST_REGISTER_SOUND_TABLE(Table, patient)                                            \
  [[maybe_unused]] static const bool DENTIST_SOUND_TABLE_CAT(soundTableRegistered_, __LINE__) = \
      ::game::RegisterSoundNameTable({#Table, patient, ::game::Table::kAll})
