#pragma once
// The layer check: every `#include "..."` of the sources must point to its own
// folder or to a layer below it, as a layer file declares (cmake/layers.txt):
// one line per layer, lowest first, peers on the same line, "x/*" for the
// sub-folders of x as peers of one another.
//
//   tools::LayerReport r = tools::CheckLayers(root, root + "/cmake/layers.txt");
//   for (const std::string& f : r.faults) std::cout << f << "\n";
//
// Only includes that name a file under the root are checked; system and
// library headers are not the code's layers.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The declared order.
class Layers {
 public:
  // Where a path (relative to the root, "game/ui/ui_mgr.h") belongs.
  struct Place {
    int rank = 0;        // 0 for the lowest layer
    std::string folder;  // the declared folder that holds it ("game/patients/elephant" for a "*" line)
  };

  // Reads a layer file's text; folders are relative to `root`. A folder that
  // doesn't exist, or one declared twice, is a fault in `faults`.
  static Layers Parse(std::string_view text, const std::string& root, std::vector<std::string>& faults);

  // The place of a path: the longest declared folder that holds it.
  std::optional<Place> PlaceOf(std::string_view path) const;
  // The folders to scan, lowest layer first.
  std::vector<std::string> Folders() const;

 private:
  struct Entry {
    std::string folder;  // without the "/*"
    bool subfolders = false;
    int rank = 0;
  };
  std::vector<Entry> entries_;
};

struct LayerReport {
  int files = 0;
  int includes = 0;  // includes of files under the root that were checked
  std::vector<std::string> faults;
};

// Checks every .h and .cpp under the declared folders of `root`. Progress and
// faults go to `out` when given.
LayerReport CheckLayers(const std::string& root, const std::string& layerFile, std::ostream* out = nullptr);

}  // namespace tools
