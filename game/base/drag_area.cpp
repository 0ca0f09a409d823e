/*
 * Holds a replaceable function pointer and calls it on each query, so the area is never cached.
 */
#include "game/base/drag_area.h"

namespace game {
namespace {

DragArea::Source& Installed() {
  static DragArea::Source source = nullptr;
  return source;
}

}  // namespace

engine::UiRect* DragArea::Get() { return Installed() ? Installed()() : nullptr; }

bool DragArea::SetSource(Source source) {
  Installed() = source;
  return true;
}

}  // namespace game
