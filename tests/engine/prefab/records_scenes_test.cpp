// Data records and scenes in the same format as prefabs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/scene_loader.h"
#include "tests/engine/prefab/test_types.h"

using namespace engine;
using namespace prefab_test;

namespace {

// Fields absent from the JSON must keep their member defaults, and the round trip is judged on the
// saved documents, since Stats declares no equality of its own.
TEST(RecordTest, ReadsWritesAndReadsBack) {
  MemoryAssets assets;
  auto r = ParseRecord<Stats>(
      R"({"record": "Stats", "fields": {"hp": 3, "mood": "Sleepy", "weights": [1, 2.5], "icon": "ui/star"}})",
      "data/stats.json", &assets.resolver);
  ASSERT_TRUE(r.ok()) << r.error().message();
  const Stats& s = *r.value();
  EXPECT_EQ(s.hp, 3);
  // The document leaves label out, so the member initialiser's "none" survives.
  EXPECT_EQ(s.label, "none");
  EXPECT_EQ(s.mood, Mood::Sleepy);
  EXPECT_EQ(s.weights, (std::vector<float>{1, 2.5f}));
  ASSERT_TRUE(s.icon);
  EXPECT_EQ(s.icon->key, "ui/star");

  auto saved = SaveRecord(s);
  ASSERT_TRUE(saved.ok()) << saved.error().message();
  // Saving writes the icon as its path, so reading it back needs a resolver that can find ui/star
  // again.
  auto back = ParseRecord<Stats>(saved.value().dump(), "again.json", &assets.resolver);
  ASSERT_TRUE(back.ok()) << back.error().message();
  EXPECT_EQ(back.value()->hp, 3);
  EXPECT_EQ(back.value()->icon.path(), "ui/star");
  EXPECT_EQ(saved.value(), SaveRecord(*back.value()).value());
}

TEST(RecordTest, ThroughTheResolverByKey) {
  MemoryAssets assets;
  assets.documents["data/stats"] = R"({"record": "Stats", "fields": {"hp": 12}})";
  auto s = assets.resolver.Load<Stats>("data/stats");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hp, 12);
  // This compares the handles, not the records: a second load that parsed again would give an
  // equal record at another address.
  EXPECT_EQ(assets.resolver.Load<Stats>("data/stats"), s) << "kept once loaded";
}

TEST(RecordTest, Faults) {
  MemoryAssets assets;
  struct Case {
    const char* text;
    const char* fragment;
  } cases[] = {
      {R"({"fields": {}})", "data/x.json: not a record document"},
      {R"({"record": "Nope"})", "unknown record type 'Nope'"},
      {R"({"record": "Holder"})", "'Holder' is a component, not a record"},
      {R"({"record": "Stats", "fields": {"hp": "many"}})", "data/x.json: field 'Stats.hp': expected an integer"},
      {R"({"record": "Stats", "fields": {"icon": "ui/sun"}})",
       "field 'Stats.icon': fakesprite 'ui/sun' couldn't be loaded"},
      {R"({"record": "Stats", "extra": 1})", "unknown member \"extra\""},
  };
  // Each fragment is searched for inside the message, so the text around it may change, while the
  // source name and the Type.field path stay pinned where a case spells them out.
  for (const Case& c : cases) {
    auto r = ParseRecord<Stats>(c.text, "data/x.json", &assets.resolver);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error().message().find(c.fragment), std::string::npos) << r.error().message();
  }
  // A document of another record type is refused for this one.
  auto other = ParseRecordDocument(R"({"record": "Stats"})", "data/x.json", typeid(int), &assets.resolver);
  ASSERT_FALSE(other.ok());
  EXPECT_NE(other.error().message().find("it holds a Stats record, not a int"), std::string::npos)
      << other.error().message();
}

