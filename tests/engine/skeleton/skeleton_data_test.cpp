/*
 * Checks how skeleton documents are parsed, looked up and cached, and what the errors say when
 * they are wrong. The first tests read the shared fixture, and the demo test goes through the
 * cache to a real asset in the source tree. The last part is a table of faulty documents, each run
 * through Parse by one parameterised test that looks for the file name and the offending field in
 * the error. Loads report failure through the SkeletonLoad they return, which tests as false and
 * carries the error text.
 */
#include "engine/skeleton/skeleton_data.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/skeleton/skeleton_cache.h"
#include "fixture.h"

using namespace engine;

// Names are case-sensitive, so "turn" and "Turn" are different animations and "TURN" is none. An
// unknown or empty name gives a null pointer, not an error.
TEST(SkeletonData, LooksUpByExactNameFirstMatchWins) {
  auto data = skeleton_test::Fixture();
  ASSERT_TRUE(data);
  ASSERT_NE(data->FindAnimation("turn"), nullptr);
  EXPECT_FLOAT_EQ(data->FindAnimation("turn")->duration, 1.f) << "the later 'turn' must not win";
  EXPECT_FLOAT_EQ(data->FindAnimation("Turn")->duration, 3.f);
  EXPECT_EQ(data->FindAnimation("TURN"), nullptr);
  EXPECT_EQ(data->FindAnimation(""), nullptr);
  EXPECT_NE(data->FindSkin("blue"), nullptr);
  EXPECT_EQ(data->FindSkin("Blue"), nullptr);
  // Bones are found as indices in document order: root 0, arm 1, hand 2. A parent is stored as
  // such an index too, so the hand's parent is 1.
  EXPECT_EQ(data->FindBone("hand"), 2);
  EXPECT_EQ(data->bones()[2].parent, 1);
}

TEST(SkeletonData, DurationDefaultsToLastKeyAndEventsAreSorted) {
  auto data = skeleton_test::Fixture();
  // The "move" animation has no duration field. Its last key is the translate key at time 2, so
  // that becomes its length.
  EXPECT_FLOAT_EQ(data->FindAnimation("move")->duration, 2.f);
  const auto& events = data->FindAnimation("ev")->events;
  // The document lists "end" (1), "start" (0) and "mid" (0.5), and they must come out by time. The
  // ASSERT on the size guards the indexing below.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "start");
  EXPECT_EQ(events[1].name, "mid");
  EXPECT_EQ(events[1].intValue, 7);
  EXPECT_FLOAT_EQ(events[1].floatValue, 1.5f);
  EXPECT_EQ(events[1].stringValue, "x");
  EXPECT_EQ(events[2].name, "end");
}

TEST(SkeletonData, SpritesResolveAgainstTheFileFolder) {
  auto data = skeleton_test::Fixture();
  // The folder is cut from the name given to Parse, "test/fixture.json". Relative sprite names are
  // joined to it, while a name with a leading slash is kept as it is.
  EXPECT_EQ(data->folder(), "test");
  EXPECT_EQ(data->ResolveSprite("b.svg"), "test/b.svg");
  EXPECT_EQ(data->ResolveSprite("/abs/b.svg"), "/abs/b.svg");
}

TEST(SkeletonData, DemoAssetLoadsThroughTheCache) {
  // The cache is asked for a path relative to the data path, so this has to be set before the
  // load.
  Application::SetDataPath(DENTIST_SOURCE_DIR "/assets");
  SkeletonLoad load = SkeletonDataCache::Shared().Load("demo/skeleton/tooth_buddy.json");
  ASSERT_TRUE(load) << load.error;
  const SkeletonData& d = *load.data;
  for (const char* name : {"idle", "wave", "jump"}) EXPECT_NE(d.FindAnimation(name), nullptr) << name;
  EXPECT_NE(d.FindSkin("blue"), nullptr);
  EXPECT_EQ(d.ResolveSprite("arm.svg"), "demo/skeleton/arm.svg");
  // Every sprite the figure names exists beside it.
  for (const PartSetup& p : d.parts())
    EXPECT_TRUE(FileExists(std::string(DENTIST_SOURCE_DIR "/assets/") + d.ResolveSprite(p.sprite))) << p.sprite;
  // Compares pointers, not contents: a second load of the same path must give back the very object
  // of the first.
  EXPECT_EQ(SkeletonDataCache::Shared().Load("demo/skeleton/tooth_buddy.json").data, load.data) << "shared";
}

