#include "fuzz/support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace fuzz {

void NextInput() {
  static const bool quiet = [] {
    if (!std::getenv("DENTIST_FUZZ_LOG")) engine::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  engine::Log::Clear();
}

const std::string& ScratchDir() {
  // Kept until the removal at exit has run (never destroyed). In memory when
  // the machine has a memory file system: the targets write a file per input.
  static const std::string* dir = [] {
    std::error_code ec;
    std::filesystem::path parent =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto* path = new std::string((parent / "dentist-fuzz-XXXXXX").string());
    if (!::mkdtemp(path->data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return path;
  }();
  return *dir;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz: %s:%d: must hold: %s\n", file, line, what);
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir(), ec);  // abort skips the removal at exit
  std::abort();
}

}  // namespace fuzz
