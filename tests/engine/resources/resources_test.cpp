// Built-in resources: found by path without extension across several roots,
// loaded by the loader of their kind, and reachable from content.
#include "engine/resources/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A stand-in for a kind another module owns: the file's text, or a failure
// for files that say "broken".
struct FakeClip {
  // This string ties the C++ type to its kind. RegisterType, FindFile, Exists by kind, RemoveKind
  // and the expected log texts below all use it, several of them as a literal "fakeclip", so a
  // change here has to be made there too.
  static constexpr const char* kAssetType = "fakeclip";
  std::string file;
  std::string text;
};

// A record that itself refers to an asset, so loading one from content also has to load the clip
// named in "music".
struct Level {
  int number = 0;
  AssetRef<FakeClip> music;
};

// The component end of the chain: one reference straight to a clip, and one to a record that leads
// on to a second clip.
class Jukebox : public Named<Jukebox> {
 public:
  AssetRef<FakeClip> clip;
  AssetRef<Level> level;
};

}  // namespace

// The field names here are the keys the JSON in ContentFindsPrefabsRecordsAndAssetsByPath uses,
// and "Jukebox.clip" also appears in an expected error, so they change together.
ENGINE_RECORD(Level) { type.Field("number", &Level::number).Field("music", &Level::music); }
ENGINE_COMPONENT(Jukebox) { type.Field("clip", &Jukebox::clip).Field("level", &Jukebox::level); }

namespace {

// Gives each test two empty roots and a freshly registered clip kind. Resources and AssetResolver
// are process-wide, so SetUp and TearDown both reset them to keep one test's cache, roots and
// kinds from reaching the next.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    // The process id keeps test processes running at the same time out of each other's folders.
    base = fs::temp_directory_path() / ("resources_test_" + std::to_string(::getpid()));
    fs::remove_all(base);
    Resources::ResetForTests();
    // The order matters: "assets" is searched before "generated", and the precedence tests rely on
    // it.
    Resources::SetRoots({(base / "assets").string(), (base / "generated").string()});
    AssetResolver::Global().ClearCache();
    // The extension order is part of what is tested: ".fk1" is tried before ".fk2" within one
    // root. On failure the loader returns null and fills in the error, which ends up in the log
    // line.
    Resources::RegisterType<FakeClip>({".fk1", ".fk2"}, [](const std::string& file, std::string& error) {
      auto text = ReadFile(file);
      // An unreadable file gives an empty optional, so this check has to come before the text is
      // dereferenced.
      if (!text || *text == "broken") {
        error = "not a clip";
        return std::shared_ptr<FakeClip>();
      }
      return std::make_shared<FakeClip>(FakeClip{file, *text});
    });
  }
  void TearDown() override {
    Resources::RemoveKind(FakeClip::kAssetType);
    Resources::ResetForTests();
    AssetResolver::Global().ClearCache();
    fs::remove_all(base);
  }
  // A failed ASSERT here returns only from Put, not from the calling test, which goes on with the
  // file missing but is still marked as failed.
  void Put(const std::string& root, const std::string& rel, const std::string& text = "x") {
    ASSERT_TRUE(WriteFileAtomic((base / root / rel).string(), text));
  }
  // Turns a failed load into "(none)", so tests can compare plain strings without checking for
  // null first.
  std::string Loaded(const std::string& path) {
    auto c = Resources::Load<FakeClip>(path);
    return c ? c->text : "(none)";
  }

  fs::path base;
};

TEST_F(ResourcesTest, PathFindsTheFileAcrossRootsAndExtensions) {
  Put("generated", "sounds/only_generated.fk1", "generated");
  Put("assets", "sounds/both.fk1", "assets");
  Put("generated", "sounds/both.fk1", "generated");
  // The ".fk2" file is written first, so the expected winner can't come from the order in which
  // the files were made.
  Put("assets", "sounds/ext.fk2", "second extension");
  Put("assets", "sounds/ext.fk1", "first extension");
  // Sets the two rules against each other: the first root has only the later extension, the second
  // root the earlier one. Searching by extension first would pick "second root".
  Put("assets", "sounds/order.fk2", "first root");
  Put("generated", "sounds/order.fk1", "second root");
  Put("assets", "top.fk2", "top");

  EXPECT_EQ(Loaded("sounds/only_generated"), "generated");
  EXPECT_EQ(Loaded("sounds/both"), "assets") << "the first root wins";
  EXPECT_EQ(Loaded("sounds/ext"), "first extension") << "extensions in the order given";
  EXPECT_EQ(Loaded("sounds/order"), "first root") << "a root is searched fully before the next";
  EXPECT_EQ(Loaded("top"), "top");
  EXPECT_EQ(Loaded("sounds/none"), "(none)");
  EXPECT_EQ(Loaded("sounds/ext.fk1"), "(none)") << "paths carry no extension";
  EXPECT_EQ(Resources::FindFile("sounds/order", "fakeclip"), (base / "assets/sounds/order.fk2").string());
  EXPECT_FALSE(Log::Contains("couldn't be loaded")) << "a missing resource is not an error of the store";
}

