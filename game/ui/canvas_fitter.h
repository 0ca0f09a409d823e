#pragma once
// CanvasFitter: chooses, for screens that are not close to 16:9, whether the
// canvas scaler on the same object matches the screen's width or its height.
#include "engine/core/component.h"

namespace game {

enum class CanvasScaleMode { None = 0, PreferOuter = 1, PreferCenter = 2, ForceWidth = 3, ForceHeight = 4 };

class CanvasFitter : public engine::Named<CanvasFitter> {
 public:
  // Re-fit with `scaleMode` when the object starts.
  bool autoReScale = false;
  CanvasScaleMode scaleMode = CanvasScaleMode::None;

  // a = width / height - 16/9. Nothing changes when |a| < 0.1 or the object
  // has no canvas scaler. Otherwise the scaler's width-or-height match becomes:
  // PreferOuter 1 when a > 0 else 0; PreferCenter 0 when a > 0 else 1;
  // ForceWidth 0; ForceHeight 1. `None` stands for `scaleMode`; a configured
  // mode of None leaves the match as it is.
  void ReScale(CanvasScaleMode mode = CanvasScaleMode::None);

  void OnStart() override;
};

}  // namespace game
