/*
 * Writes group archives and reads back their index or a single entry. WritePack sizes the index
 * first, then assigns offsets, then streams the sources behind it into a temporary file while
 * hashing the bytes. ReadPackIndex checks the whole index before returning it, and ReadPackEntry
 * relies on that: it uses the offset and size as given, so pass it entries that came from
 * ReadPackIndex on the same file.
 */
#include "engine/content/content_pack.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/content/content_failure.h"
#include "engine/content/content_paths.h"
#include "engine/content/sha256.h"
#include "engine/core/files.h"

namespace engine {
namespace {
constexpr char kMark[4] = {'D', 'P', 'K', '1'};
constexpr uint32_t kMaxEntries = 1000000;
constexpr uint32_t kMaxPath = 4096;

using content_detail::Bad;

template <class T>
bool ReadLe(std::istream& in, T& value) {
  unsigned char b[sizeof(T)];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  value = 0;
  // Built byte by byte, so the result does not depend on the machine's byte order: 01 02 00 00
  // becomes 1 + 2 * 256 = 513.
  for (size_t i = 0; i < sizeof(T); ++i) value |= T(b[i]) << (8 * i);
  return true;
}

template <class T>
void PutLe(std::string& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out += char((value >> (8 * i)) & 0xff);
}
}  // namespace

std::optional<std::vector<PackEntry>> ReadPackIndex(const std::string& file, std::string* error) {
  std::error_code ec;
  uint64_t fileSize = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) return Bad(error, "can't open " + file);
  char mark[4];
  uint32_t count = 0;
  if (!in.read(mark, 4) || std::memcmp(mark, kMark, 4) != 0) return Bad(error, file + " is not a pack");
  if (!ReadLe(in, count) || count > kMaxEntries) return Bad(error, file + ": bad entry count");
  std::vector<PackEntry> entries;
  std::set<std::string> seen;
  // Mark and count take 4 bytes each; with paths "a" and "bc" the index ends at 8 + 21 + 22 = 51.
  uint64_t indexEnd = 8;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    // The length is bounded before it sizes the string, so a damaged value can't ask for a huge
    // allocation.
    if (!ReadLe(in, length) || length == 0 || length > kMaxPath || length > fileSize)
      return Bad(error, file + ": bad index");
    PackEntry e;
    e.path.resize(length);
    if (!in.read(e.path.data(), length) || !ReadLe(in, e.offset) || !ReadLe(in, e.size))
      return Bad(error, file + ": index cut off");
    if (!IsSafeRelativePath(e.path)) return Bad(error, file + ": unsafe entry path \"" + e.path + "\"");
    if (!seen.insert(e.path).second) return Bad(error, file + ": repeated entry " + e.path);
    indexEnd += 4 + uint64_t(length) + 16;
    entries.push_back(std::move(e));
  }
  // Needs the finished indexEnd, so it can't join the loop above. The size is compared with what
  // is left after the offset, because offset + size could overflow.
  for (const auto& e : entries)
    if (e.offset < indexEnd || e.offset > fileSize || e.size > fileSize - e.offset)
      return Bad(error, file + ": entry " + e.path + " lies outside the file");
  return entries;
}

std::optional<std::string> ReadPackEntry(const std::string& file, const PackEntry& entry) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(std::streamoff(entry.offset));
  std::string data(entry.size, '\0');
  if (!in.read(data.data(), std::streamsize(entry.size))) return std::nullopt;
  return data;
}

std::optional<PackSummary> WritePack(const std::string& file, std::vector<PackInput> inputs, std::string* error) {
  // Sorting gives the same archive for any input order and puts equal paths side by side for the
  // repeat test below.
  std::sort(inputs.begin(), inputs.end(), [](const PackInput& a, const PackInput& b) { return a.path < b.path; });
  std::string index(kMark, 4);
  PutLe(index, uint32_t(inputs.size()));
  // Offsets count from the start of the file, so the full length of the index must be known before
  // the first one is written.
  uint64_t offset = 8;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (!IsSafeRelativePath(inputs[i].path)) return Bad(error, "unsafe entry path \"" + inputs[i].path + "\"");
    if (i && inputs[i].path == inputs[i - 1].path) return Bad(error, "repeated entry " + inputs[i].path);
    offset += 4 + inputs[i].path.size() + 16;
  }
  for (const auto& in : inputs) {
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(in.sourceFile, ec);
    if (ec) return Bad(error, "can't read " + in.sourceFile);
    PutLe(index, uint32_t(in.path.size()));
    index += in.path;
    PutLe(index, offset);
    PutLe(index, size);
    offset += size;
  }

  std::filesystem::path target(file);
  if (target.has_parent_path()) MakeDirectories(target.parent_path().string());
  // In the target's own folder, so the rename stays on one file system.
  std::string temp = file + ".tmp" + std::to_string(::getpid());
  FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return Bad(error, "can't write " + temp + ": " + std::strerror(errno));
  Sha256 sha;
  uint64_t written = 0;
  bool ok = true;
  auto put = [&](std::string_view bytes) {
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    sha.Update(bytes);
    written += bytes.size();
  };
  put(index);
  std::vector<char> buf(1 << 16);
  for (const auto& in : inputs) {
    std::ifstream src(in.sourceFile, std::ios::binary);
    ok = ok && bool(src);
    // The last read usually comes up short and ends the loop, but gcount still gives its bytes:
    // 70000 bytes arrive as 65536 and 4464.
    while (ok && src) {
      src.read(buf.data(), std::streamsize(buf.size()));
      put(std::string_view(buf.data(), size_t(src.gcount())));
    }
    ok = ok && !src.bad();
  }
  // A source that changed size while being read would leave the index wrong.
  ok = ok && written == offset && std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
  // fclose comes first so that the file is closed even after an earlier failure.
  ok = std::fclose(out) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
    std::remove(temp.c_str());
    return Bad(error, "couldn't write " + file);
  }
  return PackSummary{written, sha.HexDigest()};
}

}  // namespace engine
