#pragma once
// SoundType: the button and interface sounds, each loaded from
// "Sounds/SoundEffect/" + the member's name. Buttons name one in their assets
// (by member name); the values are stored as they are.
#include <string>

namespace game {

enum class SoundType : int {
  click1 = 0,
  click2 = 1,
  cheer1 = 2,
  cheer2 = 3,
  bitwave1 = 4,
  bitwave2 = 5,
  computer = 6,
  photo = 7,
  flip = 8,
  starfly = 9,
  starBgExtend = 10,
  bgm = 11,
  attack = 12,
  starArrive = 13,
  click_xray = 14,
  cant_touch = 15,
};

// The member's name ("click_xray"); "" for a value outside the enumeration.
std::string SoundTypeName(SoundType type);

}  // namespace game
