#pragma once
// Everything the UI needs to run in one runtime: the touch event system in the
// frame, the warming of pictures of loaded content, and the two canvas render layers (camera-space canvases over the
// world, screen-space canvases over everything). The application makes one
// next to its runtime; tests may make just the parts they need.
#include "engine/core/runtime.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/picture_warmer.h"
#include "engine/ui/touch_event_system.h"

namespace engine {

class UiSystem {
 public:
  explicit UiSystem(Runtime& runtime);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  TouchEventSystem& events() { return events_; }
  PictureWarmer& warmer() { return warmer_; }

 private:
  TouchEventSystem events_;
  PictureWarmer warmer_;
  CanvasRenderer cameraLayer_{CanvasRenderMode::CameraSpace, CanvasRenderer::kCameraSpaceOrder};
  CanvasRenderer screenLayer_{CanvasRenderMode::ScreenSpace, CanvasRenderer::kScreenSpaceOrder};
};

}  // namespace engine
