// The sound-name tables and their list operations.
#include "game/sound/sound_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/hospital/patient_roster.h"
#include "game/sound/sound_type.h"

namespace {

using game::SoundNames;
using Names = std::vector<std::string>;

// The log is emptied before each test, so the counts below cover only what that test has caused.
class SoundNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    // A fixed seed gives the same draws on each run, which keeps the random range test repeatable.
    SoundNames::SeedRandom(7);
  }
};

TEST_F(SoundNamesTest, NameAtAnIndex) {
  const Names names = {"a", "b", "c"};
  EXPECT_EQ(SoundNames::GetName(names, 0), "a");
  EXPECT_EQ(SoundNames::GetName(names, 2), "c");
  EXPECT_EQ(engine::Log::Lines().size(), 0u);
  // Index 3 equals the list size and is the first one out of range. Each bad index yields an empty
  // string and one log line, hence the count of 2 below.
  EXPECT_EQ(SoundNames::GetName(names, 3), "");
  EXPECT_EQ(SoundNames::GetName(names, -1), "");
  EXPECT_EQ(engine::Log::Count("[Exception] Name list index out of range"), 2);
  // An empty list is reported with its own message, although index 0 would also be out of range.
  EXPECT_EQ(SoundNames::GetName({}, 0), "");
  EXPECT_EQ(engine::Log::Count("[Exception] Name list is null or empty"), 1);
  EXPECT_EQ(SoundNames::GetName(1), "");
}

// Ranges are half-open: start 1 and end 3 can give n1 or n2, but not n3.
TEST_F(SoundNamesTest, RandomNamesStayInsideTheClampedRange) {
  const Names names = {"n0", "n1", "n2", "n3", "n4"};
  struct Case {
    int start, end;
    std::set<std::string> allowed;
  };
  // In the case 9..99 the start drops to 4, the last index, and the end to 5, which leaves n4. In
  // 3..1 and 2..2 the range would be empty, yet the name at the start is still returned.
  const Case cases[] = {
      {1, 3, {"n1", "n2"}},  {-4, 2, {"n0", "n1"}},  // start clamped to 0
      {3, 99, {"n3", "n4"}},                         // end clamped to the size
      {9, 99, {"n4"}},                               // start clamped into the list
      {3, 1, {"n3"}},                                // end never below start
      {2, 2, {"n2"}},
  };
  for (const Case& c : cases) {
    std::set<std::string> seen;
    // Comparing the whole set checks two things: no name from outside the range turns up, and each
    // allowed name is really reachable. With at most two candidates, 200 draws will not miss one
    // by chance.
    for (int i = 0; i < 200; ++i) seen.insert(SoundNames::GetRandomName(names, c.start, c.end));
    EXPECT_EQ(seen, c.allowed) << c.start << ".." << c.end;
  }
  std::set<std::string> all;
  for (int i = 0; i < 300; ++i) all.insert(SoundNames::GetRandomName(names));
  EXPECT_EQ(all.size(), names.size());
  EXPECT_EQ(SoundNames::GetRandomName({}), "");
  EXPECT_EQ(SoundNames::GetRandomName({}, 0, 3), "");
  // The call with a range and the call without one each log the empty list once.
  EXPECT_EQ(engine::Log::Count("[Exception] Name list is null or empty"), 2);
  EXPECT_EQ(SoundNames::GetRandomName(), "");
  EXPECT_EQ(SoundNames::GetRandomName(0, 2), "");
}

TEST(SoundTypeTest, MembersNameTheirFiles) {
  EXPECT_EQ(game::SoundTypeName(game::SoundType::click1), "click1");
  EXPECT_EQ(game::SoundTypeName(game::SoundType::starBgExtend), "starBgExtend");
  // The number is pinned because a member inserted ahead of this one would shift the values after
  // it.
  EXPECT_EQ(int(game::SoundType::click_xray), 14);
  EXPECT_EQ(game::SoundTypeName(game::SoundType::cant_touch), "cant_touch");
  // A value without a member gives an empty name.
  EXPECT_EQ(game::SoundTypeName(game::SoundType(16)), "");
}

// --- The tables against the asset build ------------------------------------------

