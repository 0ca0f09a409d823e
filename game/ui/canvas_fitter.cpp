/*
 * Compares the screen's shape with 16:9 and writes a single value, the canvas scaler's match: 0
 * for width, 1 for height. It runs at start or on request and doesn't follow later screen changes,
 * so a resize needs another ReScale call.
 */
#include "game/ui/canvas_fitter.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/canvas.h"

ENGINE_ENUM(game::CanvasScaleMode) {
  using game::CanvasScaleMode;
  type.Value("None", CanvasScaleMode::None)
      .Value("PreferOuter", CanvasScaleMode::PreferOuter)
      .Value("PreferCenter", CanvasScaleMode::PreferCenter)
      .Value("ForceWidth", CanvasScaleMode::ForceWidth)
      .Value("ForceHeight", CanvasScaleMode::ForceHeight);
}
ENGINE_COMPONENT(game::CanvasFitter) {
  type.Field("autoReScale", &game::CanvasFitter::autoReScale).Field("scaleMode", &game::CanvasFitter::scaleMode);
}

namespace game {

void CanvasFitter::OnStart() {
  if (autoReScale) ReScale(CanvasScaleMode::None);
}

void CanvasFitter::ReScale(CanvasScaleMode mode) {
  if (mode == CanvasScaleMode::None) mode = scaleMode;
  engine::Runtime* rt = engine::Runtime::Current();
  // The height is checked because the next line divides by it.
  if (!rt || rt->screenHeight() <= 0) return;
  // 2400x1080 gives 2.22 - 1.78 = 0.44, so PreferOuter matches the height; 1024x768 gives 1.33 -
  // 1.78 = -0.44, and it matches the width.
  const float a = float(rt->screenWidth()) / float(rt->screenHeight()) - 16.f / 9.f;
  auto* scaler = object()->Get<engine::CanvasScaler>();
  if (std::fabs(a) < 0.1f || !scaler) return;
  switch (mode) {
    case CanvasScaleMode::PreferOuter:
      scaler->matchWidthOrHeight = a > 0 ? 1.f : 0.f;
      break;
    case CanvasScaleMode::PreferCenter:
      scaler->matchWidthOrHeight = a > 0 ? 0.f : 1.f;
      break;
    case CanvasScaleMode::ForceWidth:
      scaler->matchWidthOrHeight = 0.f;
      break;
    case CanvasScaleMode::ForceHeight:
      scaler->matchWidthOrHeight = 1.f;
      break;
    case CanvasScaleMode::None:
      break;
  }
}

}  // namespace game
