/*
 * Scales a row of buttons by their distance from a centre object and pulls the nearest one onto
 * it. OnFrame only rescales while the pointer is held; on release, or after a change of screen
 * size, it snaps and then rescales. Layout and Snap both measure through DistanceToCenter.
 */
#include "game/hospital/main_screen_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/canvas.h"
#include "game/ui/custom_btn_event.h"
#include "game/ui/ui_adaptor.h"

ENGINE_COMPONENT(game::MainScreenScroller) {
  using game::MainScreenScroller;
  type.Field("scroller", &MainScreenScroller::scroller)
      .Field("center", &MainScreenScroller::center)
      .Field("btns", &MainScreenScroller::btns)
      .Field("eventList", &MainScreenScroller::eventList)
      .Field("sideScale", &MainScreenScroller::sideScale)
      .Field("centerDistance", &MainScreenScroller::centerDistance);
}

namespace game {

namespace {
constexpr const char* kVideoButtonName = "HospitalVideo";
}

void MainScreenScroller::OnStart() { StartRoutine(FirstLayout()); }

engine::Routine MainScreenScroller::FirstLayout() {
  co_await engine::WaitSeconds(0.1);
  Layout();
  Snap();
}

void MainScreenScroller::OnFrame(float) {
  sideScale = UIAdaptor::IsIpadScale() ? 0.75f : 0.6f;
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return;
  const engine::Pointer& pointer = rt->pointer();
  const glm::ivec2 screen{rt->screenWidth(), rt->screenHeight()};
  // laidOutFor_ starts at zero, so the first frame only records the size and leaves the first pass
  // to FirstLayout. A resize during a drag is not acted on, as the release snaps anyway.
  const bool resized = laidOutFor_ != glm::ivec2(0) && screen != laidOutFor_ && !pointer.held();
  laidOutFor_ = screen;
  if (pointer.releasedThisFrame() || resized) {
    // Snap moves the buttons, so Layout must follow it to scale them at their new distances.
    Snap();
    Layout();
  } else if (pointer.held()) {
    Layout();
  }
}

float MainScreenScroller::CanvasX(const engine::SceneObject& o) const {
  glm::vec3 world = o.rect().position();
  if (engine::Canvas* canvas = engine::Canvas::Of(&o))
    if (engine::Canvas* root = canvas->rootCanvas()) return root->rect().InverseTransformPoint(world).x;
  return world.x;
}

float MainScreenScroller::DistanceToCenter(const engine::SceneObject& button) const {
  const engine::SceneObject* c = center.get();
  // Without a centre, Snap's strict comparison would reject this value.
  if (!c) return kSnapRange;
  return std::abs(CanvasX(button) - CanvasX(*c));
}

// With sideScale 0.6 and centerDistance 500, a button at 0 gets 1, at 250 gets 0.8 and at 500 gets
// 0.6. A centerDistance of 0 never reaches the division, because d is not negative.
float MainScreenScroller::ScaleAt(float d, bool isVideoRoom) const {
  if (d < centerDistance) {
    float t = std::clamp((centerDistance - d) / centerDistance, 0.f, 1.f);
    return sideScale + (1 - sideScale) * t;
  }
  return isVideoRoom ? kVideoSideScale : sideScale;
}

void MainScreenScroller::Layout() {
  for (const auto& ref : btns) {
    engine::SceneObject* b = ref.get();
    if (!b) continue;
    float s = ScaleAt(DistanceToCenter(*b), b->name() == kVideoButtonName);
    b->rect().SetLocalScale({s, s, s});
  }
}

void MainScreenScroller::Snap() {
  engine::SceneObject* c = center.get();
  if (!c || btns.empty()) return;
  engine::SceneObject* nearest = nullptr;
  float best = kSnapRange;
  for (const auto& ref : btns) {
    engine::SceneObject* b = ref.get();
    if (!b) continue;
    float d = DistanceToCenter(*b);
    if (d < best) best = d, nearest = b;
  }
  // No button was within range, so the first in the list is used. On equal distances the loop
  // keeps the earlier button.
  if (!nearest) nearest = btns.front().get();
  if (!nearest) return;

  engine::ScrollView* view = scroller.get();
  engine::SceneObject* content = view ? view->content.get() : nullptr;
  if (content) {
    // This shift is in world units, unlike the distances above: a centre at x 960 and a button at
    // 700 move the content by +260.
    glm::vec3 offset{c->rect().position().x - nearest->rect().position().x, 0, 0};
    content->rect().SetPosition(content->rect().position() + offset);
  }
  // Ends any leftover scrolling, which could carry the button off the centre again.
  if (view) view->StopMovement();
  for (const auto& ref : eventList)
    if (CustomBtn_Event* e = ref.get()) e->SetBtnEnable(false);
  if (CustomBtn_Event* chosen = nearest->FindInChildren<CustomBtn_Event>(true)) chosen->SetBtnEnable(true);
}

}  // namespace game
