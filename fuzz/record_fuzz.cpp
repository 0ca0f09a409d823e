// Data record documents ({"record": "Type", "fields": {...}}). A record that
// is read writes back to a document that reads again to the same record.
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/prefab/prefab.h"
#include "fuzz/support.h"
#include "tests/engine/prefab/test_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  static prefab_test::MemoryAssets* assets = new prefab_test::MemoryAssets;
  const std::string_view text = fuzz::Text(data, size);

  // Any registered record type.
  auto any = engine::ParseRecordDocument(text, "fuzz.json", typeid(void), &assets->resolver);
  if (any)
    FUZZ_CHECK(any.value().ptr != nullptr);
  else
    FUZZ_CHECK(!any.error().message().empty());

  auto stats = engine::ParseRecord<prefab_test::Stats>(text, "fuzz.json", &assets->resolver);
  if (!stats) return 0;
  auto saved = engine::SaveRecord(*stats.value());
  FUZZ_CHECK(saved.ok());
  auto again = engine::ParseRecord<prefab_test::Stats>(saved.value().dump(), "saved.json", &assets->resolver);
  FUZZ_CHECK(again.ok());
  auto savedAgain = engine::SaveRecord(*again.value());
  FUZZ_CHECK(savedAgain.ok() && savedAgain.value() == saved.value());
  return 0;
}
