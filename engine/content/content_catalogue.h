#pragma once
// The content catalogue: which groups exist, what each holds, and which keys
// and labels name them. Stored as JSON ("catalog.json"):
//
//   {
//     "format": 1,
//     "groups": [
//       { "name": "elephant",              // letters, digits, '.', '_', '-'
//         "file": "elephant.pack",         // archive (or folder) relative to the catalogue
//         "folder": false,                 // true: a folder of files (built-in only)
//         "size": 123456,                  // bytes of the archive
//         "sha256": "64 hex digits",       // of the archive
//         "dependencies": ["common"],      // groups needed with this one
//         "assets": ["prefabs/elephantPatient.json", "sprites/face.svg"] } ],
//     "keys": { "elephantPatient": { "group": "elephant", "asset": "prefabs/elephantPatient.json" } },
//     "labels": { "default": ["elephant", "common"] }
//   }
//
// Every asset path is also a key of its own, and every group name a label of
// its own. A catalogue is read whole or not at all: one bad entry rejects it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentGroupEntry {
  std::string name;
  std::string file;
  bool folder = false;
  uint64_t size = 0;
  std::string sha256;  // empty for built-in groups that were not hashed
  std::vector<std::string> dependencies;
  std::vector<std::string> assets;
};

struct ContentKeyEntry {
  std::string group;
  std::string asset;
};

struct ContentCatalogue {
  std::string id;  // SHA-256 of the text it was read from
  std::vector<ContentGroupEntry> groups;
  std::map<std::string, ContentKeyEntry> keys;             // explicit keys and every asset path
  std::map<std::string, std::vector<std::string>> labels;  // explicit labels (group names are implicit)

  // Reads and checks a catalogue. A remote one must describe only archives,
  // each with its size and hash.
  static std::optional<ContentCatalogue> Parse(std::string_view text, bool remote, std::string* error);
  // The catalogue as JSON (asset-path keys are left implicit).
  std::string ToJson() const;

  const ContentGroupEntry* FindGroup(std::string_view name) const;
  const ContentKeyEntry* FindKey(std::string_view key) const;
  // The groups a key or label needs, its groups' dependencies included, each
  // once, dependencies first; nullopt when the name is neither a key nor a label.
  std::optional<std::vector<const ContentGroupEntry*>> Closure(std::string_view keyOrLabel) const;
};

}  // namespace engine
