// The inventory document: what makes an entry servable, how pictures are
// resolved, and the inventory that ships with the game.
#include <gtest/gtest.h>

#include "engine/ads/ad_inventory.h"
#include "engine/render/sprite_cache.h"
#include "tests/engine/ads/ads_fixture.h"

namespace adstest {
namespace {

// Hands inventory documents to the parser as text and checks which entries survive and what is
// said about the others. There are two grades of failure: a document of the wrong shape yields no
// inventory at all, while a bad entry is dropped with a fault and the inventory stays. The second
// argument is the base for picture names, either a folder, where the files must exist, or a web
// address, where names are resolved without a server having to answer. The last test applies the
// same parser to the real inventory and also decodes its pictures.
class InventoryTest : public AdsTest {};

struct EntryCase {
  const char* name;
  std::string entry;
  // A piece of the expected message, not the whole of it.
  const char* fault;  // nullptr: the entry is kept
};

TEST_F(InventoryTest, EntriesWithAFaultAreLeftOutAndNamed) {
  // Each faulty row breaks a single rule and is otherwise complete, because exactly one fault is
  // expected per entry. The absolute path names a file that exists on ordinary Unix systems, so
  // its refusal is due to the form of the path and not to a missing file.
  const std::vector<EntryCase> cases = {
      {"complete", Entry("a"), nullptr},
      {"no id", R"({"headline": "H", "link": "https://x.org", "image": "poster.svg"})", "\"id\" is missing"},
      {"no headline", R"({"id": "a", "link": "https://x.org", "image": "poster.svg"})", "\"headline\" is missing"},
      {"link not web", R"({"id": "a", "headline": "H", "link": "intent://x", "image": "poster.svg"})",
       "\"link\" must be an http or https address"},
      {"no image", R"({"id": "a", "headline": "H", "link": "https://x.org"})", "\"image\" is missing"},
      {"missing picture", R"({"id": "a", "headline": "H", "link": "https://x.org", "image": "nope.svg"})",
       "does not exist"},
      {"escaping path", R"({"id": "a", "headline": "H", "link": "https://x.org", "image": "../poster.svg"})",
       "not a safe relative path"},
      {"absolute path", R"({"id": "a", "headline": "H", "link": "https://x.org", "image": "/etc/passwd"})",
       "not a safe relative path"},
      {"number as text", R"({"id": 7, "headline": "H", "link": "https://x.org", "image": "poster.svg"})",
       "\"id\" must be a text"},
      {"not an object", R"("an ad")", "an ad is an object"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryParse p = ParseAdInventory(R"({"ads": [)" + c.entry + "]}", temp.string(), "test");
    ASSERT_TRUE(p.inventory);
    if (!c.fault) {
      EXPECT_TRUE(p.faults.empty());
      ASSERT_EQ(p.inventory->ads.size(), 1u);
      continue;
    }
    EXPECT_TRUE(p.inventory->ads.empty());
    ASSERT_EQ(p.faults.size(), 1u);
    // Every case wraps one entry, so the message must point at index 0.
    EXPECT_NE(p.faults[0].find("ads[0]: "), std::string::npos) << p.faults[0];
    EXPECT_NE(p.faults[0].find(c.fault), std::string::npos) << p.faults[0];
  }
}

TEST_F(InventoryTest, DocumentsThatAreNoInventoryAreRefused) {
  // In turn: no text, JSON that breaks off, a list at the top, "ads" that is not a list, and no
  // "ads" at all.
  for (const char* text : {"", "{", "[]", R"({"ads": {}})", R"({"banners": []})"}) {
    SCOPED_TRACE(text);
    InventoryParse p = ParseAdInventory(text, temp.string(), "test");
    EXPECT_FALSE(p.inventory);
    EXPECT_EQ(p.faults.size(), 1u);
  }
}

TEST_F(InventoryTest, AnAdServesTheFormatsItsPicturesAllow) {
  InventoryParse p = ParseAdInventory(
      R"({"ads": [)" + Entry("full") + ", " + Entry("plain", false, false) + ", " + Entry("full") + "]}", temp.string(),
      "test");
  ASSERT_TRUE(p.inventory);
  // Three entries go in and two come out: the repeated id is dropped, and the first use keeps its
  // place ahead of "plain".
  ASSERT_EQ(p.inventory->ads.size(), 2u);
  EXPECT_EQ(p.faults.size(), 1u) << "the id used twice";
  const AdCreative& full = p.inventory->ads[0];
  const AdCreative& plain = p.inventory->ads[1];
  EXPECT_TRUE(full.Serves(AdFormat::Banner));
  EXPECT_FALSE(plain.Serves(AdFormat::Banner));
  // The main image is enough for these four formats; a banner needs a picture of its own.
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Native})
    EXPECT_TRUE(plain.Serves(f)) << AdFormatName(f);
  EXPECT_EQ(plain.PictureFor(AdFormat::Native), plain.image) << "a native ad without an icon shows the image";
  EXPECT_EQ(full.PictureFor(AdFormat::Native), (temp / "icon.svg").string());
  EXPECT_EQ(plain.callToAction, "Go");
  InventoryParse bare = ParseAdInventory(R"({"ads": [{"id": "b", "headline": "H", "link": "https://x.org",
                                              "image": "poster.svg"}]})",
                                         temp.string(), "test");
  // The text used when an entry names no call to action.
  EXPECT_EQ(bare.inventory->ads[0].callToAction, "Learn more");
}

