/*
 * Turns the runtime's pointer into enter, exit, press, drag, release and click calls on scene
 * objects. BeforeFrame hit-tests, has FillEvent refresh the shared event_, then picks between
 * BeginPress, ProcessMove, EndPress and a plain hover update. BeginPress chooses the press, click
 * and drag targets that the later steps use until Reset clears them. Calls to handlers go through
 * Send, which lists the listeners first and checks each again before calling it, since a handler
 * may destroy or disable others.
 */
#include "engine/ui/touch_event_system.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

std::vector<TouchEventSystem*>& Systems() {
  static std::vector<TouchEventSystem*> systems;
  return systems;
}

// Whether `o` or an ancestor is to be destroyed at the end of the frame.
bool PendingDestroy(const SceneObject* o) {
  for (; o; o = o->parent())
    if (o->destroyRequested()) return true;
  return false;
}

// Calls `call` on every active, enabled component of `target` implementing H.
// The components are listed first, so handlers may add or destroy components.
template <class H, class F>
void Send(SceneObject* target, F&& call) {
  if (!target || PendingDestroy(target)) return;
  std::vector<Ref<Component>> listeners;
  for (const auto& c : target->components())
    if (dynamic_cast<H*>(c.get())) listeners.emplace_back(c.get());
  for (const Ref<Component>& r : listeners) {
    Component* c = r.get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    call(*dynamic_cast<H*>(c));
  }
}

bool HasAnyDragHandler(const SceneObject* o) {
  return TouchEventSystem::HasHandler<DragBeginHandler>(o) || TouchEventSystem::HasHandler<DragMoveHandler>(o) ||
         TouchEventSystem::HasHandler<DragEndHandler>(o);
}

SceneObject* FindDragTarget(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->parent())
    if (HasAnyDragHandler(o)) return o;
  return nullptr;
}

}  // namespace

TouchEventSystem::TouchEventSystem(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddSystem(this);
  Systems().push_back(this);
}

TouchEventSystem::~TouchEventSystem() {
  runtime_.RemoveSystem(this);
  auto& s = Systems();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

TouchEventSystem* TouchEventSystem::Current() {
  Runtime* rt = Runtime::Current();
  auto& s = Systems();
  // Searched from the newest, so with two systems on one runtime the later one answers.
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (&(*it)->runtime_ == rt) return *it;
  return nullptr;
}

// Clears the press only. Hover is left as it is, because its exits are sent by UpdateHover.
void TouchEventSystem::Reset() {
  pressed_ = dragging_ = eligibleForClick_ = false;
  useDragThreshold_ = true;
  pressTarget_.reset();
  clickTarget_.reset();
  dragTarget_.reset();
  pressPlane_.reset();
  pressCamera_.reset();
}

void TouchEventSystem::FillEvent(const std::vector<UiHit>& hits) {
  Pointer& p = runtime_.pointer();
  event_.position = p.position();
  event_.delta = p.delta();
  event_.hoveredObject = hits.empty() ? nullptr : hits.front().object;
  event_.camera = hits.empty() ? nullptr : hits.front().camera;
  if (!hits.empty()) {
    event_.worldPosition = hits.front().worldPosition;
  } else {
    // With nothing hit, a press keeps reporting points on the plane of the object it began on, so
    // a drag that leaves the UI stays in the same space. Failing that, the main camera converts
    // the position, and without one the screen position itself is used.
    SceneObject* plane = pressed_ ? pressPlane_.get() : nullptr;
    Canvas* canvas = plane ? Canvas::Of(plane) : nullptr;
    glm::vec3 w;
    if (canvas && canvas->ScreenToWorldOnPlane(p.position(), plane->rect(), w)) {
      event_.worldPosition = w;
      event_.camera = canvas->worldCamera();
    } else if (Camera* main = Camera::Main()) {
      event_.worldPosition = main->ScreenToWorld(p.position());
    } else {
      event_.worldPosition = {p.position(), 0.f};
    }
  }
  event_.pressed = pressed_;
  event_.dragging = pressed_ && dragging_;
  event_.pressedObject = pressTarget_.get();
  event_.dragObject = dragTarget_.get();
  event_.pressPosition = pressPosition_;
  event_.pressWorldPosition = pressWorld_;
  event_.pressCamera = pressCamera_.get();
  event_.useDragThreshold = useDragThreshold_;
}

void TouchEventSystem::UpdateHover(SceneObject* target) {
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* o = target; o; o = o->parent()) chain.emplace_back(o);
  auto inChain = [](const std::vector<Ref<SceneObject>>& c, const Ref<SceneObject>& r) {
    return std::find(c.begin(), c.end(), r) != c.end();
  };
  std::vector<Ref<SceneObject>> old;
  old.swap(hoverChain_);
  // The new chain is stored before any handler runs, so a handler that asks for hoveredObject()
  // gets the new one.
  hoverChain_ = chain;
  hovered_ = target;
  for (const Ref<SceneObject>& r : old) {
    // Chains run from child to ancestor, so the first shared object ends the walk. Going from
    // label, button, panel to image, panel exits label and button, enters image and leaves panel
    // alone.
    if (inChain(chain, r)) break;
    Send<PointerExitHandler>(r.get(), [&](PointerExitHandler& h) { h.OnPointerExit(event_); });
  }
  for (const Ref<SceneObject>& r : chain) {
    if (inChain(old, r)) break;
    Send<PointerEnterHandler>(r.get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(event_); });
  }
}

