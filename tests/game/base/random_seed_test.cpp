// The game's random choices replay with a fixed base: the same use gets the
// same seed again, other uses and other bases their own.
#include "game/base/random_seed.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomSeedTest, AFixedBaseGivesEachUseItsOwnSeedEveryTime) {
  game::FixRandomSeeds(1);
  const uint32_t gate = game::RandomSeed("parental gate");
  EXPECT_EQ(game::RandomSeed("parental gate"), gate);
  EXPECT_NE(game::RandomSeed("voice variants"), gate);
  game::FixRandomSeeds(2);
  EXPECT_NE(game::RandomSeed("parental gate"), gate) << "another seed plays another way";
  game::FixRandomSeeds(1);
  EXPECT_EQ(game::RandomSeed("parental gate"), gate);
}

}  // namespace
