#pragma once
// What every fuzz target shares: a quiet log, a scratch folder of its own
// (removed when the target ends), and the check that stops the run with the
// property that failed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Called by each target at the start of every input: the log keeps quiet
// (unless DENTIST_FUZZ_LOG is set) and starts empty, so that checks on what
// it says see this input's lines only.
void NextInput();
// A fresh folder for this process, removed at exit.
const std::string& ScratchDir();
// Writes `bytes` to `path` (plainly: the input under test, not game data).
void WriteBytes(const std::string& path, std::string_view bytes);
// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
// Prints what must have held and aborts (libFuzzer saves the input).
[[noreturn]] void Broken(const char* what, const char* file, int line);

}  // namespace fuzz

#define FUZZ_CHECK(cond)                                    \
  do {                                                      \
    if (!(cond)) ::fuzz::Broken(#cond, __FILE__, __LINE__); \
  } while (0)