// Rows of a tab-separated asset list (comments, blank lines and the header skipped).
std::vector<Names> ReadTsv(const std::string& file) {
  // The path starts at the source directory fixed at build time, so the working directory doesn't
  // matter. A file that can't be opened gives no rows; the caller has to check for that.
  std::ifstream in(std::string(DENTIST_SOURCE_DIR) + "/assets/audio/" + file);
  std::vector<Names> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // Comments and blank lines are dropped before the header check, so the header may stand below
    // a block of comments.
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    Names cells;
    std::stringstream ss(line);
    // An empty cell in the middle is kept, but one after a final tab is lost, so rows can differ
    // in length and callers check the size before indexing.
    for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// Spaces are not trimmed, and an empty string gives an empty list.
Names Split(const std::string& s) {
  Names out;
  std::stringstream ss(s);
  for (std::string part; std::getline(ss, part, ',');) out.push_back(part);
  return out;
}

bool Has(const Names& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Every rostered patient registers one table from its folder, and the common
// table goes with them; no table belongs to a patient outside the rosters.
TEST(SoundNameTablesTest, EveryPatientOnTheRostersHasOneTableOfItsOwn) {
  // A multiset keeps duplicates, so a patient who registers two tables makes the comparison fail;
  // a plain set would hide it.
  std::multiset<std::string> owners;
  for (const game::SoundNameTable& t : game::RegisteredSoundNameTables()) owners.insert(std::string(t.patient));
  // The common table has an empty owner. With it, the 13 expected owners are 12 roster entries
  // plus one.
  std::multiset<std::string> expected = {""};
  for (const game::RosterEntry& e : game::PatientRoster::Entries()) expected.insert(e.patient);
  EXPECT_EQ(owners, expected);
  EXPECT_EQ(expected.size(), 13u);
}

TEST(SoundNameTablesTest, EveryNameIsMadeByTheAssetBuildWhereTheGameLoadsIt) {
  std::map<std::string, Names> effectFolders;  // name -> folders
  for (const Names& r : ReadTsv("effects.tsv"))
    if (r.size() >= 2) effectFolders[r[0]] = Split(r[1]);
  std::map<std::string, std::vector<Names>> lines;  // name -> rows
  for (const Names& r : ReadTsv("lines.tsv"))
    if (r.size() >= 3) lines[r[2]].push_back(r);
  std::set<std::string> music;
  for (const Names& r : ReadTsv("music.tsv"))
    if (!r.empty()) music.insert(r[0]);
  // Stops here when a list could not be read, instead of failing once for each name.
  ASSERT_FALSE(effectFolders.empty());
  ASSERT_FALSE(lines.empty());

  const std::vector<game::SoundNameTable> tables = game::RegisteredSoundNameTables();
  size_t total = 0;
  for (const game::SoundNameTable& t : tables) {
    const std::string patient(t.patient);
    for (const game::SoundNameEntry& e : t.entries) {
      ++total;
      const std::string constant(e.constant), name(e.name);
      const std::string where = std::string(t.table) + "::" + constant + " \"" + name + "\"";
      // The prefix of the constant decides which asset list must hold the name; one that is
      // neither BGM, SFX_ nor Voice_ fails.
      if (constant == "BGM") {
        EXPECT_TRUE(music.count(name)) << where;
      } else if (constant.rfind("SFX_", 0) == 0) {
        auto f = effectFolders.find(name);
        ASSERT_NE(f, effectFolders.end()) << where;
        // Common names are played from the common folder; a patient's own
        // effects from its folder (or the copy every patient folder gets).
        if (patient.empty())
          EXPECT_TRUE(Has(f->second, "common")) << where;
        else
          EXPECT_TRUE(Has(f->second, "patients") || Has(f->second, patient)) << where;
      } else {
        ASSERT_EQ(constant.rfind("Voice_", 0), 0u) << where;
        bool spoken = false;
        // An unknown name gets an empty row list from the map, so spoken stays false.
        for (const Names& row : lines[name]) spoken |= row[0] == "patient" && Has(Split(row[1]), patient);
        EXPECT_TRUE(spoken) << where << " has no line for " << patient;
      }
    }
  }
  // The loops would also pass on empty tables, so the total is pinned; adding or removing an entry
  // means updating it.
  EXPECT_EQ(total, 168u);
}

}  // namespace
