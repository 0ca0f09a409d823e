/*
 * Collects reader functions and runs each over a component to gather its bus names.
 */
#include "game/base/content_bus_names.h"

namespace game {
namespace {

using Reader = std::function<void(const engine::Component&, ContentBusNames&)>;

// A function-local static, so declarations from other files' static initialisers find the list
// built.
std::vector<Reader>& Readers() {
  static std::vector<Reader> readers;
  return readers;
}

}  // namespace

ContentBusNames ContentBusNames::Of(const engine::Component& component) {
  ContentBusNames names;
  for (const Reader& read : Readers()) read(component, names);
  return names;
}

bool ContentBusNames::DeclareReader(Reader reader) {
  Readers().push_back(std::move(reader));
  return true;
}

}  // namespace game
