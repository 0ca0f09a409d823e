// The layer check over the real sources and over a small tree that breaks
// every rule once.
#include "tools/check_layers/check_layers.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

const std::string kSource = DENTIST_SOURCE_DIR;

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(CheckLayersTest, TheGamesIncludesPointOnlyDown) {
  tools::LayerReport r = tools::CheckLayers(kSource, kSource + "/cmake/layers.txt");
  EXPECT_TRUE(r.faults.empty()) << Joined(r.faults);
  // A walk that found nothing would report no faults either, so these floors make sure the sources
  // were really read.
  EXPECT_GT(r.files, 400);
  EXPECT_GT(r.includes, 1000);
}

TEST(CheckLayersTest, ABrokenTreeHasEveryBadIncludeReported) {
  const std::string tree = kSource + "/tests/tools/check_layers/broken_tree";
  std::ostringstream out;
  tools::LayerReport r = tools::CheckLayers(tree, tree + "/layers.txt", &out);
  const std::set<std::string> expected = {
      "low/bad.cpp:1: includes high/top.h: high is above low",
      "mid/a/a.h:3: includes mid/b/b.h of its peer mid/b",
      "parts/one/one.cpp:1: includes parts/two/two.h of its peer parts/two",
      "high/stray.cpp:1: includes outside/thing.h, which is in no layer",
  };
  // The set leaves the order of the faults open. It also folds repeats together, so the size is
  // compared as well and fails when one fault is reported twice.
  EXPECT_EQ(std::set<std::string>(r.faults.begin(), r.faults.end()), expected) << Joined(r.faults);
  EXPECT_EQ(r.faults.size(), expected.size());
  // Beside-the-file, system and unknown includes are not counted.
  EXPECT_EQ(r.includes, 8);
  // The 8 includes are one each from stray.cpp and bad.cpp and two each from top.h, a.h and
  // one.cpp. The 9 files leave out outside/thing.h, which is in no layer.
  EXPECT_NE(out.str().find("checked 8 includes of 9 files: 4 faults"), std::string::npos) << out.str();
}

TEST(CheckLayersTest, PlacesFollowTheLongestFolderAndSubfolderPeers) {
  std::vector<std::string> faults;
  // The rank is the place of the line, counted from 0: engine 0, the patients 1, game 2. The
  // longer game/patients wins over game, and the folders under it share one rank. A name has to
  // match as a whole folder, so gamex is not game.
  tools::Layers layers = tools::Layers::Parse("engine\ngame/patients/*  # each one\ngame\n", kSource, faults);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
  struct Case {
    const char* path;
    int rank;
    const char* folder;  // nullptr: in no layer
  };
  const Case cases[] = {
      {"engine/core/runtime.h", 0, "engine"},
      {"game/patients/elephant/elephant_play.cpp", 1, "game/patients/elephant"},
      {"game/patients/README.md", 0, nullptr},  // right in x/* belongs to no patient
      {"game/ui/ui_mgr.h", 2, "game"},
      {"gamex/a.h", 0, nullptr},
      {"tests/x.cpp", 0, nullptr},
  };
  for (const Case& c : cases) {
    auto place = layers.PlaceOf(c.path);
    if (!c.folder) {
      EXPECT_FALSE(place) << c.path;
      continue;
    }
    ASSERT_TRUE(place) << c.path;
    EXPECT_EQ(place->rank, c.rank) << c.path;
    EXPECT_EQ(place->folder, c.folder) << c.path;
  }
}

TEST(CheckLayersTest, ALayerFileNamingNoFolderOrOneTwiceIsAFault) {
  std::vector<std::string> faults;
  // One line may hold several folders: game/nothing is a fault, game beside it is not. The second
  // engine line is the other fault.
  tools::Layers::Parse("engine\ngame/nothing game\nengine\n", kSource, faults);
  EXPECT_EQ(std::set<std::string>(faults.begin(), faults.end()),
            (std::set<std::string>{"layers: no folder game/nothing", "layers: engine is declared twice"}));
}

}  // namespace