TEST_F(ResourcesTest, ExistsLooksAtEveryKind) {
  Put("assets", "_common/sounds/btn.ogg");
  Put("generated", "ui/star.svg");
  Put("assets", "data/notes.txt");
  EXPECT_TRUE(Resources::Exists("_common/sounds/btn"));
  EXPECT_TRUE(Resources::Exists("_common/sounds/btn", "sound"));
  EXPECT_FALSE(Resources::Exists("_common/sounds/btn", "sprite"));
  EXPECT_TRUE(Resources::Exists("ui/star"));
  EXPECT_TRUE(Resources::Exists("data/notes", "text"));
  EXPECT_FALSE(Resources::Exists("ui/moon"));
  // A folder is not a resource, even with files in it.
  EXPECT_FALSE(Resources::Exists("_common/sounds"));
  for (const char* bad : {"../resources_test/assets/data/notes", "/etc/hostname", ""})
    EXPECT_FALSE(Resources::Exists(bad)) << bad;
}

TEST_F(ResourcesTest, LoadedResourcesAreKeptUntilTheCacheIsCleared) {
  Put("assets", "a.fk1", "one");
  auto first = Resources::Load<FakeClip>("a");
  EXPECT_EQ(Resources::Load<FakeClip>("a"), first);
  // The file changes on disk, but the cached clip is still served until ClearCache.
  Put("assets", "a.fk1", "two");
  EXPECT_EQ(Loaded("a"), "one");
  Resources::ClearCache();
  EXPECT_EQ(Loaded("a"), "two");
}

// A costly kind is kept within its budget: past it the least recently used
// resource is let go, found again while something holds it, loaded afresh
// once nothing does. Content reaching it through the resolver keeps no copy.
TEST_F(ResourcesTest, CostlyResourcesAreKeptWithinTheBudget) {
  // Each clip is 40 characters long and costs 40, so two fit in the budget of 100 (80) and a third
  // (120) pushes one out.
  for (const char* name : {"a", "b", "c"}) Put("assets", std::string(name) + ".fk1", std::string(40, name[0]));
  Resources::SetCost<FakeClip>([](const FakeClip& c) { return c.text.size(); });
  Resources::SetCostBudget(100);
  // Only a weak reference is kept, so the cache alone keeps a alive and expired() shows whether it
  // was let go. b is held by a shared pointer to show the other case.
  std::weak_ptr<FakeClip> a = Resources::Load<FakeClip>("a");
  std::shared_ptr<FakeClip> b = Resources::Load<FakeClip>("b");
  ASSERT_FALSE(a.expired());
  EXPECT_EQ(Resources::cachedCost(), 80u);
  Resources::Load<FakeClip>("a");  // a is now the more recent
  Resources::Load<FakeClip>("c");  // 120 bytes: b, the oldest, is let go
  EXPECT_EQ(Resources::cachedCost(), 80u);
  EXPECT_FALSE(a.expired());
  // Taking b back brings the total to 120 again, so a, used before c, is now the one dropped.
  EXPECT_EQ(Resources::Load<FakeClip>("b"), b) << "still held by its user: the same resource";
  std::weak_ptr<FakeClip> bWeak = b;
  b.reset();
  Resources::Load<FakeClip>("c");
  // Before this line the cache holds b and c, with c used last. Loading a makes 120, so b goes,
  // and with its shared pointer reset it is destroyed.
  Resources::Load<FakeClip>("a");  // b let go again, and now nobody holds it
  EXPECT_TRUE(bWeak.expired());
  EXPECT_EQ(Resources::Load<FakeClip>("b")->text, std::string(40, 'b'));

  // Through the resolver: the budget still decides.
  std::weak_ptr<FakeClip> viaContent = AssetResolver::Global().Load<FakeClip>("a");
  // b, c and b again leave a as the least recently used, so the budget drops it. Had the resolver
  // kept a strong reference of its own, viaContent would still be alive.
  Resources::Load<FakeClip>("b");
  Resources::Load<FakeClip>("c");
  Resources::Load<FakeClip>("b");
  EXPECT_TRUE(viaContent.expired()) << "the resolver kept a resource the budget let go";
  EXPECT_LE(Resources::cachedCost(), 100u);
}

