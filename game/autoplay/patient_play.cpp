/*
 * Turns game objects into screen points and moves the one pointer between them, as building blocks
 * for the patients' play scripts, which are kept in a table by patient name. Finger lets a frame
 * pass after a press, move or release so the game can react. PatientPlay's dragging rests on
 * BringPoint, which measures the gap between a tool's point and its target, moves the finger by
 * that gap and measures again. It leaves the finger down, so a gesture can go on from there.
 * Objects may be destroyed during a wait, so the routines hold them by Ref and test them
 * afterwards.
 */
#include "game/autoplay/patient_play.h"

#include <algorithm>
#include <map>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "game/hospital/therapeutic_tool_item.h"
#include "game/hospital/treatment_tool_cell.h"
#include "game/treatment/drag.h"
#include "game/treatment/water_absorption_trigger.h"
#include "game/ui/custom_btn_event.h"

namespace game::autoplay {

namespace {

// Built on first use, so scripts can be registered during static initialisation in whatever order
// the files come.
std::map<std::string, StepPlay>& Scripts() {
  static std::map<std::string, StepPlay> scripts;
  return scripts;
}

// The camera an object is seen through: its camera-space canvas's camera;
// none for a screen-space canvas (canvas units are pixels there); the main
// camera for world objects.
const engine::Camera* CameraOf(const engine::SceneObject& object, bool& onScreenCanvas) {
  onScreenCanvas = false;
  if (auto* canvas = object.FindInParents<engine::Canvas>()) {
    // The root canvas decides, not the nearest one, so an object on a nested canvas is seen the
    // way its root is drawn.
    engine::Canvas* root = canvas->rootCanvas();
    if (root && root->effectiveRenderMode() == engine::CanvasRenderMode::CameraSpace) return root->worldCamera();
    onScreenCanvas = true;
    return nullptr;
  }
  return engine::Camera::Main();
}

glm::vec2 SeenAt(const engine::SceneObject& object, glm::vec3 world) {
  bool onScreenCanvas = false;
  const engine::Camera* cam = CameraOf(object, onScreenCanvas);
  if (cam) return cam->WorldToScreen(world);
  return glm::vec2(world);
}

}  // namespace

// Corners 0 and 2 lie opposite each other, so their mean is the centre wherever the pivot is: (0,
// 0) and (100, 40) give (50, 20).
glm::vec2 ScreenPointOf(const engine::SceneObject& object) {
  auto corners = object.rect().WorldCorners();
  return SeenAt(object, (corners[0] + corners[2]) * 0.5f);
}

engine::Routine Finger::Tap(glm::vec2 at) {
  co_await Press(at);
  // Press has already let one frame pass; with this one the finger is down for two frames before
  // it lifts.
  co_await engine::NextFrame{};
  runtime_.pointer().Release(at);
  co_await engine::NextFrame{};
}

engine::Routine Finger::Press(glm::vec2 at) {
  // There is one pointer, so an earlier press is ended before a new one begins.
  if (down()) co_await Release();
  runtime_.pointer().Press(at);
  co_await engine::NextFrame{};
}

engine::Routine Finger::Glide(glm::vec2 to, float seconds) {
  // The position follows the elapsed time, not the frame count: 0.1 s into a 0.4 s glide from x
  // 100 to 300 the finger is at 150. The end is tested after the move, so the last move lands on
  // the target, and zero seconds makes a single jump.
  const glm::vec2 from = position();
  const double start = runtime_.time().time;
  for (;;) {
    float t = seconds > 0 ? float((runtime_.time().time - start) / seconds) : 1.f;
    t = std::clamp(t, 0.f, 1.f);
    runtime_.pointer().Move(from + (to - from) * t);
    co_await engine::NextFrame{};
    if (t >= 1.f) break;
  }
}

engine::Routine Finger::Hold(float seconds) { co_await engine::WaitSeconds{seconds}; }

engine::Routine Finger::Release() {
  // Releasing a finger that is up does nothing, so callers need not check.
  if (!down()) co_return;
  runtime_.pointer().Release(position());
  co_await engine::NextFrame{};
}

// A name with a slash is taken as an exact path. A plain name is tried as a direct child first and
// only then at any depth, so a child wins over a deeper object of the same name.
engine::SceneObject* PatientPlay::Find(const std::string& path) const {
  if (!patient_) return nullptr;
  if (path.find('/') != std::string::npos) return patient_->FindPath(path);
  if (engine::SceneObject* child = patient_->FindPath(path)) return child;
  return patient_->FindDeep(path);
}

std::vector<engine::SceneObject*> PatientPlay::FindNumbered(const std::string& prefix, int count) const {
  std::vector<engine::SceneObject*> found;
  // Missing objects stay in the list as nullptr, so number n is found at index n - 1.
  for (int n = 1; n <= count; ++n) found.push_back(Find(prefix + std::to_string(n)));
  return found;
}

glm::vec2 PatientPlay::ScreenOfPivot(const engine::SceneObject& object) const {
  return SeenAt(object, object.rect().position());
}

glm::vec2 PatientPlay::ScreenOfLocal(const engine::SceneObject& space, glm::vec3 local) const {
  return SeenAt(space, space.rect().TransformPoint(local));
}

glm::vec2 PatientPlay::ScreenOfWorld(const engine::SceneObject& seenWith, glm::vec3 world) const {
  return SeenAt(seenWith, world);
}

glm::vec2 PatientPlay::ScreenOfCollider(const engine::Collider& collider) const {
  const engine::Bounds2 b = collider.WorldBounds();
  const glm::vec2 centre = (b.min + b.max) * 0.5f;
  // The bounds are flat, so the depth comes from the object; a perspective camera needs it to
  // place the point.
  return SeenAt(*collider.object(), glm::vec3(centre, collider.object()->rect().position().z));
}

engine::Routine PatientPlay::Bring(engine::SceneObject* tool, engine::SceneObject* node, glm::vec2 target,
                                   float seconds, float tolerance) {
  if (!node) node = tool;
  engine::Ref<engine::SceneObject> nodeRef(node);
  // If the node is destroyed on the way, the point falls back to the finger's position and the
  // stop test ends the loop.
  co_await BringPoint(
      tool, [this, nodeRef] { return nodeRef ? ScreenOfPivot(*nodeRef) : finger_.position(); }, target, seconds,
      tolerance, [nodeRef] { return !nodeRef; });
}

engine::Routine PatientPlay::BringPoint(engine::SceneObject* tool, std::function<glm::vec2()> point, glm::vec2 target,
                                        float seconds, float tolerance, std::function<bool()> stop) {
  if (!tool || !tool->activeInHierarchy()) co_return;
  engine::Ref<engine::SceneObject> toolRef(tool);
  const double end = now() + seconds;
  // A finger already down is taken to be holding the tool, so it is not pressed again.
  if (!finger_.down()) {
    co_await finger_.Press(ScreenOf(*tool));
    co_await finger_.Hold(0.05f);
  }
  while (now() < end && toolRef && toolRef->activeInHierarchy() && !(stop && stop())) {
    // Works for any offset between finger and point, as long as both move together. With the
    // target at (500, 300), the point at (460, 320) and the finger at (400, 200), the gap is (40,
    // -20) and the finger goes to (440, 180).
    const glm::vec2 gap = target - point();
    if (glm::length(gap) <= tolerance) {
      // Resting: it stays there once the follow has caught up.
      co_await finger_.Hold(0.1f);
      // Measured a second time after the rest: a tool still catching up may have drifted out of
      // the tolerance, and then the loop corrects again.
      if (!toolRef || glm::length(target - point()) <= tolerance) break;
      continue;
    }
    co_await finger_.Glide(finger_.position() + gap, 0.1f);
    co_await finger_.Hold(0.1f);  // the tool follows the finger over a few frames
  }
}

engine::Routine PatientPlay::Stroke(std::vector<glm::vec2> points, float secondsEach) {
  for (glm::vec2 p : points) co_await finger_.Glide(p, secondsEach);
}

// Returns without a word when the time is up, so callers test the state again to learn how it
// ended.
engine::Routine PatientPlay::WaitFor(std::function<bool()> done, float seconds) {
  const double end = now() + seconds;
  while (!done() && now() < end) co_await engine::NextFrame{};
}

engine::Routine PatientPlay::TapWhenShown(engine::SceneObject* button, float seconds, std::string picture) {
  engine::Ref<engine::SceneObject> ref(button);
  co_await WaitFor([ref] { return !ref || Shown(ref.get()); }, seconds);
  if (!Shown(ref.get())) co_return;
  co_await engine::WaitSeconds{0.5f};
  // The button may have gone during the half second, so it is tested again before the tap.
  if (!Shown(ref.get())) co_return;
  if (!picture.empty()) Picture(picture);
  co_await finger_.Tap(ScreenOf(*ref));
}

// Compares local positions in x and y, which means something only when tool and home share a
// parent. The wait also ends if either is destroyed.
engine::Routine PatientPlay::WaitArrived(engine::SceneObject* tool, engine::SceneObject* home, float seconds) {
  if (!tool || !home) co_return;
  engine::Ref<engine::SceneObject> t(tool), h(home);
  co_await WaitFor(
      [t, h] {
        return !t || !h ||
               (t->activeInHierarchy() &&
                glm::length(glm::vec2(t->rect().localPosition() - h->rect().localPosition())) < 1.f);
      },
      seconds);
}

// Rests the tip's collider on each unfinished target in turn. A target that does not finish within
// `seconds` is left for the next one, so callers cannot take the return as success.
engine::Routine PatientPlay::HoldOnEach(engine::SceneObject* tool, engine::SceneObject* tip,
                                        std::vector<engine::SceneObject*> targets,
                                        std::function<bool(engine::SceneObject&)> done, float seconds, float settle) {
  engine::Ref<engine::SceneObject> toolRef(tool);
  engine::Ref<engine::Collider> collider(tip ? tip->Get<engine::Collider>() : nullptr);
  std::vector<engine::Ref<engine::SceneObject>> refs(targets.begin(), targets.end());
  co_await WaitFor([toolRef] { return Shown(toolRef.get()); }, 3);
  if (!Shown(toolRef.get())) co_return;
  co_await finger_.Hold(settle);
  // A destroyed target counts as finished.
  auto finished = [&done](const engine::Ref<engine::SceneObject>& target) { return !target || done(*target); };
  for (const engine::Ref<engine::SceneObject>& target : refs) {
    if (!collider || !toolRef) break;
    if (finished(target)) continue;
    co_await BringPoint(
        toolRef.get(), [this, collider] { return collider ? ScreenOfCollider(*collider) : finger_.position(); },
        ScreenOfPivot(*target), 4, 6);
    co_await WaitFor([&finished, &target] { return finished(target); }, seconds);
  }
  co_await finger_.Release();
}

engine::Routine PatientPlay::SuckUpWater(engine::SceneObject* tube, engine::SceneObject* water, float seconds) {
  engine::Ref<Drag> drag(tube ? tube->Get<Drag>() : nullptr);
  engine::Ref<WaterAbsorptionTrigger> sucker(tube ? tube->Get<WaterAbsorptionTrigger>() : nullptr);
  engine::Ref<engine::Collider> mouth(tube ? tube->Get<engine::Collider>() : nullptr);
  engine::Ref<engine::Collider> pool(water ? water->Get<engine::Collider>() : nullptr);
  if (!drag || !sucker || !mouth || !pool) co_return;
  co_await WaitFor([drag] { return !drag || drag->IsActiveAndEnabled(); }, seconds);
  // A lock already set means the tube is at work, so it is not dragged again.
  if (!drag || !sucker || sucker->triggerLock || !drag->IsActiveAndEnabled() || !pool) co_return;
  // Once it touches the water the tube leaves the finger and works by itself.
  std::function<glm::vec2()> point = [this, mouth] { return mouth ? ScreenOfCollider(*mouth) : finger_.position(); };
  // Ends the drag as soon as the tube has locked on; otherwise the loop would go on chasing a tool
  // that no longer follows the finger.
  std::function<bool()> sucking = [sucker] { return !sucker || sucker->triggerLock; };
  co_await BringPoint(tube, point, ScreenOfCollider(*pool), 4, 8, sucking);
  co_await finger_.Release();
}

engine::Routine PatientPlay::PaintMask(engine::SceneObject* pen, engine::SceneObject* mask, std::vector<glm::vec2> path,
                                       int legs, std::function<bool()> done) {
  if (!Shown(pen) || !Shown(mask) || path.empty()) co_return;
  engine::Ref<engine::SceneObject> maskRef(mask), penRef(pen);
  // A mask that is hidden or destroyed counts as finished, also when no `done` is given.
  auto finished = [&] { return !maskRef || !maskRef->activeInHierarchy() || (done && done()); };
  co_await Bring(pen, pen, ScreenOfLocal(*mask, glm::vec3(path.front(), 0)));
  size_t at = 0;
  for (int leg = 0; leg < legs && !finished() && Shown(penRef.get()); ++leg) {
    // The pen already stands on point 0, so the first leg goes to point 1 and the last point leads
    // back to 0: four points give 1, 2, 3, 0, 1.
    at = (at + 1) % path.size();
    // The finger moves by the distance from the pen's pivot to the next point, which keeps its
    // offset from the pen. Both are measured anew on each leg, so errors do not add up.
    co_await finger_.Glide(
        finger_.position() + ScreenOfLocal(*maskRef, glm::vec3(path[at], 0)) - ScreenOfPivot(*penRef), 0.3f);
    // Erase masks measure their completion five times a second.
    co_await finger_.Hold(0.25f);
  }
}

engine::Routine PatientPlay::PullTeeth(engine::SceneObject* forceps, std::vector<ToothToPull> teeth,
                                       std::function<bool()> free) {
  if (!forceps) co_return;
  engine::Ref<engine::SceneObject> forcepsRef(forceps);
  // Also true once the forceps are destroyed, so the wait does not run its full time; the Shown
  // test after it then ends the routine.
  auto ready = [&] { return !forcepsRef || (forcepsRef->activeInHierarchy() && (!free || free())); };
  for (ToothToPull& tooth : teeth) {
    // A tooth already gripped is passed over, as is one without a grip object or without a test to
    // tell when it is gripped.
    if (!tooth.grip || !tooth.gripped || tooth.gripped()) continue;
    co_await WaitFor(ready, 5);
    if (!Shown(forcepsRef.get())) co_return;
    co_await Bring(forcepsRef.get(), forcepsRef.get(), ScreenOfPivot(*tooth.grip), 4, 3);
    co_await WaitFor(tooth.gripped, 2);
    // Released even if the grip never came, so the next tooth starts with a fresh press on the
    // forceps.
    co_await finger_.Release();
    // The forceps carry the tooth off and come back (or go with the step).
    co_await engine::WaitSeconds{0.5f};
    co_await WaitFor([&] { return !Shown(forcepsRef.get()) || !free || free(); }, 6);
  }
  co_await finger_.Release();
}

namespace {

// The tray item named `name` when the tray stands in place (slid in, not
// moving) and the item is still to choose; else nullptr.
TherapeuticToolItem* OfferedItem(engine::Runtime& runtime, const std::string& name) {
  for (TreatmentToolCell* tray : runtime.FindAll<TreatmentToolCell>(false)) {
    if (!tray->object()->activeInHierarchy() || engine::IsTweening(tray->object()) ||
        std::abs(tray->rect().anchoredPosition().x - tray->localX) > 1.f)
      continue;
    for (const engine::Ref<TherapeuticToolItem>& ref : tray->therapeuticToolCellItems) {
      TherapeuticToolItem* item = ref.get();
      CustomBtn_Event* button = item ? item->customBtn_Event.get() : nullptr;
      // An item whose button has lost its event name counts as chosen and is not offered;
      // PickTrayItem reads the same sign as proof that its tap was taken.
      if (item && button && item->therapeuticToolItemName == name && item->object()->activeInHierarchy() &&
          !button->eventName.empty())
        return item;
    }
  }
  return nullptr;
}

}  // namespace

engine::Routine PatientPlay::PickTrayItem(std::string name, float seconds) {
  const double end = now() + seconds;
  if (finger_.down()) co_await finger_.Release();
  while (now() < end) {
    // Waits only for what is left of `seconds`, so repeated taps do not stretch the limit.
    co_await WaitFor([&] { return OfferedItem(runtime_, name) != nullptr; }, float(end - now()));
    TherapeuticToolItem* item = OfferedItem(runtime_, name);
    if (!item) break;
    engine::Ref<CustomBtn_Event> button(item->customBtn_Event.get());
    co_await finger_.Tap(ScreenOf(*button->object()));
    // A tap within the buttons' double-tap lock is not taken: tap again.
    co_await WaitFor([&] { return !button || button->eventName.empty(); }, 0.6f);
    if (!button || button->eventName.empty()) co_return;
  }
  // Only a warning: if the step cannot go on without the item, AutoPlayer's step limit ends the
  // run.
  engine::Log::Warning("autoplay: the tray never offered \"" + name + "\"");
}

// A second registration under the same name replaces the first. The constant result lets a call
// serve as the initialiser of a static variable.
bool RegisterPatientPlay(const std::string& patient, StepPlay play) {
  Scripts()[patient] = play;
  return true;
}

StepPlay FindPatientPlay(const std::string& patient) {
  auto it = Scripts().find(patient);
  return it == Scripts().end() ? nullptr : it->second;
}

// The names come in the map's sorted order, which is also the order of treatment when the settings
// list no patients.
std::vector<std::string> PlayablePatients() {
  std::vector<std::string> names;
  for (auto& [name, play] : Scripts()) names.push_back(name);
  return names;
}

}  // namespace game::autoplay
