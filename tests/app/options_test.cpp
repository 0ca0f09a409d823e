/*
 * Checks how a list of command-line arguments becomes either a set of options or an error text.
 * The tests call ParseOptions directly, so no program is started and no state passes from one case
 * to the next. Accepted lines are tested for a result first, and then field by field; refused ones
 * must give no options. The limits are covered from both sides: the largest values that pass are
 * in one test and the first ones beyond them in another.
 */
#include "app/options.h"

#include <gtest/gtest.h>

using app::ParseOptions;

// A value may follow its flag as the next argument or after an equals sign, as `--lang=ko` does
// here.
TEST(OptionsTest, AcceptsEveryFlag) {
  auto r = ParseOptions({"--headless", "--frames", "600", "--screen", "2400x1080", "--data-dir", "/tmp/d", "--lang=ko",
                         "--screenshot", "a.png", "--demo", "ui", "--content-dir", "/tmp/c", "--fullscreen",
                         "--log-sounds"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_TRUE(r.options->fullscreen);
  EXPECT_TRUE(r.options->logSounds);
  EXPECT_EQ(r.options->frames, 600);
  EXPECT_EQ(r.options->screenWidth, 2400);
  EXPECT_EQ(r.options->screenHeight, 1080);
  EXPECT_EQ(r.options->dataDir, "/tmp/d");
  EXPECT_EQ(r.options->lang, "ko");
  EXPECT_EQ(r.options->screenshot, "a.png");
  EXPECT_EQ(r.options->demo, "ui");
  EXPECT_EQ(r.options->contentDir, "/tmp/c");
  EXPECT_FALSE(r.options->timeStart);
  // Parsed on its own because `--time-start` is refused together with `--frames`, which the line
  // above uses.
  auto timed = ParseOptions({"--headless", "--time-start"});
  ASSERT_TRUE(timed.options) << timed.error;
  EXPECT_TRUE(timed.options->timeStart);
}

TEST(OptionsTest, DefaultsToFullHdWindow) {
  auto r = ParseOptions({});
  ASSERT_TRUE(r.options);
  EXPECT_FALSE(r.options->headless);
  EXPECT_FALSE(r.options->fullscreen);
  EXPECT_FALSE(r.options->logSounds);
  // -1 means that no frame count was given.
  EXPECT_EQ(r.options->frames, -1);
  EXPECT_EQ(r.options->screenWidth, 1920);
  EXPECT_EQ(r.options->screenHeight, 1080);
}

TEST(OptionsTest, RejectsMalformedInput) {
  // Each entry is a whole command line with one thing wrong: a missing or malformed value, a value
  // on a plain switch, an unknown argument, or flags that do not go together. `--autoplay-rounds`
  // needs `--autoplay` beside it. For the monkey, 86401 seconds is one more than the longest time
  // accepted, and 18446744073709551616 is 2^64, one more than a uint64_t seed can hold.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "ten"},
      {"--frames", "-3"},
      {"--screen", "1920"},
      {"--screen", "0x0"},
      {"--screen", "axb"},
      {"--lang", "fr"},
      {"--data-dir"},
      {"--content-dir"},
      {"--headless=yes"},
      {"--fullscreen=1"},
      {"--log-sounds=on"},
      {"--bogus"},
      {"positional"},
      {"--demo", "x"},
      {"--autoplay="},
      {"--autoplay=a/b"},
      {"--autoplay=../x"},
      {"--screenshot-dir", "shots"},
      {"--autoplay", "--autoplay-rounds"},
      {"--autoplay", "--autoplay-rounds", "0"},
      {"--autoplay", "--autoplay-rounds", "two"},
      {"--autoplay-rounds", "2"},
      {"--time-start=1"},
      {"--time-start", "--autoplay"},
      {"--time-start", "--frames", "3"},
      {"--autoplay", "--demo", "ui"},
      {"--server"},
      {"--server", "ftp://127.0.0.1"},
      {"--server", "http://user:pw@127.0.0.1"},
      {"--monkey"},
      {"--monkey", ""},
      {"--monkey", "-1"},
      {"--monkey", "x7"},
      {"--monkey", "7:"},
      {"--monkey", "7:0"},
      {"--monkey", "7:86401"},
      {"--monkey", "7:1.5"},
      {"--monkey", ":30"},
      {"--monkey", "18446744073709551616"},
      {"--monkey", "7", "--autoplay"},
      {"--monkey=7", "--demo", "kit"},
      {"--link"},
      {"--link", "no scheme"},
      {"--link", "kydentist://a b"},
      {"--link=-x:y"},
      {"kydentist://one", "kydentist://two"},
  };
  // The failure messages read args[0], so an entry must never be an empty list.
  for (const auto& args : bad) {
    auto r = ParseOptions(args);
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_FALSE(r.error.empty()) << args[0];
  }
}

TEST(OptionsTest, ReadsTheMonkeysSeedAndTime) {
  // The seconds after the colon are optional and default to 60, as the first case shows. The last
  // case takes the largest seed and the longest time together.
  const struct {
    std::vector<std::string> args;
    uint64_t seed;
    int seconds;
  } cases[] = {{{"--monkey", "7"}, 7, 60},
               {{"--monkey=7:120"}, 7, 120},
               {{"--monkey", "0:1"}, 0, 1},
               {{"--monkey", "18446744073709551615:86400"}, 18446744073709551615ull, 86400}};
  for (const auto& c : cases) {
    auto r = ParseOptions(c.args);
    ASSERT_TRUE(r.options) << c.args[0] << ": " << r.error;
    EXPECT_TRUE(r.options->monkey);
    EXPECT_EQ(r.options->monkeySeed, c.seed) << c.args[0];
    EXPECT_EQ(r.options->monkeySeconds, c.seconds) << c.args[0];
  }
  // Seed 0 is a valid seed, so this separate flag, not the seed, tells whether the monkey was
  // asked for.
  EXPECT_FALSE(ParseOptions({}).options->monkey);
}

TEST(OptionsTest, ReadsTheServerBase) {
  // The server has three states that must stay distinct: unset without the flag, an empty string
  // for `off`, and otherwise the base address.
  EXPECT_FALSE(ParseOptions({}).options->server) << "no flag: keep what an earlier start saved";
  auto set = ParseOptions({"--server", "http://127.0.0.1:8080/"});
  ASSERT_TRUE(set.options) << set.error;
  // The slash at the end of the given address is dropped.
  EXPECT_EQ(set.options->server, "http://127.0.0.1:8080");
  auto off = ParseOptions({"--server=off"});
  ASSERT_TRUE(off.options) << off.error;
  EXPECT_EQ(off.options->server, "");
}

TEST(OptionsTest, ReadsTheLinkTheGameIsOpenedWith) {
  // A link may come through `--link` or as a bare argument. A bare word with no scheme, such as
  // `positional`, is refused in the table of malformed input.
  const struct {
    std::vector<std::string> args;
    const char* link;
  } cases[] = {
      {{}, ""},
      {{"--link", "kydentist://open?patient=lion"}, "kydentist://open?patient=lion"},
      {{"--link=kydentist:video"}, "kydentist:video"},
      {{"--headless", "kydentist://open"}, "kydentist://open"},  // a desktop entry's "dentist %u"
      {{"https://example.org/x"}, "https://example.org/x"},      // the game drops other schemes itself
  };
  for (const auto& c : cases) {
    auto r = ParseOptions(c.args);
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->link, c.link);
  }
}