TEST_F(InventoryTest, PicturesOfAFetchedInventoryAreResolvedAgainstItsAddress) {
  // Covers the three forms of a name. "pics/a.svg" goes under /ads/, the folder of the document,
  // with the query left off; "/root.svg" starts from the host; a full address stays as it is.
  InventoryParse p = ParseAdInventory(
      R"({"ads": [{"id": "a", "headline": "H", "link": "https://x.org", "image": "pics/a.svg",
                   "banner": "/root.svg", "icon": "https://cdn.example.org/i.svg"},
                  {"id": "b", "headline": "H", "link": "https://x.org", "image": "../up.svg"}]})",
      "http://127.0.0.1:8080/ads/inventory.json?v=2", "remote");
  ASSERT_TRUE(p.inventory);
  ASSERT_EQ(p.inventory->ads.size(), 1u);
  EXPECT_EQ(p.faults.size(), 1u) << "paths out of the folder are refused there too";
  const AdCreative& a = p.inventory->ads[0];
  EXPECT_EQ(a.image, "http://127.0.0.1:8080/ads/pics/a.svg");
  EXPECT_EQ(a.banner, "http://127.0.0.1:8080/root.svg");
  EXPECT_EQ(a.icon, "https://cdn.example.org/i.svg");
  // An address without a path still gets a slash between host and name.
  EXPECT_EQ(ResolveAgainstAddress("http://host", "a.svg"), "http://host/a.svg");
}

TEST_F(InventoryTest, TheShippedInventoryIsCompleteAndItsPicturesDecode) {
  const std::string folder = std::string(DENTIST_SOURCE_DIR) + "/assets/ads";
  std::optional<std::string> text = ReadFile(folder + "/inventory.json");
  ASSERT_TRUE(text);
  InventoryParse p = ParseAdInventory(*text, folder, "shipped");
  ASSERT_TRUE(p.inventory);
  // The first fault is read just when the check fails, and then the list has one.
  EXPECT_TRUE(p.faults.empty()) << p.faults.front();
  ASSERT_GE(p.inventory->ads.size(), 3u);
  for (const AdCreative& ad : p.inventory->ads) {
    SCOPED_TRACE(ad.id);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Native}) {
      EXPECT_TRUE(ad.Serves(f)) << AdFormatName(f);
      // Goes beyond the parser's check that the file exists: the picture has to load at a size of
      // 256.
      EXPECT_TRUE(SpriteCache::Shared().LoadTextureForSize(ad.PictureFor(f), 256)) << ad.PictureFor(f);
    }
    // The parser accepts entries without a body, so this demand is made of the shipped ads alone.
    EXPECT_FALSE(ad.body.empty());
  }
}

}  // namespace
}  // namespace adstest
