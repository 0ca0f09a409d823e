// The pieces the content store trusts: SHA-256, the archive format, catalogue
// checking and the packer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/content/content_catalogue.h"
#include "engine/content/content_pack.h"
#include "engine/content/content_packer.h"
#include "engine/content/sha256.h"
#include "engine/core/files.h"
#include "tests/support/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::TempFolder;

TEST(Sha256Test, KnownDigests) {
  EXPECT_EQ(Sha256::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256::Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million 'a' fed in uneven pieces crosses block boundaries everywhere.
  Sha256 s;
  std::string a(1000000, 'a');
  for (size_t at = 0, step = 1; at < a.size(); at += step, step = step % 97 + 13)
    s.Update(std::string_view(a).substr(at, step));
  EXPECT_EQ(s.HexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(Sha256::Of(std::string(55, 'x')),
            "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072");  // padding edges
  EXPECT_EQ(Sha256::Of(std::string(56, 'x')), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e");
  EXPECT_EQ(Sha256::Of(std::string(64, 'x')), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c");
}

TEST(ContentPackTest, RoundTripAndDamage) {
  TempFolder dir;
  ASSERT_TRUE(WriteFileAtomic(dir / "a.txt", "alpha"));
  ASSERT_TRUE(WriteFileAtomic(dir / "b.bin", std::string("\0\1\2", 3)));
  std::string pack = dir / "g.pack";
  auto summary = WritePack(pack, {{"z/b.bin", dir / "b.bin"}, {"a.txt", dir / "a.txt"}});
  ASSERT_TRUE(summary);
  auto bytes = ReadFile(pack).value();
  EXPECT_EQ(summary->size, bytes.size());
  EXPECT_EQ(summary->sha256, Sha256::Of(bytes));

  auto index = ReadPackIndex(pack);
  ASSERT_TRUE(index);
  ASSERT_EQ(index->size(), 2u);
  EXPECT_EQ((*index)[0].path, "a.txt") << "entries are sorted, so output does not depend on input order";
  EXPECT_EQ(ReadPackEntry(pack, (*index)[0]).value(), "alpha");
  EXPECT_EQ(ReadPackEntry(pack, (*index)[1]).value(), std::string("\0\1\2", 3));

  EXPECT_FALSE(WritePack(dir / "bad.pack", {{"../up", dir / "a.txt"}}));
  EXPECT_FALSE(WritePack(dir / "bad.pack", {{"a", dir / "missing"}}));
  EXPECT_FALSE(fs::exists(dir / "bad.pack"));

  // Hand-made indexes: an escaping path, a range past the end, a cut-off index.
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le64 = [&](uint64_t v) { return le32(uint32_t(v)) + le32(uint32_t(v >> 32)); };
  auto entry = [&](const std::string& path, uint64_t offset, uint64_t size) {
    return le32(uint32_t(path.size())) + path + le64(offset) + le64(size);
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {
           Case{"escaping path", "DPK1" + le32(1) + entry("../../etc/x", 39, 1) + "x"},
           Case{"absolute path", "DPK1" + le32(1) + entry("/etc/x", 34, 1) + "x"},
           Case{"range past the end", "DPK1" + le32(1) + entry("a", 29, 100) + "x"},
           Case{"range inside the index", "DPK1" + le32(1) + entry("a", 0, 1) + "x"},
           Case{"cut-off index", "DPK1" + le32(2) + entry("a", 0, 1)},
           Case{"repeated path", "DPK1" + le32(2) + entry("a", 50, 1) + entry("a", 50, 1) + "x"},
           Case{"not a pack", bytes.substr(0, 3)},
       }) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileAtomic(dir / "hand.pack", c.bytes));
    std::string error;
    EXPECT_FALSE(ReadPackIndex(dir / "hand.pack", &error));
    EXPECT_FALSE(error.empty());
  }
  ASSERT_TRUE(WriteFileAtomic(dir / "hand.pack", "DPK1" + le32(1) + entry("a", 29, 1) + "x"));
  EXPECT_TRUE(ReadPackIndex(dir / "hand.pack")) << "the smallest valid pack reads";
}

TEST(ContentCatalogueTest, RejectsEntriesThatCouldEscapeOrMislead) {
  const std::string sha(64, 'a');
  auto group = [&](const std::string& fields) {
    return R"({"format":1,"groups":[{"name":"g","file":"g.pack","size":5,"sha256":")" + sha +
           R"(","assets":["a.json","dir/b.png"])" + fields + "}]";
  };
  std::string valid = group("") + R"(,"keys":{"k":{"group":"g","asset":"a.json"}},"labels":{"default":["g"]}})";
  auto cat = ContentCatalogue::Parse(valid, true, nullptr);
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->id, Sha256::Of(valid));
  EXPECT_EQ(cat->FindKey("k")->asset, "a.json");
  EXPECT_EQ(cat->FindKey("dir/b.png")->group, "g") << "asset paths are keys";
  EXPECT_EQ(cat->Closure("default").value().size(), 1u);
  EXPECT_EQ(cat->Closure("g").value().size(), 1u) << "group names are labels";
  EXPECT_FALSE(cat->Closure("nothing"));
  auto again = ContentCatalogue::Parse(cat->ToJson(), true, nullptr);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->keys.size(), cat->keys.size());

  auto swap = [&](const std::string& from, const std::string& to) {
    std::string s = valid;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* name;
    std::string text;
  };
  for (const Case& c : {
           Case{"file escapes", swap("\"g.pack\"", "\"../g.pack\"")},
           Case{"file is absolute", swap("\"g.pack\"", "\"/etc/passwd\"")},
           Case{"file is a hidden name", swap("\"g.pack\"", "\".hidden\"")},
           Case{"file has a backslash", swap("\"g.pack\"", R"("a\\g.pack")")},
           Case{"asset escapes", swap("\"a.json\",", "\"../../a.json\",")},
           Case{"asset is absolute", swap("\"dir/b.png\"", "\"/dir/b.png\"")},
           Case{"asset has an empty part", swap("\"dir/b.png\"", "\"dir//b.png\"")},
           Case{"group name is ..", swap("\"name\":\"g\"", "\"name\":\"..\"")},
           Case{"group name is a path", swap("\"name\":\"g\"", "\"name\":\"a/g\"")},
           Case{"hash is not hex", swap(sha, std::string(64, 'z'))},
           Case{"hash is upper case", swap(sha, std::string(64, 'A'))},
           Case{"remote group without a hash", swap(",\"sha256\":\"" + sha + "\"", "")},
           Case{"remote folder group", swap("\"size\":5", "\"size\":5,\"folder\":true")},
           Case{"negative size", swap("\"size\":5", "\"size\":-5")},
           Case{"unknown dependency", group(R"(,"dependencies":["other"])") + "}"},
           Case{"key to a missing asset", swap("\"asset\":\"a.json\"", "\"asset\":\"c.json\"")},
           Case{"key to a missing group", swap("\"group\":\"g\"", "\"group\":\"h\"")},
           Case{"label with a missing group", swap("[\"g\"]}", "[\"h\"]}")},
           Case{"wrong format", swap("\"format\":1", "\"format\":2")},
           Case{"not JSON", valid.substr(0, valid.size() / 2)},
       }) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ContentCatalogue::Parse(c.text, true, &error)) << c.text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ContentPackerTest, PacksGroupsDeterministically) {
  TempFolder dir;
  ASSERT_TRUE(WriteFileAtomic(dir / "src/common/sprites/tooth.svg", "<svg/>"));
  ASSERT_TRUE(WriteFileAtomic(dir / "src/common/.DS_Store", "junk"));
  ASSERT_TRUE(WriteFileAtomic(dir / "src/elephant/prefabs/elephantPatient.json", "{}"));
  ASSERT_TRUE(WriteFileAtomic(dir / "src/elephant/group.json",
                              R"({"labels":["default"],"dependencies":["common"],
                                  "keys":{"elephantPatient":"prefabs/elephantPatient.json"}})"));
  std::string error;
  auto cat = PackContentFolder(dir / "src", dir / "out", &error);
  ASSERT_TRUE(cat) << error;
  ASSERT_EQ(cat->groups.size(), 2u);
  const ContentGroupEntry* common = cat->FindGroup("common");
  ASSERT_TRUE(common);
  EXPECT_EQ(common->assets, std::vector<std::string>{"sprites/tooth.svg"}) << "hidden files stay out";
  EXPECT_EQ(common->sha256, Sha256::OfFile(dir / "out/common.pack").value());
  EXPECT_EQ(common->size, fs::file_size(dir / "out/common.pack"));
  EXPECT_EQ(cat->FindKey("elephantPatient")->group, "elephant");
  auto closure = cat->Closure("default").value();
  ASSERT_EQ(closure.size(), 2u);
  EXPECT_EQ(closure[0]->name, "common") << "dependencies come first";
  EXPECT_EQ(ReadFile(dir / "out/catalog.hash").value(), Sha256::Of(ReadFile(dir / "out/catalog.json").value()));

  auto again = PackContentFolder(dir / "src", dir / "out2", &error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, cat->id) << "the same input gives the same catalogue and hashes";

  EXPECT_FALSE(PackContentFolder(dir / "src", dir / "src/out", &error)) << "output inside the source";
  ASSERT_TRUE(WriteFileAtomic(dir / "src/other/prefabs/elephantPatient.json", "{}"));
  EXPECT_FALSE(PackContentFolder(dir / "src", dir / "out3", &error)) << "the same asset path in two groups";

  ASSERT_TRUE(fs::remove_all(dir / "src/other"));
  auto folders = IndexContentFolder(dir / "src", &error);
  ASSERT_TRUE(folders) << error;
  EXPECT_TRUE(folders->FindGroup("common")->folder);
  EXPECT_TRUE(ContentCatalogue::Parse(ReadFile(dir / "src/catalog.json").value(), false, nullptr));
}

}  // namespace
