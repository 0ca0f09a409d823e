// The stored settings file, as the game finds it at start. A file that reads
// saves back to one that reads to the same values; a damaged one leaves no
// value half-read and is set aside, so the next start begins afresh.
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  static const std::string file = fuzz::ScratchDir() + "/settings.json";
  std::error_code ec;
  std::filesystem::remove(file + ".damaged", ec);
  fuzz::WriteBytes(file, fuzz::Text(data, size));

  engine::StoredSettings settings(file);
  settings.Load();
  if (!engine::FileExists(file)) {
    // Refused: set aside whole, and nothing of it kept.
    FUZZ_CHECK(engine::ReadFile(file + ".damaged") == std::string(fuzz::Text(data, size)));
    FUZZ_CHECK(engine::Log::Contains("damaged"));
    FUZZ_CHECK(settings.Save());
    engine::StoredSettings fresh(file);
    fresh.Load();
    FUZZ_CHECK(engine::ReadFile(file) == std::string("{}"));
    return 0;
  }
  FUZZ_CHECK(settings.Save());
  const std::optional<std::string> saved = engine::ReadFile(file);
  engine::StoredSettings again(file);
  again.Load();
  FUZZ_CHECK(engine::FileExists(file));
  FUZZ_CHECK(again.Save());
  FUZZ_CHECK(engine::ReadFile(file) == saved);
  return 0;
}
