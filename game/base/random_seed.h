#pragma once
// Seeds for the game's own random choices: which variant of a voice line
// plays, the sums the parental gate asks, which waiting patient calls out,
// which more-apps icon shows. Normally each comes fresh from the system. A
// run that must play the same every time (the monkey replaying its seed)
// fixes them before the game starts: each use then gets its own stream,
// made from the fixed base and the use's name.
//
//   std::mt19937 rng{game::RandomSeed("parental gate")};
#include <cstdint>
#include <string_view>

namespace game {

uint32_t RandomSeed(std::string_view use);
// From now on RandomSeed(use) gives the same seed for the same base and use.
void FixRandomSeeds(uint64_t base);

}  // namespace game