// Gives each test its own content folder, in-memory assets and runtime. rt is declared after
// assets and so destroyed first, while the resolver whose address its scene source was given still
// exists.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    // The process id keeps test processes running side by side out of each other's folder. Ids are
    // reused, so the next line removes what an earlier run may have left.
    dir = std::filesystem::temp_directory_path() / ("prefab_scene_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    assets.documents["ui/button"] = R"({"prefab": 1, "root": {"name": "Button", "components": [
        {"type": "Holder", "fields": {"count": 1, "target": "", "sprite": "ui/star"}}]}})";
    // The first root is never created, so a scene is found only if the search goes on past it to
    // the second.
    rt.SetSceneSource(MakeSceneSource({(dir / "missing").string(), dir.string()}, &assets.resolver));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) {
    // A failed ASSERT leaves only this helper; the calling test carries on without the file.
    ASSERT_TRUE(WriteFileAtomic((dir / "scenes" / (name + ".json")).string(), text));
  }

  std::filesystem::path dir;
  MemoryAssets assets;
  Runtime rt;
};

// Three objects in all: Canvas, its child Play made from ui/button, and Manager, which gives one
// path for two fields of different types.
const char* kScene = R"({"scene": 1, "objects": [
  {"name": "Canvas", "children": [{"instance": "ui/button", "name": "Play"}]},
  {"name": "Manager", "components": [{"type": "Holder", "fields": {"count": 2, "target": "Canvas/Play", "other": "Canvas/Play"}}]}
]})";

TEST_F(SceneTest, LoadsScenesFromTheRoots) {
  Write("GameScene", kScene);
  ASSERT_TRUE(rt.LoadScene("GameScene"));
  rt.Step(1.f / 60);
  ASSERT_EQ(rt.activeScene()->name(), "GameScene");
  SceneObject* manager = rt.FindObject("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Get<Holder>()->target.get(), rt.FindObject("Canvas/Play")) << "scene paths start at a root";
  // other is a Ref<Holder>, so the path that gave target the object Play gives this field the
  // Holder on it.
  EXPECT_EQ(manager->Get<Holder>()->other.get(), rt.FindObject("Canvas/Play")->Get<Holder>());

  auto saved = SaveScene(*rt.activeScene());
  ASSERT_TRUE(saved.ok()) << saved.error().message();
  // Index 1 is Manager, after Canvas. The live reference must be written as a path again, counted
  // from the scene's roots.
  EXPECT_EQ(saved.value()["objects"][1]["components"][0]["fields"]["target"], "Canvas/Play");
  auto again = Prefab::FromJson(saved.value(), "saved.json", "", &assets.resolver);
  ASSERT_TRUE(again.ok()) << again.error().message();
  EXPECT_TRUE(again.value()->isScene());
  EXPECT_EQ(again.value()->objectCount(), 3u);
}

TEST_F(SceneTest, AFaultyOrMissingSceneKeepsTheCurrentOne) {
  Write("GameScene", kScene);
  rt.LoadScene("GameScene");
  rt.Step(1.f / 60);
  Write("Broken",
        R"({"scene": 1, "objects": [{"name": "X", "components": [{"type": "Holder", "fields": {"target": "Y"}}]}]})");
  rt.LoadScene("Broken");
  rt.Step(1.f / 60);
  EXPECT_EQ(rt.activeScene()->name(), "GameScene");
  // Finding Manager shows that the old objects stayed too, not just the scene's name.
  EXPECT_NE(rt.FindObject("Manager"), nullptr);
  EXPECT_TRUE(Log::Contains("object 'X': field 'Holder.target': no object at path 'Y'"));
  rt.LoadScene("Nowhere");
  rt.Step(1.f / 60);
  EXPECT_EQ(rt.activeScene()->name(), "GameScene");
  EXPECT_TRUE(Log::Contains("Scene 'Nowhere' not found"));
}

TEST(ContentPathTest, OnlyRelativePathsWithoutDotSegments) {
  // Dots inside a longer segment are fine, as in a.b; a segment that is wholly one or two dots is
  // not.
  for (const char* ok : {"a", "a/b", "_common/sounds/btn", "res-/btn", "a.b/c"})
    EXPECT_TRUE(IsSafeContentPath(ok)) << ok;
  // Besides dot segments, this refuses the empty path, an absolute one, empty segments (a//b and
  // a/) and the backslash.
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../b", "a/./b", "a//b", "a/", "a\\b"})
    EXPECT_FALSE(IsSafeContentPath(bad)) << bad;
}

}  // namespace
