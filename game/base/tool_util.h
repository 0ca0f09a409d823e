#pragma once
// ToolUtil: two layout resets used when a freshly made panel or room is put
// under its parent.
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"

namespace game {

class ToolUtil {
 public:
  // Local position (0, 0, 0), no local rotation, local scale (1, 1, 1).
  static void ResetLocalTransToZero(engine::SceneObject* object);
  // Makes a UI rectangle fill its parent: centred pivot, anchors over the
  // whole parent with no inset, unit scale, local position (0, 0, 0).
  static void SetLocalAndPivotToFullScreen(engine::UiRect& rect);
};

}  // namespace game