TEST(SkeletonData, MissingFileNamesThePath) {
  SkeletonLoad load = SkeletonDataCache::Shared().Load("no/such/figure.json");
  EXPECT_FALSE(load);
  EXPECT_NE(load.error.find("no/such/figure.json"), std::string::npos) << load.error;
}

// One row of the error table: a faulty document and a piece of the message it must produce.
struct BadDocument {
  const char* json;
  const char* fragment;  // what the error must say (file, field, reason)
};

class SkeletonDataErrors : public ::testing::TestWithParam<BadDocument> {};

TEST_P(SkeletonDataErrors, NameTheFileAndTheField) {
  SkeletonLoad load = SkeletonData::Parse(GetParam().json, "figures/bad.json");
  ASSERT_FALSE(load);
  // Searching backwards from position 0 can match only at position 0, so this tests that the
  // message starts with the file name.
  EXPECT_EQ(load.error.rfind("figures/bad.json: ", 0), 0u) << load.error;
  EXPECT_NE(load.error.find(GetParam().fragment), std::string::npos) << load.error;
}

// Each row should contain a single fault, so that the fragment can come only from the rule it is
// meant for. Fields are named by their path with zero-based indices: rotate keys at times 1 and
// 0.5 are reported at rotate[1], the key that breaks the order. The draw order row needs two
// parts, because a list of only "p" is incomplete only when "q" exists as well.
INSTANTIATE_TEST_SUITE_P(
    Table, SkeletonDataErrors,
    ::testing::Values(
        BadDocument{"{", "not valid JSON"}, BadDocument{"[]", "(document): must be an object"},
        BadDocument{"{}", "bones: is missing"},
        BadDocument{R"({"bones":[{"name":"a"},{"name":"b","parent":"c"}]})", "bones[1].parent: unknown bone 'c'"},
        BadDocument{R"({"bones":[{"name":"a"},{"name":"a"}]})", "bones[1].name: duplicate bone"},
        BadDocument{R"({"bones":[{"name":"a","x":"1"}]})", "bones[0].x: must be a number"},
        BadDocument{R"({"bones":[{"name":"a"}],"parts":[{"name":"p","bone":"z"}]})", "parts[0].bone: unknown bone 'z'"},
        BadDocument{R"({"bones":[{"name":"a"}],"parts":[{"name":"p","bone":"a","color":"#12"}]})",
                    "parts[0].color: must have 6 or 8 hex digits"},
        BadDocument{R"({"bones":[{"name":"a"}],"skins":[{"name":"s","sprites":{"q":"x.svg"}}]})",
                    "skins[0].sprites.q: unknown part 'q'"},
        BadDocument{R"({"bones":[{"name":"a"}],"animations":[{"duration":1}]})", "animations[0].name: is missing"},
        BadDocument{R"({"bones":[{"name":"a"}],"animations":[{"name":"n","duration":-1}]})",
                    "animations[0].duration: must not be negative"},
        BadDocument{
            R"({"bones":[{"name":"a"}],"animations":[{"name":"n","bones":{"a":{"rotate":[{"time":1},{"time":0.5}]}}}]})",
            "animations[0].bones.a.rotate[1].time: keys must be in time order"},
        BadDocument{R"({"bones":[{"name":"a"}],"animations":[{"name":"n","bones":{"a":{"spin":[]}}}]})",
                    "animations[0].bones.a.spin: unknown bone timeline"},
        BadDocument{
            R"({"bones":[{"name":"a"}],"animations":[{"name":"n","bones":{"a":{"rotate":[{"time":0,"curve":"bezier"}]}}}]})",
            "animations[0].bones.a.rotate[0].curve"},
        BadDocument{R"({"bones":[{"name":"a"}],"parts":[{"name":"p","bone":"a"},{"name":"q","bone":"a"}],
                        "animations":[{"name":"n","drawOrder":[{"time":0,"order":["p"]}]}]})",
                    "animations[0].drawOrder[0].order: must list every part exactly once"},
        BadDocument{R"({"bones":[{"name":"a"}],"parts":[{"name":"p","bone":"a"}],
                        "animations":[{"name":"n","parts":{"p":{"sprite":[{"time":0}]}}}]})",
                    "animations[0].parts.p.sprite[0].sprite: is missing"},
        BadDocument{
            R"({"bones":[{"name":"a"}],"animations":[{"name":"n","events":[{"time":0,"name":"e","int":1.5}]}]})",
            "animations[0].events[0].int: must be an integer"}));