TEST_F(ResourcesTest, AFileThatCantBeLoadedIsLogged) {
  Put("assets", "bad.fk1", "broken");
  Put("assets", "ui/star.png");
  EXPECT_EQ(Resources::Load<FakeClip>("bad"), nullptr);
  EXPECT_TRUE(Log::Contains("Resource 'bad' (fakeclip) couldn't be loaded: " + (base / "assets/bad.fk1").string() +
                            ": not a clip"));
  std::string error;
  // The file exists, so the error is about the missing loader and not about a missing file.
  EXPECT_FALSE(Resources::LoadAny("sprite", "ui/star", typeid(FakeClip), &error));
  EXPECT_EQ(error, "no loader is installed for sprite resources");
}

TEST_F(ResourcesTest, TextFiles) {
  Put("assets", "texts/notice.txt", "안녕하세요");
  Put("assets", "texts/data.json", "{\"a\": 1}");
  auto t = Resources::Load<TextAsset>("texts/notice");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text, "안녕하세요");
  ASSERT_TRUE(Resources::Load<TextAsset>("texts/data"));
  EXPECT_EQ(Resources::Load<TextAsset>("texts/data")->text, "{\"a\": 1}");
}

TEST_F(ResourcesTest, ContentFindsPrefabsRecordsAndAssetsByPath) {
  Put("assets", "sounds/ding.fk1", "ding");
  Put("generated", "sounds/tune.fk2", "tune");
  // The clip named here lies in the other root and has the second extension, so the nested
  // reference goes through the full search too.
  Put("assets", "data/level1.json", R"({"record": "Level", "fields": {"number": 1, "music": "sounds/tune"}})");
  Put("assets", "prefabs/speaker.json",
      R"({"prefab": 1, "root": {"name": "Speaker", "components": [{"type": "Jukebox", "fields": {"clip": "sounds/ding", "level": "data/level1"}}]}})");
  Put("assets", "prefabs/room.json",
      R"({"prefab": 1, "root": {"name": "Room", "children": [{"instance": "prefabs/speaker", "name": "Left"}]}})");
  Runtime rt;
  // One call walks the whole chain: room instances speaker, whose Jukebox loads the clip "ding"
  // and the record level1, which in turn loads "tune".
  auto room = InstantiatePrefab("prefabs/room");
  ASSERT_TRUE(room.ok()) << room.error().message();
  Jukebox* j = room.value()->FindPath("Left")->Get<Jukebox>();
  ASSERT_NE(j, nullptr);
  ASSERT_TRUE(j->clip);
  EXPECT_EQ(j->clip->text, "ding");
  ASSERT_TRUE(j->level);
  EXPECT_EQ(j->level->number, 1);
  EXPECT_EQ(j->level->music->text, "tune");
  EXPECT_EQ(Resources::Load<Level>("data/level1"), j->level.shared()) << "one copy, whichever way it is asked for";

  // No file is written for "sounds/hush". The missing asset fails the whole instantiation, and the
  // message names the component, the field and the path.
  Put("assets", "prefabs/quiet.json",
      R"({"prefab": 1, "root": {"name": "Quiet", "components": [{"type": "Jukebox", "fields": {"clip": "sounds/hush"}}]}})");
  auto quiet = InstantiatePrefab("prefabs/quiet");
  ASSERT_FALSE(quiet.ok());
  EXPECT_NE(quiet.error().message().find("field 'Jukebox.clip': fakeclip 'sounds/hush' couldn't be loaded: no file"),
            std::string::npos)
      << quiet.error().message();
}

TEST_F(ResourcesTest, RemovingAKindUnplugsItFromContent) {
  Put("assets", "sounds/ding.fk1", "ding");
  EXPECT_TRUE(AssetResolver::Global().HasLoader("fakeclip"));
  // TearDown removes the same kind a second time, so removing a kind that is already gone has to
  // be harmless.
  Resources::RemoveKind("fakeclip");
  EXPECT_FALSE(AssetResolver::Global().HasLoader("fakeclip"));
  // The file is still on disk. It is no longer found because no registered kind claims its
  // extension.
  EXPECT_FALSE(Resources::Exists("sounds/ding"));
}

}  // namespace
