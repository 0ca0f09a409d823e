/*
 * Reapplies layout rules whenever the screen size differs from the one last handled. The base
 * class stores the size and calls OnResolutionChanged, which each component overrides to set a
 * rectangle, a canvas scaler or a camera from the current screen ratio. The registrations at the
 * end expose the tunable fields by name and link each component to that base.
 */
#include "game/util/responsive_ui.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"

namespace kytheon::interactive_core::utils {

float ResponsiveUIBehaviour::ScreenRatio() {
  engine::Runtime* rt = engine::Runtime::Current();
  // Without a runtime or a positive height the ratio falls back to 16:9, which also avoids a
  // division by zero.
  if (!rt || rt->screenHeight() <= 0) return 16.f / 9.f;
  return float(rt->screenWidth()) / float(rt->screenHeight());
}

void ResponsiveUIBehaviour::Handle() {
  // The size is stored before the handler runs, so OnFrame sees no difference until the next real
  // change.
  if (engine::Runtime* rt = engine::Runtime::Current())
    preScreenSize = {float(rt->screenWidth()), float(rt->screenHeight())};
  OnResolutionChanged();
}

void ResponsiveUIBehaviour::OnFrame(float) {
  engine::Runtime* rt = engine::Runtime::Current();
  if (rt && glm::vec2(float(rt->screenWidth()), float(rt->screenHeight())) != preScreenSize) Handle();
}

void AspectRatioClamper::OnResolutionChanged() {
  // The parent's size at the screen of now, not of the last late frame.
  if (engine::Canvas* canvas = engine::Canvas::Of(object())) canvas->rootCanvas()->Refresh();
  engine::UiRect& r = rect();
  // Fills the parent first, which undoes any earlier clamp and is the final layout when the ratio
  // lies within limits.
  r.SetAnchors({0, 0}, {1, 1});
  r.SetPivot({0.5f, 0.5f});
  r.SetSizeDelta({0, 0});
  r.SetAnchoredPosition({0, 0});
  engine::UiRect* parent = r.parent();
  glm::vec2 area = parent ? parent->rect().size : glm::vec2(0);
  float ratio = ScreenRatio();
  if (ratio > MaxRatio) {
    // With both horizontal anchors at the centre, the size delta is the full width, while the
    // height still stretches: a parent 1000 high with a limit of 21:9 gets a width of about 2333.
    r.SetAnchors({0.5f, 0}, {0.5f, 1});
    r.SetSizeDelta({area.y * MaxRatio, 0});
  } else if (ratio < MinRatio) {
    // The same the other way round: a parent 1000 wide with a limit of 4:3 gets a height of 750.
    r.SetAnchors({0, 0.5f}, {1, 0.5f});
    r.SetSizeDelta({0, area.x / MinRatio});
  }
}

void AspectRatioMatchSize::OnResolutionChanged() {
  if (auto* scaler = object()->Get<engine::CanvasScaler>())
    scaler->matchWidthOrHeight = ScreenRatio() > MaxRatio ? OverMatch : DefaultMatch;
}

void CameraCanvasSync::OnWake() {
  if (!m_targetCamera) m_targetCamera = object()->Get<engine::Camera>();
  // Gives the camera a usable size in case no canvas is found to replace it.
  if (engine::Camera* cam = m_targetCamera.get(); cam && cam->orthographicSize <= 0) cam->orthographicSize = 8;
  // Must come last, because the base runs the resolution handler, which needs the camera found
  // above.
  ResponsiveUIBehaviour::OnWake();
}

void CameraCanvasSync::OnResolutionChanged() {
  engine::Camera* cam = m_targetCamera.get();
  if (!cam) return;
  // The first canvas found is remembered, so the search and warning aren't repeated while that
  // reference holds.
  if (!m_targetCanvas) {
    engine::Runtime* rt = engine::Runtime::Current();
    auto canvases = rt ? rt->FindAll<engine::Canvas>() : std::vector<engine::Canvas*>{};
    if (canvases.empty()) return;
    m_targetCanvas = canvases.front();
    engine::Log::Warning("CameraCanvasSync: no target canvas set; using '" + canvases.front()->name() + "'");
  }
  // An orthographic size is half the visible height in world units, hence the half.
  float size = m_targetCanvas->rect().rect().size.y * 0.5f / engine::kCanvasUnitsPerWorldUnit;
  if (ClampRatioMode) {
    // Applies half of the relative excess, and enlarges the view in both cases: twice MaxRatio
    // multiplies the size by 1.5, and half of MinRatio divides it by 0.75.
    float r = ScreenRatio();
    if (r > MaxRatio)
      size *= (r / MaxRatio - 1) * 0.5f + 1;
    else if (r < MinRatio)
      size /= (r / MinRatio - 1) * 0.5f + 1;
  }
  cam->orthographicSize = size;
}

}  // namespace kytheon::interactive_core::utils

namespace kiu = kytheon::interactive_core::utils;
// No fields are registered, as preScreenSize is working state that Handle rewrites.
ENGINE_COMPONENT(kiu::ResponsiveUIBehaviour) {}
ENGINE_COMPONENT(kiu::AspectRatioClamper) {
  type.Base<kiu::ResponsiveUIBehaviour>()
      .Field("MaxRatio", &kiu::AspectRatioClamper::MaxRatio)
      .Field("MinRatio", &kiu::AspectRatioClamper::MinRatio);
}
ENGINE_COMPONENT(kiu::AspectRatioMatchSize) {
  type.Base<kiu::ResponsiveUIBehaviour>()
      .Field("DefaultMatch", &kiu::AspectRatioMatchSize::DefaultMatch)
      .Field("OverMatch", &kiu::AspectRatioMatchSize::OverMatch)
      .Field("MaxRatio", &kiu::AspectRatioMatchSize::MaxRatio);
}
ENGINE_COMPONENT(kiu::CameraCanvasSync) {
  type.Base<kiu::ResponsiveUIBehaviour>()
      .Field("m_targetCanvas", &kiu::CameraCanvasSync::m_targetCanvas)
      .Field("ClampRatioMode", &kiu::CameraCanvasSync::ClampRatioMode)
      .Field("MinRatio", &kiu::CameraCanvasSync::MinRatio)
      .Field("MaxRatio", &kiu::CameraCanvasSync::MaxRatio)
      .Field("m_targetCamera", &kiu::CameraCanvasSync::m_targetCamera);
}
