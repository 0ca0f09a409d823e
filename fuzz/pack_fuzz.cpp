// Group archives, read from a file as a downloaded group is. An index that
// is read holds only safe, distinct paths whose byte ranges lie inside the
// file, and every entry it lists can be read whole.
#include <set>

#include "engine/content/content_pack.h"
#include "engine/content/content_paths.h"
#include "engine/core/log.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  static const std::string file = fuzz::ScratchDir() + "/group.pack";
  fuzz::WriteBytes(file, fuzz::Text(data, size));
  std::string error;
  auto index = engine::ReadPackIndex(file, &error);
  if (!index) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  std::set<std::string> paths;
  for (const engine::PackEntry& e : *index) {
    FUZZ_CHECK(engine::IsSafeRelativePath(e.path) && paths.insert(e.path).second);
    FUZZ_CHECK(e.offset <= size && e.size <= size - e.offset);
    auto bytes = engine::ReadPackEntry(file, e);
    FUZZ_CHECK(bytes && bytes->size() == e.size);
    FUZZ_CHECK(bytes->compare(0, bytes->size(), reinterpret_cast<const char*>(data) + e.offset, e.size) == 0);
  }
  return 0;
}
