// The content catalogue, as downloaded (remote) and as shipped. A catalogue
// that is read names only groups it has, closes over its dependencies, and
// writes back to text that reads again to the same catalogue.
#include "engine/content/content_catalogue.h"
#include "engine/core/log.h"
#include "fuzz/support.h"

namespace {

void CheckWhole(const engine::ContentCatalogue& c, bool remote) {
  for (const auto& [key, entry] : c.keys) FUZZ_CHECK(c.FindGroup(entry.group) != nullptr);
  for (const auto& [label, groups] : c.labels)
    for (const auto& g : groups) FUZZ_CHECK(c.FindGroup(g) != nullptr);
  for (const auto& g : c.groups) {
    for (const auto& dep : g.dependencies) FUZZ_CHECK(c.FindGroup(dep) != nullptr);
    if (remote) FUZZ_CHECK(!g.folder && g.sha256.size() == 64);
    auto closure = c.Closure(g.name);
    FUZZ_CHECK(closure && !closure->empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  for (bool remote : {true, false}) {
    std::string error;
    auto c = engine::ContentCatalogue::Parse(fuzz::Text(data, size), remote, &error);
    if (!c) {
      FUZZ_CHECK(!error.empty());
      continue;
    }
    CheckWhole(*c, remote);
    std::string again;
    auto back = engine::ContentCatalogue::Parse(c->ToJson(), remote, &again);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->ToJson() == c->ToJson());
    FUZZ_CHECK(back->keys.size() == c->keys.size() && back->labels == c->labels);
  }
  return 0;
}
