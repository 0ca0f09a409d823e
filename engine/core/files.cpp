/*
 * Reads whole files, replaces them atomically and moves damaged ones out of the way.
 * WriteFileAtomic relies on a strict order: write the temporary file, flush it, rename it over the
 * target, then flush the folder. A test hook can stop it between these steps, which leaves the
 * disk as a crash would.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {
WriteInterruption& Hook() {
  static WriteInterruption hook;
  return hook;
}
bool Interrupted(const char* stage, size_t bytes) { return Hook() && Hook()(stage, bytes); }
}  // namespace

void SetWriteInterruptionForTests(WriteInterruption hook) { Hook() = std::move(hook); }

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // An error still counts as success when the folder exists afterwards, for instance because
  // another process made it first.
  return !ec || std::filesystem::is_directory(path);
}

bool WriteFileAtomic(const std::string& path, const std::string& data) {
  std::filesystem::path target(path);
  if (target.has_parent_path()) MakeDirectories(target.parent_path().string());
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Couldn't write " + path + ": " + std::strerror(errno));
    return false;
  }
  // A simulated crash leaves the temporary file in place; the next write to the same path
  // truncates it through O_TRUNC.
  if (Interrupted("open", 0)) {
    ::close(fd);
    return false;
  }
  size_t done = 0;
  constexpr size_t kChunk = 4096;
  while (done < data.size()) {
    size_t n = std::min(kChunk, data.size() - done);
    ssize_t w = ::write(fd, data.data() + done, n);
    if (w < 0) {
      // A signal arrived before anything was written, so the same chunk is tried again.
      if (errno == EINTR) continue;
      Log::Error("Couldn't write " + path + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    // write may take fewer bytes than asked, so progress follows its result. With full writes,
    // 10000 bytes go out as 4096, 4096 and 1808.
    done += size_t(w);
    if (Interrupted("write", done)) {
      ::close(fd);
      return false;
    }
  }
  // The data must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete contents.
  if (::fsync(fd) != 0 || Interrupted("sync", done)) {
    ::close(fd);
    return false;
  }
  ::close(fd);
  if (Interrupted("rename", done)) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Couldn't replace " + path + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

std::string SetAside(const std::string& path) {
  std::error_code ec;
  for (int n = 0; n < 10; ++n) {
    const std::string aside = path + ".damaged" + (n ? "-" + std::to_string(n) : "");
    if (std::filesystem::exists(aside, ec) && n < 9) continue;
    // The last name is reused: a folder of damaged files doesn't grow without end.
    if (n == 9) std::filesystem::remove_all(aside, ec);
    // A failed rename moves on to the next name; the file is removed only after all ten names
    // fail.
    std::filesystem::rename(path, aside, ec);
    if (!ec) return aside;
  }
  std::filesystem::remove_all(path, ec);
  return {};
}

void SyncFolderOf(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace engine
