// Files the game writes survive the game being killed while it writes them:
// a child process saves again and again and is killed at a random moment,
// many times over; after each kill the next start must read the whole old
// or the whole new file, and every value saved before is still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "tests/engine/core/kill_child.h"

using namespace engine;
using killtest::WriteAndKill;
namespace fs = std::filesystem;

namespace {

struct KillTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = (fs::temp_directory_path() / ("kill-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    fs::remove_all(dir);
    Log::SetEcho(true);
  }
};

// Each save adds a key and moves "generation" on; the filler makes a save
// several write chunks long, so that kills land inside writes too.
TEST_F(KillTest, SettingsKeepEverySavedValueAcrossKills) {
  std::mt19937 random(19);
  const std::string filler(30000, 'f');
  int saved = -1;  // the last save known to be finished
  int kills = 0, losses = 0;
  for (int round = 0; round < 150; ++round) {
    const int last = WriteAndKill(saved + 1, random, 15000, [&](int n) {
      StoredSettings s(dir + "/settings.json");
      s.Load();
      s.SetInt("generation", n);
      s.SetInt("key" + std::to_string(n), n);
      s.SetString("filler", filler);
      return s.Save();
    });
    ++kills;
    // The next start.
    Log::Clear();
    StoredSettings next(dir + "/settings.json");
    next.Load();
    ASSERT_FALSE(Log::Contains("damaged")) << "round " << round;
    const int generation = next.GetInt("generation", -1);
    // Finished saves are all there; one more may have landed before the kill.
    EXPECT_TRUE(generation == last || generation == last + 1)
        << "round " << round << ": " << generation << " after " << last;
    for (int k = 0; k <= std::max(generation, last); ++k)
      if (next.GetInt("key" + std::to_string(k), -1) != k) ++losses;
    EXPECT_EQ(next.GetString("filler"), generation >= 0 ? filler : "");
    saved = std::max(generation, last);
  }
  EXPECT_EQ(losses, 0);
  EXPECT_GE(saved, 100) << "the writer hardly ever finished a save: the kills tested little";
  std::printf("[ kills    ] %d kills of the settings writer, %d saves, %d values lost\n", kills, saved + 1, losses);
}

// Whole files replaced atomically (the content catalogue, screenshots): the
// file is always one of the versions written, whole.
TEST_F(KillTest, AtomicallyReplacedFilesAreAlwaysWhole) {
  std::mt19937 random(7);
  const std::string path = dir + "/cache/catalog.json";
  auto version = [](int n) { return std::string(200000 + n % 3 * 1000, char('a' + n % 26)); };
  int kills = 0, torn = 0;
  int current = -1;  // the version in the file before this round
  for (int round = 0; round < 150; ++round) {
    const int first = round * 1000;
    const int last = WriteAndKill(first, random, 6000, [&](int n) { return WriteFileAtomic(path, version(n)); });
    ++kills;
    std::optional<std::string> now = ReadFile(path);
    // The last finished version, or the one whose rename beat the kill.
    const int candidates[] = {last >= first ? last : current, last + 1};
    int found = -2;
    for (int n : candidates)
      if (n >= 0 && now == version(n)) found = n;
    if (!now && current == -1 && last < first) found = -1;  // nothing finished yet
    if (found == -2) ++torn;
    current = found;
  }
  EXPECT_EQ(torn, 0);
  std::printf("[ kills    ] %d kills of an atomic writer, %d files torn\n", kills, torn);
}

}  // namespace
