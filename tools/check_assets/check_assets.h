#pragma once
// The content check: every prefab, scene and data record under a folder is
// read as the game reads it, and every prefab and scene is built in a fresh
// runtime. Faults name the file, the object path and the field. A type name
// that several registered types share is a fault too (content could name
// none of them).
//
// Given the code's folders, the check also matches the bus names content
// configures (game/base/content_bus_names.h) against the code's: a name
// content sends that neither the code nor other content handles, or one it
// handles that nobody sends, is a fault (tools/check_assets/bus_names.h).
#include <ostream>
#include <string>
#include <vector>

namespace tools {

struct CheckReport {
  int prefabs = 0;
  int scenes = 0;
  int records = 0;
  int skipped = 0;  // JSON files that are none of these (skeletons, scripts, ...)
  int busNames = 0;  // distinct bus names content sends or handles (when checked)
  std::vector<std::string> faults;
};

// Checks the documents under `assetDir`; nested prefabs and assets are found
// through `resourceRoots` (the asset folder and the asset build's output).
// Progress and faults go to `out` when given. Bus names are checked when
// `codeFolders` is not empty.
CheckReport CheckAssets(const std::string& assetDir, const std::vector<std::string>& resourceRoots,
                        std::ostream* out = nullptr, const std::vector<std::string>& codeFolders = {});

}  // namespace tools