TEST(OptionsTest, ReadsTheSelfPlayingDemo) {
  // The list of patients can only be joined on with an equals sign: here the next argument is read
  // as a flag of its own.
  auto all = ParseOptions({"--autoplay", "--headless"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_TRUE(all.options->autoplay);
  EXPECT_TRUE(all.options->autoplayPatients.empty()) << "no list: every patient";
  EXPECT_EQ(all.options->autoplayRounds, 1);
  auto rounds = ParseOptions({"--autoplay", "--autoplay-rounds=5"});
  ASSERT_TRUE(rounds.options) << rounds.error;
  EXPECT_EQ(rounds.options->autoplayRounds, 5);
  // The empty name between the two commas is skipped, leaving two patients. A list that is empty
  // altogether, `--autoplay=`, is refused instead.
  auto some = ParseOptions({"--autoplay=brotherFinko,,elephant", "--screenshot-dir", "/tmp/s"});
  ASSERT_TRUE(some.options) << some.error;
  EXPECT_EQ(some.options->autoplayPatients, (std::vector<std::string>{"brotherFinko", "elephant"}));
  EXPECT_EQ(some.options->screenshotDir, "/tmp/s");
}

TEST(OptionsTest, ReadsScriptedTouches) {
  // Each touch is written frame:kind:x:y, with commas between touches, and the order given is
  // kept.
  auto r = ParseOptions({"--touches", "3:press:10:20,5:move:30:40,9:release:30:40"});
  ASSERT_TRUE(r.options) << r.error;
  ASSERT_EQ(r.options->touches.size(), 3u);
  EXPECT_EQ(r.options->touches[1].frame, 5);
  EXPECT_EQ(r.options->touches[1].kind, app::Options::Touch::Move);
  EXPECT_EQ(r.options->touches[2].x, 30);
  // One bad touch refuses the whole list. The last case has a good touch followed by a comma, and
  // the empty entry after it counts as an error, unlike an empty name in the `--autoplay` list.
  for (const char* bad : {"3:press:10", "x:press:1:2", "3:poke:1:2", "", "3:press:1:2,"})
    EXPECT_FALSE(ParseOptions({"--touches", bad}).options) << bad;
}
