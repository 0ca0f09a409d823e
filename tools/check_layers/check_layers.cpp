/*
 * Reads a list of layers and tests the quoted includes of the sources against it. The layer text
 * becomes entries with a folder and a rank, and those entries give both the folders to scan and
 * the place of a path. For each include that is found under the root, the places of the including
 * and the included file are compared: the same folder or a lower rank passes, anything else is a
 * fault. Paths are compared as text relative to the root with forward slashes, so they must have
 * that form before a place is looked up.
 */
#include "tools/check_layers/check_layers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/files.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

// The slash after the prefix makes this a match of whole folder names: "game/ui" holds
// "game/ui/a.h" but not "game/ui_old/a.h", nor "game/ui" itself.
bool Holds(std::string_view folder, std::string_view path) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The quoted include of a line, or "" ("#include" may be spaced: "#  include").
std::string QuotedInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
  size_t open = line.find('"', i + 7);
  if (open == std::string::npos) return {};
  size_t close = line.find('"', open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

}  // namespace

Layers Layers::Parse(std::string_view text, const std::string& root, std::vector<std::string>& faults) {
  Layers layers;
  std::istringstream in{std::string(text)};
  int rank = 0;
  for (std::string line; std::getline(in, line);) {
    // In a layer file # starts a comment that runs to the end of the line.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    bool any = false;
    for (std::string word; words >> word;) {
      any = true;
      Entry e;
      e.rank = rank;
      e.subfolders = word.size() > 2 && word.ends_with("/*");
      e.folder = e.subfolders ? word.substr(0, word.size() - 2) : word;
      std::error_code ec;
      if (!fs::is_directory(fs::path(root) / e.folder, ec)) faults.push_back("layers: no folder " + e.folder);
      for (const Entry& other : layers.entries_)
        if (other.folder == e.folder) faults.push_back("layers: " + e.folder + " is declared twice");
      // An entry with a fault is kept too, so one pass reports the faults of the whole file and
      // the ranks of later lines do not shift.
      layers.entries_.push_back(e);
    }
    // Blank lines and lines with just a comment use up no rank.
    if (any) ++rank;
  }
  return layers;
}

std::optional<Layers::Place> Layers::PlaceOf(std::string_view path) const {
  const Entry* best = nullptr;
  // With "game" and "game/ui" both declared, "game/ui/a.h" belongs to "game/ui". On equal length
  // the earlier entry stays.
  for (const Entry& e : entries_)
    if (Holds(e.folder, path) && (!best || e.folder.size() > best->folder.size())) best = &e;
  if (!best) return std::nullopt;
  Place place{best->rank, best->folder};
  if (best->subfolders) {
    // A file right in x (not in a sub-folder) belongs to no layer.
    std::string_view rest = path.substr(best->folder.size() + 1);
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    place.folder += "/" + std::string(rest.substr(0, slash));
  }
  return place;
}

std::vector<std::string> Layers::Folders() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.folder);
  return out;
}

LayerReport CheckLayers(const std::string& root, const std::string& layerFile, std::ostream* out) {
  LayerReport report;
  auto fault = [&](std::string text) {
    if (out) *out << text << "\n";
    report.faults.push_back(std::move(text));
  };
  std::optional<std::string> text = engine::ReadFile(layerFile);
  if (!text) {
    fault(layerFile + ": couldn't be read");
    return report;
  }
  std::vector<std::string> layerFaults;
  Layers layers = Layers::Parse(*text, root, layerFaults);
  // Faults in the layer file do not stop the check; the includes are still tested against the
  // entries that were read.
  for (std::string& f : layerFaults) fault(std::move(f));

  std::vector<std::string> files;
  for (const std::string& folder : layers.Folders()) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(fs::path(root) / folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const fs::path& p = it->path();
      if (it->is_regular_file() && (p.extension() == ".h" || p.extension() == ".cpp"))
        files.push_back(fs::relative(p, root).generic_string());
    }
  }
  // A folder declared inside another is walked twice. unique removes neighbours that are equal, so
  // the list has to be sorted first.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());

  for (const std::string& file : files) {
    std::optional<Layers::Place> from = layers.PlaceOf(file);
    // A file that sits right in the folder of a "*" line has no place, so its includes are neither
    // tested nor counted.
    if (!from) continue;
    ++report.files;
    std::ifstream in(fs::path(root) / file);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      const std::string included = QuotedInclude(line);
      if (included.empty()) continue;
      // Beside the file (its own folder), or from the root as the build sees it.
      std::error_code ec;
      if (fs::exists(fs::path(root) / fs::path(file).parent_path() / included, ec)) continue;
      // A quoted name found neither beside the file nor under the root is taken for a library's
      // header.
      if (!fs::exists(fs::path(root) / included, ec)) continue;
      ++report.includes;
      const std::string where = file + ":" + std::to_string(lineNo) + ": includes " + included;
      std::optional<Layers::Place> to = layers.PlaceOf(included);
      if (!to) {
        fault(where + ", which is in no layer");
      } else if (to->folder == from->folder || to->rank < from->rank) {
        continue;
      } else if (to->rank == from->rank) {
        fault(where + " of its peer " + to->folder);
      } else {
        fault(where + ": " + to->folder + " is above " + from->folder);
      }
    }
  }
  if (out)
    *out << "checked " << report.includes << " includes of " << report.files << " files: " << report.faults.size()
         << " faults\n";
  return report;
}

}  // namespace tools
