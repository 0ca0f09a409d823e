/*
 * Sorts a screen by width over height and, at the end of the frame in which a component became
 * active, calls the matching scaling hook. The tests that take a size hold the rules; those
 * without arguments feed them the current screen, or 1920x1080 without a runtime. A shape that is
 * neither iPad-like nor extra wide gets no hook call.
 */
#include "game/ui/ui_adaptor.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"

ENGINE_COMPONENT(game::UIAdaptor) { type.Field("startScale", &game::UIAdaptor::startScale); }

namespace game {
namespace {

constexpr float kWide = 16.f / 9.f;

// Width over height; 16:9 when there is no runtime or the screen is degenerate.
float Ratio(int width, int height) { return height > 0 ? float(width) / float(height) : kWide; }

void CurrentScreen(int& w, int& h) {
  engine::Runtime* rt = engine::Runtime::Current();
  w = rt ? rt->screenWidth() : 1920;
  h = rt ? rt->screenHeight() : 1080;
}

}  // namespace

bool UIAdaptor::IsIpadScale(int width, int height) {
  // 1920x1200 is exactly 1.6 and would pass the last test. Lying 0.178 from 16:9, it then falls
  // into none of the three classes.
  if (width == 1920 && height == 1200) return false;
  float r = Ratio(width, height);
  if (std::fabs(r - kWide) < 0.1f) return false;
  return r <= 1.6f;
}

bool UIAdaptor::IsIphoneScale(int width, int height) {
  float r = Ratio(width, height);
  return std::fabs(r - kWide) < 0.1f || r == kWide;
}

bool UIAdaptor::IsIphoneXScale(int width, int height) {
  float r = Ratio(width, height);
  // 2340x1080 (about 2.17) passes.
  return !(std::fabs(r - kWide) < 0.1f) && r > kWide;
}

bool UIAdaptor::IsIpadScale() {
  int w, h;
  CurrentScreen(w, h);
  return IsIpadScale(w, h);
}

bool UIAdaptor::IsIphoneScale() {
  int w, h;
  CurrentScreen(w, h);
  return IsIphoneScale(w, h);
}

bool UIAdaptor::IsIphoneXScale() {
  int w, h;
  CurrentScreen(w, h);
  return IsIphoneXScale(w, h);
}

void UIAdaptor::OnStart() { startScale = rect().localScale(); }

void UIAdaptor::OnEnabled() { StartRoutine(AdaptAtEndOfFrame()); }

engine::Routine UIAdaptor::AdaptAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  if (IsIpadScale())
    ScaleToIpad();
  else if (IsIphoneXScale())
    ScaleToIphoneX();
}

}  // namespace game
