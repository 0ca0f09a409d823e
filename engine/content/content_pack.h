#pragma once
// Group archives ("packs"): many asset files in one file, so that a group is
// fetched, checked and cached as a unit. Layout, all integers little-endian:
//
//   "DPK1"                      4 bytes, the format mark
//   count                       u32, number of entries
//   count times:                the index, in the writer's order (sorted by path)
//     pathLength                u32
//     path                      pathLength bytes, UTF-8, a safe relative path
//     offset                    u64, from the start of the file
//     size                      u64
//   the entries' bytes          each entry's range lies inside the file
//
// Nothing is compressed: the videos and images inside are compressed already,
// and plain ranges let a player read an asset straight from the archive.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PackEntry {
  std::string path;
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Reads and checks the index of the archive at `file`; nullopt (with a reason
// in `error`) when it is missing, truncated, or names an unsafe or repeated path.
std::optional<std::vector<PackEntry>> ReadPackIndex(const std::string& file, std::string* error = nullptr);
// The bytes of one entry of the archive at `file`.
std::optional<std::string> ReadPackEntry(const std::string& file, const PackEntry& entry);

struct PackInput {
  std::string path;        // the entry's path inside the archive
  std::string sourceFile;  // where its bytes are read from
};
struct PackSummary {
  uint64_t size = 0;   // bytes of the whole archive
  std::string sha256;  // of the whole archive
};
// Writes an archive of `inputs` (sorted by path) to `file`, replacing it
// atomically. nullopt (with a reason) on failure, leaving `file` as it was.
std::optional<PackSummary> WritePack(const std::string& file, std::vector<PackInput> inputs,
                                     std::string* error = nullptr);

}  // namespace engine
