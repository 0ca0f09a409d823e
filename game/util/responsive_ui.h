#pragma once
// Layout components that adapt the screen to unusual aspect ratios. Each runs
// its resolution handler once when it wakes and once when it starts, and
// again in any frame that finds the screen's size changed (a resized window).
#include <glm/glm.hpp>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace kytheon::interactive_core::utils {

class ResponsiveUIBehaviour : public engine::Named<ResponsiveUIBehaviour> {
 public:
  glm::vec2 preScreenSize{0, 0};
  virtual void OnResolutionChanged() {}
  void OnWake() override { Handle(); }
  void OnStart() override { Handle(); }
  void OnFrame(float) override;

 protected:
  // Screen width / height as the game sees it.
  static float ScreenRatio();

 private:
  void Handle();
};

// Keeps its rectangle between two aspect ratios, centred in its parent, with
// bars on the sides (too wide) or at top and bottom (too narrow).
class AspectRatioClamper : public engine::Named<AspectRatioClamper, ResponsiveUIBehaviour> {
 public:
  float MaxRatio = 21.f / 9.f;
  float MinRatio = 4.f / 3.f;
  void OnResolutionChanged() override;
};

// Matches its canvas scaler to the height on screens wider than MaxRatio.
class AspectRatioMatchSize : public engine::Named<AspectRatioMatchSize, ResponsiveUIBehaviour> {
 public:
  float DefaultMatch = 0.5f;
  float OverMatch = 1.0f;
  float MaxRatio = 16.f / 9.f;
  void OnResolutionChanged() override;
};

// Sizes an orthographic camera to show a whole canvas, optionally widening
// the view on screens outside the clamp ratios.
class CameraCanvasSync : public engine::Named<CameraCanvasSync, ResponsiveUIBehaviour> {
 public:
  engine::Ref<engine::Canvas> m_targetCanvas;
  bool ClampRatioMode = false;
  float MinRatio = 4.f / 3.f;
  float MaxRatio = 21.f / 9.f;
  engine::Ref<engine::Camera> m_targetCamera;

  void OnWake() override;
  void OnResolutionChanged() override;
};

}  // namespace kytheon::interactive_core::utils