void TouchEventSystem::BeginPress(SceneObject* top) {
  UpdateHover(top);
  pressed_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  useDragThreshold_ = true;
  pressPosition_ = event_.position;
  pressWorld_ = event_.worldPosition;
  pressCamera_ = event_.camera;
  pressPlane_ = top;
  SceneObject* pressHandler = FindHandlerTarget<PointerPressHandler>(top);
  clickTarget_ = FindHandlerTarget<PointerClickHandler>(top);
  // Without a press handler the click object counts as pressed, so it can still be let go when a
  // drag takes over.
  pressTarget_ = pressHandler ? pressHandler : clickTarget_.get();
  dragTarget_ = FindDragTarget(top);
  event_.pressed = true;
  event_.dragging = false;
  event_.pressPosition = pressPosition_;
  event_.pressWorldPosition = pressWorld_;
  event_.pressCamera = pressCamera_.get();
  event_.pressedObject = pressTarget_.get();
  event_.dragObject = dragTarget_.get();
  event_.useDragThreshold = true;
  Send<PointerPressHandler>(pressHandler, [&](PointerPressHandler& h) { h.OnPointerPress(event_); });
  if (SceneObject* d = dragTarget_.get()) {
    // Handlers get a copy and only useDragThreshold is read back from it, so their other edits do
    // not reach event_.
    PointerEvent e = event_;
    Send<DragPrepareHandler>(d, [&](DragPrepareHandler& h) { h.OnDragPrepare(e); });
    useDragThreshold_ = e.useDragThreshold;
    event_.useDragThreshold = useDragThreshold_;
  }
}

void TouchEventSystem::ProcessMove(SceneObject* top, bool moved) {
  UpdateHover(top);
  SceneObject* drag = dragTarget_.get();
  if (!drag || !moved) return;
  if (!dragging_) {
    // With dragThreshold at 10, a pointer 6 pixels away does nothing, and one 12 pixels away
    // begins the drag and sends its first move in the same frame. A threshold of 0 begins on the
    // first frame the pointer moves.
    float threshold = useDragThreshold_ ? dragThreshold : 0.f;
    if (glm::length(event_.position - pressPosition_) < threshold) return;
    dragging_ = true;
    event_.dragging = true;
    Send<DragBeginHandler>(drag, [&](DragBeginHandler& h) { h.OnDragBegin(event_); });
  }
  // When one object takes both the press and the drag, as a slider can, it keeps the press and a
  // click may still follow.
  if (SceneObject* press = pressTarget_.get(); press && press != drag) {
    // The drag takes the press over: the pressed object lets go, no click.
    Send<PointerReleaseHandler>(press, [&](PointerReleaseHandler& h) { h.OnPointerRelease(event_); });
    eligibleForClick_ = false;
    pressTarget_.reset();
    event_.pressedObject = nullptr;
  }
  if (dragTarget_.alive()) Send<DragMoveHandler>(dragTarget_.get(), [&](DragMoveHandler& h) { h.OnDragMove(event_); });
}

void TouchEventSystem::EndPress(SceneObject* top) {
  Send<PointerReleaseHandler>(pressTarget_.get(), [&](PointerReleaseHandler& h) { h.OnPointerRelease(event_); });
  SceneObject* clickNow = FindHandlerTarget<PointerClickHandler>(top);
  if (eligibleForClick_ && clickNow && clickNow == clickTarget_.get())
    Send<PointerClickHandler>(clickNow, [&](PointerClickHandler& h) { h.OnPointerClick(event_); });
  if (dragging_ && dragTarget_.alive())
    Send<DragEndHandler>(dragTarget_.get(), [&](DragEndHandler& h) { h.OnDragEnd(event_); });
  // Has to come after the sends above, as it clears the targets and flags they read.
  Reset();
  event_.pressed = false;
  event_.dragging = false;
  if (!hoverWithoutPress) UpdateHover(nullptr);
}

void TouchEventSystem::BeforeFrame(float) {
  Pointer& p = runtime_.pointer();
  if (!enabled) {
    Reset();
    hovered_.reset();
    hoverChain_.clear();
    return;
  }
  bool pressNow = p.pressedThisFrame();
  bool releaseNow = p.releasedThisFrame();
  // A release we never saw (the system was off, or the pointer was reset).
  bool lostPress = pressed_ && !p.held() && !releaseNow;
  bool active = hoverWithoutPress || p.held() || pressNow || releaseNow || pressed_;
  // Idle frames skip the hit test. A leftover hover chain still gets past here so that UpdateHover
  // can send its exits.
  if (!active && hoverChain_.empty()) return;

  std::vector<UiHit> hits = active ? HitTestUi(p.position()) : std::vector<UiHit>{};
  SceneObject* top = hits.empty() ? nullptr : hits.front().object;
  FillEvent(hits);
  bool moved = p.delta() != glm::vec2(0);

  // ProcessMove runs before EndPress so that movement in the release frame reaches the drag
  // handlers before the drag ends. A lost press ends the same way, so the pressed object still
  // gets its release.
  if (pressed_ && (releaseNow || lostPress)) {
    // Release of the press we hold (a new press may follow in the same frame).
    ProcessMove(top, moved);
    EndPress(top);
    if (pressNow && p.held()) BeginPress(top);
  } else if (pressNow) {
    BeginPress(top);
    if (releaseNow && !p.held()) EndPress(top);  // a tap within one frame
  } else if (pressed_) {
    ProcessMove(top, moved);
  } else {
    UpdateHover(hoverWithoutPress ? top : nullptr);
  }
}

}  // namespace engine
