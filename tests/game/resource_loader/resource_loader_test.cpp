// Loading a resource in the user's language: the language's copy, then the
// English copy, then the plain path.
#include "game/base/resource_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/base/language_code.h"

using engine::SystemLanguage;
namespace fs = std::filesystem;

namespace {

// A kind of resource that remembers which file it came from.
struct Clip {
  // The key under which TearDown removes the kind again.
  static constexpr const char* kAssetType = "testclip";
  std::string file;
};

// Gives each test an empty folder as the sole resource root and a loader for ".clip" files that
// answers with the file's path. A test puts down files, asks for a path and sees from the result
// which copy was chosen.
class ResourceLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    root = fs::temp_directory_path() / ("resource_loader_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Resetting comes before the root and the kind are set, or it would undo them.
    engine::Resources::ResetForTests();
    engine::Resources::SetRoots({root.string()});
    // The loader ignores the file's content and keeps its path relative to the root:
    // root/x/res-ko/y.clip becomes "x/res-ko/y.clip". It captures the fixture, so it must not
    // outlive the test.
    engine::Resources::RegisterType<Clip>({".clip"}, [this](const std::string& file, std::string&) {
      return std::make_shared<Clip>(Clip{fs::relative(file, root).string()});
    });
    engine::Application::SetSystemLanguage(SystemLanguage::Korean);
  }
  void TearDown() override {
    // Takes away the loader that holds `this` before the fixture is destroyed.
    engine::Resources::RemoveKind(Clip::kAssetType);
    engine::Resources::ResetForTests();
    // The device language is shared by the whole process; later tests get English back.
    engine::Application::SetSystemLanguage(SystemLanguage::English);
    fs::remove_all(root);
  }
  // One byte is enough, as the test loader never reads the file.
  void Put(const std::vector<std::string>& files) {
    for (const std::string& f : files) ASSERT_TRUE(engine::WriteFileAtomic((root / f).string(), "x"));
  }
  // Turns a failed load into "(none)", so that hits and misses can be compared as plain strings.
  // Without a language given, the device's language decides.
  std::string Load(const std::string& path, std::optional<SystemLanguage> language = {}) {
    auto c = game::ResourceLoader::Load<Clip>(path, language);
    return c ? c->file : "(none)";
  }

  fs::path root;
};

TEST(LanguageCodeTest, OnlyTheContentsLanguagesHaveCodes) {
  EXPECT_EQ(game::LanguageCode::GetCode(SystemLanguage::Korean), "ko");
  EXPECT_EQ(game::LanguageCode::GetCode(SystemLanguage::English), "en");
  // A language without a code gives an empty string, which is why the Hindi cases below look in a
  // folder named "res-".
  for (SystemLanguage l : {SystemLanguage::Hindi, SystemLanguage::Japanese, SystemLanguage::Chinese,
                           SystemLanguage::ChineseSimplified, SystemLanguage::Unknown})
    EXPECT_EQ(game::LanguageCode::GetCode(l), "") << int(l);
}

// `files` are put down with their extension, `path` is asked for without one, and `loaded` is the
// relative file that must answer.
struct Case {
  const char* name;
  SystemLanguage device;
  std::string path;
  std::vector<std::string> files;
  std::string loaded;
};

