#pragma once
// The rectangle drags must stay in. The page manager decides which one it is
// ("AdRect" while a banner shows, else "FullRect") and installs itself as the
// source when its module is linked; the treatment kit asks here, below the
// pages.
//
//   if (engine::UiRect* area = DragArea::Get()) Clamp(*area);
#include "engine/core/ui_rect.h"

namespace game {

class DragArea {
 public:
  using Source = engine::UiRect* (*)();

  // The area now; nullptr when there is none, or no source is installed.
  static engine::UiRect* Get();
  // Installs the source (the last one installed answers). Returns true, so a
  // static initialiser can call it.
  static bool SetSource(Source source);
};

}  // namespace game
