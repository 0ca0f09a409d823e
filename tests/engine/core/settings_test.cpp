/*
 * Checks that stored settings and whole files come back intact after restarts, failed saves,
 * damaged content and kills, and also covers link opening and pointer input. The settings tests
 * work in a temporary folder of their own: they set values, save, and open the folder again, so
 * that what they read must come from the file. Failures are provoked by a write hook that stops a
 * save at a chosen stage, by writing bad content directly, or by killing a writer. The log is
 * searched for "damaged" to tell a clean read from a fallback to defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "tests/engine/core/kill_child.h"

using namespace engine;
using killtest::WriteAndKill;
namespace fs = std::filesystem;

namespace {

struct SettingsTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    // The process id and test name keep runs in parallel out of each other's folder.
    dir = (fs::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    // Clears the hook even when a test ends early; it may hold references to that test's locals.
    SetWriteInterruptionForTests(nullptr);
    fs::remove_all(dir);
    Log::SetEcho(true);
  }
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
  StoredSettings::Open(dir);
  auto& s = StoredSettings::Get();
  s.SetInt("app_open_count", 3);
  s.SetFloat("volume", 0.5f);
  s.SetString("contentsLanguage", "ko");
  ASSERT_TRUE(s.Save());
  // Opening the folder again plays the restart, and the settings are fetched anew rather than read
  // through the old reference.
  StoredSettings::Open(dir);
  auto& t = StoredSettings::Get();
  EXPECT_EQ(t.GetInt("app_open_count"), 3);
  EXPECT_FLOAT_EQ(t.GetFloat("volume"), 0.5f);
  EXPECT_EQ(t.GetString("contentsLanguage"), "ko");
  EXPECT_EQ(t.GetInt("contentsLanguage", -1), -1) << "a text is not read as a number";
  EXPECT_EQ(t.GetInt("missing", 7), 7);
}

TEST_F(SettingsTest, AnInterruptedSaveLeavesThePreviousFileReadable) {
  StoredSettings::Open(dir);
  StoredSettings::Get().SetString("policy_agree", "1");
  ASSERT_TRUE(StoredSettings::Get().Save());
  std::string big(20000, 'x');  // several write chunks
  for (const char* stage : {"open", "write", "sync", "rename"}) {
    // Drops the unsaved values of the previous stage, so every stage starts from the file with "1"
    // in it.
    StoredSettings::Open(dir);
    StoredSettings::Get().SetString("policy_agree", "2");
    StoredSettings::Get().SetString("filler", big);
    int writes = 0;
    // Returning true breaks off the save. At the write stage this waits for the second chunk, so
    // part of the new content has already been written by then; the other stages fail at their
    // first call.
    SetWriteInterruptionForTests([&](const std::string& at, size_t) {
      if (at == "write") ++writes;
      return at == stage && (at != "write" || writes == 2);
    });
    EXPECT_FALSE(StoredSettings::Get().Save()) << stage;
    SetWriteInterruptionForTests(nullptr);
    StoredSettings::Open(dir);
    // The old value must be back whichever stage failed, since the new content takes the file's
    // place only by the rename.
    EXPECT_EQ(StoredSettings::Get().GetString("policy_agree"), "1") << stage;
    EXPECT_FALSE(Log::Contains("damaged")) << stage;
  }
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideAndDefaultsUsed) {
  // Text cut off in the middle of a key, as a half-written file would look.
  ASSERT_TRUE(WriteFileAtomic(dir + "/settings.json", "{\"a\": {\"type\": \"int\", \"val"));
  StoredSettings::Open(dir);
  EXPECT_FALSE(StoredSettings::Get().HasKey("a"));
  EXPECT_TRUE(Log::Contains("damaged"));
  // The bad content is kept under another name, which also leaves the normal name free for the
  // save below.
  EXPECT_TRUE(fs::exists(dir + "/settings.json.damaged"));
  StoredSettings::Get().SetInt("a", 1);
  EXPECT_TRUE(StoredSettings::Get().Save());
}

TEST_F(SettingsTest, ValuesTheGameCouldNotHaveWrittenMakeTheFileDamaged) {
  // The int cases are out of range, not whole, and above 2147483647; the float cases are beyond
  // the range of a float, a text, and null. All of them are valid JSON, so parsing alone wouldn't
  // reject them.
  const char* cases[] = {
      R"({"a": {"type": "int", "value": 1e300}})",      R"({"a": {"type": "int", "value": 2.5}})",
      R"({"a": {"type": "int", "value": 3000000000}})", R"({"a": {"type": "float", "value": 1e300}})",
      R"({"a": {"type": "float", "value": "1"}})",      R"({"a": {"type": "float", "value": null}})"};
  for (const char* text : cases) {
    Log::Clear();
    ASSERT_TRUE(WriteFileAtomic(dir + "/settings.json", text));
    StoredSettings::Open(dir);
    EXPECT_FALSE(StoredSettings::Get().HasKey("a")) << text;
    EXPECT_TRUE(Log::Contains("damaged")) << text;
  }
  // The lowest int is the edge of the range and must still be accepted.
  ASSERT_TRUE(WriteFileAtomic(dir + "/settings.json", R"({"a": {"type": "int", "value": -2147483648}})"));
  StoredSettings::Open(dir);
  EXPECT_EQ(StoredSettings::Get().GetInt("a"), std::numeric_limits<int>::min());
}

TEST_F(SettingsTest, AnInfiniteFloatIsNotStoredAndTheFileStaysReadable) {
  StoredSettings::Open(dir);
  StoredSettings::Get().SetFloat("volume", 0.5f);
  // The refused value leaves the earlier 0.5 in place; the refused NaN below has no earlier value,
  // so its key doesn't appear at all.
  StoredSettings::Get().SetFloat("volume", std::numeric_limits<float>::infinity());
  StoredSettings::Get().SetFloat("pitch", std::nanf(""));
  ASSERT_TRUE(StoredSettings::Get().Save());
  StoredSettings::Open(dir);
  EXPECT_FLOAT_EQ(StoredSettings::Get().GetFloat("volume"), 0.5f);
  EXPECT_FALSE(StoredSettings::Get().HasKey("pitch"));
  EXPECT_FALSE(Log::Contains("damaged"));
}

// Files the game writes survive the game being killed while it writes them:
// a child process saves again and again and is killed at a random moment,
// many times over; after each kill the next start must read the whole old
// or the whole new file, and every value saved before is still there.
// Each save adds a key and moves "generation" on; the filler makes a save
// several write chunks long, so that kills land inside writes too.
TEST_F(SettingsTest, SettingsKeepEverySavedValueAcrossKills) {
  // A fixed seed repeats the same random sequence on every run, though where a kill lands still
  // depends on timing.
  std::mt19937 random(19);
  const std::string filler(30000, 'f');
  int saved = -1;  // the last save known to be finished
  int kills = 0, losses = 0;
  for (int round = 0; round < 150; ++round) {
    // The callback does one complete start and save for number n, loading first so that the keys
    // of earlier saves are carried along. Numbering goes on from the previous round, so no key
    // number is used twice for different saves.
    const int last = WriteAndKill(saved + 1, random, 5000, [&](int n) {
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
    // With last at 7 the file may say 7, or 8 if save 8 reached its place but the kill came before
    // it was reported.
    const int generation = next.GetInt("generation", -1);
    // Finished saves are all there; one more may have landed before the kill.
    EXPECT_TRUE(generation == last || generation == last + 1)
        << "round " << round << ": " << generation << " after " << last;
    // Goes up to the larger number, so that a file which fell behind the last finished save is
    // counted as losses too.
    for (int k = 0; k <= std::max(generation, last); ++k)
      if (next.GetInt("key" + std::to_string(k), -1) != k) ++losses;
    EXPECT_EQ(next.GetString("filler"), generation >= 0 ? filler : "");
    saved = std::max(generation, last);
  }
  EXPECT_EQ(losses, 0);
  // Numbers start at 0, so saved + 1 is the count of saves.
  EXPECT_GE(saved + 1, kills) << "every round saves once before its kill";
  std::printf("[ kills    ] %d kills of the settings writer, %d saves, %d values lost\n", kills, saved + 1, losses);
}

// Whole files replaced atomically (the content catalogue, screenshots): the
// file is always one of the versions written, whole.
TEST_F(SettingsTest, AtomicallyReplacedFilesAreAlwaysWhole) {
  std::mt19937 random(7);
  const std::string path = dir + "/cache/catalog.json";
  // Neighbouring versions differ in both length and letter: version 0 is 200000 times "a", version
  // 1 is 201000 times "b". A file cut short or mixed from two of them matches neither.
  auto version = [](int n) { return std::string(200000 + n % 3 * 1000, char('a' + n % 26)); };
  int kills = 0, torn = 0;
  int current = -1;  // the version in the file before this round
  for (int round = 0; round < 150; ++round) {
    // Starts each round at its own thousand, so last < first means that this round finished
    // nothing.
    const int first = round * 1000;
    const int last = WriteAndKill(first, random, 6000, [&](int n) { return WriteFileAtomic(path, version(n)); });
    ++kills;
    std::optional<std::string> now = ReadFile(path);
    // The last finished version, or the one whose rename beat the kill.
    const int candidates[] = {last >= first ? last : current, last + 1};
    // Three outcomes share this number: 0 and up is the version found, -1 is no file yet, and -2
    // is content that matches no candidate.
    int found = -2;
    for (int n : candidates)
      if (n >= 0 && now == version(n)) found = n;
    // A missing file is accepted only while no version was there before; once one has been seen,
    // its absence counts as torn.
    if (!now && current == -1 && last < first) found = -1;  // nothing finished yet
    if (found == -2) ++torn;
    // Carried over for the next round, whose writer may be killed before it finishes anything; the
    // file must then still hold this version.
    current = found;
  }
  EXPECT_EQ(torn, 0);
  std::printf("[ kills    ] %d kills of an atomic writer, %d files torn\n", kills, torn);
}

TEST(ApplicationTest, OpensOnlyAllowedLinkSchemes) {
  Log::SetEcho(false);
  Application::ResetForTests();
  Application::SetHeadless(true);
  // The scheme is compared without regard to case, as MAILTO shows. The last link has an allowed
  // scheme but is refused for its line break.
  const struct {
    const char* url;
    bool opened;
  } cases[] = {{"https://example.org/privacy", true},
               {"market://details?id=x", true},
               {"MAILTO:help@example.org", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"intent://x#Intent;end", false},
               {"no-scheme", false},
               {"https://a.org/\nInjected", false}};
  for (auto c : cases) EXPECT_EQ(Application::OpenLink(c.url), c.opened) << c.url;
  // Equals the number of accepted cases, so refused links leave no entry.
  EXPECT_EQ(Application::openedLinks().size(), 3u);
  Log::SetEcho(true);
}

TEST(PointerTest, PressHoldReleaseAcrossFrames) {
  Pointer p;
  p.Press({10, 10});
  // Presses, moves and releases take effect for readers at BeginFrame, so the checks come after
  // it.
  p.BeginFrame();
  EXPECT_TRUE(p.pressedThisFrame());
  EXPECT_TRUE(p.held());
  EXPECT_EQ(p.phase(), PointerPhase::Began);
  p.Move({20, 10});
  p.BeginFrame();
  EXPECT_FALSE(p.pressedThisFrame());
  EXPECT_EQ(p.phase(), PointerPhase::Moved);
  // The move from x = 10 to x = 20 since the last frame.
  EXPECT_EQ(p.delta(), glm::vec2(10, 0));
  // No event came in between, so a held pointer turns stationary.
  p.BeginFrame();
  EXPECT_EQ(p.phase(), PointerPhase::Stationary);
  p.Release({20, 10});
  p.BeginFrame();
  EXPECT_TRUE(p.releasedThisFrame());
  EXPECT_FALSE(p.held());
  // The touch still counts in the frame that reports its release, and the frame after that has no
  // phase left.
  EXPECT_EQ(p.touchCount(), 1);
  p.BeginFrame();
  EXPECT_EQ(p.phase(), PointerPhase::None);
  // A tap inside one frame is both pressed and released.
  p.Press({1, 1});
  p.Release({1, 1});
  p.BeginFrame();
  // Both must show in the same frame, or a quick tap would be lost between two frames.
  EXPECT_TRUE(p.pressedThisFrame());
  EXPECT_TRUE(p.releasedThisFrame());
}

}  // namespace