TEST_F(ResourceLoaderTest, PrefersTheLanguageThenEnglishThenThePlainPath) {
  const std::string v = "Intro/Videos/Portrait/";
  const Case cases[] = {
      {"korean copy",
       SystemLanguage::Korean,
       v + "1560x720",
       {v + "res-ko/1560x720.clip", v + "res-en/1560x720.clip", v + "1560x720.clip"},
       v + "res-ko/1560x720.clip"},
      {"english copy",
       SystemLanguage::Korean,
       v + "1560x720",
       {v + "res-en/1560x720.clip", v + "1560x720.clip"},
       v + "res-en/1560x720.clip"},
      {"plain path", SystemLanguage::Korean, v + "1560x720", {v + "1560x720.clip"}, v + "1560x720.clip"},
      {"english device",
       SystemLanguage::English,
       v + "1560x720",
       {v + "res-ko/1560x720.clip", v + "res-en/1560x720.clip"},
       v + "res-en/1560x720.clip"},
      {"language without code tries res- first",
       SystemLanguage::Hindi,
       "a/b",
       {"a/res-/b.clip", "a/res-en/b.clip"},
       "a/res-/b.clip"},
      {"language without code, english next",
       SystemLanguage::Hindi,
       "a/b",
       {"a/res-en/b.clip", "a/b.clip"},
       "a/res-en/b.clip"},
      {"name without folder",
       SystemLanguage::Korean,
       "btn",
       {"res-ko/btn.clip", "res-en/btn.clip", "btn.clip"},
       "res-ko/btn.clip"},
      {"name without folder, english",
       SystemLanguage::Korean,
       "btn",
       {"res-en/btn.clip", "btn.clip"},
       "res-en/btn.clip"},
      {"name without folder, plain", SystemLanguage::Korean, "btn", {"btn.clip"}, "btn.clip"},
      // The language folder is chosen when anything is there; a file of another
      // kind there sends the load straight to the plain path.
      {"another kind in the language folder",
       SystemLanguage::Korean,
       "s/btn",
       {"s/res-ko/btn.wav", "s/res-en/btn.clip", "s/btn.clip"},
       "s/btn.clip"},
  };
  for (const Case& c : cases) {
    // Files of the case before must go: a res-ko copy left from "korean copy" would win in
    // "english copy".
    fs::remove_all(root);
    // Several cases ask for the same path, such as "btn"; a cached clip would answer with the
    // earlier case's file.
    engine::Resources::ClearCache();
    Put(c.files);
    engine::Application::SetSystemLanguage(c.device);
    EXPECT_EQ(Load(c.path), c.loaded) << c.name;
  }
  // The log is not cleared between cases, so this speaks for the whole table.
  EXPECT_FALSE(engine::Log::Contains("is no file now"));
}

// The device says Korean and a Korean copy exists, so the English file can only come from the
// argument.
TEST_F(ResourceLoaderTest, AGivenLanguageWinsOverTheDevice) {
  Put({"x/res-ko/y.clip", "x/res-en/y.clip"});
  engine::Application::SetSystemLanguage(SystemLanguage::Korean);
  EXPECT_EQ(Load("x/y", SystemLanguage::English), "x/res-en/y.clip");
}

TEST_F(ResourceLoaderTest, NothingFoundIsLogged) {
  EXPECT_EQ(Load("_common/sounds/btn"), "(none)");
  // Exactly one message for the whole load, even though several places were tried; it names the
  // path as asked for, without a language folder.
  EXPECT_EQ(engine::Log::Count("_common/sounds/btn is no file now "), 1);
}

TEST_F(ResourceLoaderTest, CombineResourcePath) {
  using game::ResourceLoader;
  // Only the Korean copy exists. That makes "Intro/clip" stop at res-ko, while "Intro/other" falls
  // to res-en although no such folder is there.
  Put({"Intro/res-ko/clip.clip"});
  EXPECT_EQ(ResourceLoader::CombineResourcePath("Intro/clip", SystemLanguage::Korean), "Intro/res-ko/clip");
  EXPECT_EQ(ResourceLoader::CombineResourcePath("Intro/other", SystemLanguage::Korean), "Intro/res-en/other")
      << "the English path is given untested";
  // With no language given, the path comes back unchanged, with no fallback to English.
  EXPECT_EQ(ResourceLoader::CombineResourcePath("Intro/clip", std::nullopt), "Intro/clip");
  // Hindi has no code and no "res-" copy exists, so the English path is given; a name without a
  // folder gets no leading slash.
  EXPECT_EQ(ResourceLoader::CombineResourcePath("btn", SystemLanguage::Hindi), "res-en/btn");
}

}  // namespace
