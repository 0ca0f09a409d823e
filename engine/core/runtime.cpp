/*
 * Drives each frame through a fixed order of hooks and keeps what they act on: the scenes, a flat
 * list of components, and queues for waking, starting and destroying. UpdateFrame advances the
 * time, then runs starts, fixed steps, frames, routines and late frames; FinishFrame follows with
 * end-of-frame routines, scene loads and closing gaps in the component list. Hooks may add or
 * destroy objects while a loop runs, so component loops go by index, queues hold Refs that are
 * checked again before use, and requested destruction waits for FlushDestroyed.
 */
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {
namespace {
Runtime*& CurrentSlot() {
  static Runtime* current = nullptr;
  return current;
}
}  // namespace

// --- Scene -------------------------------------------------------------------

Scene::~Scene() = default;

// For "A/B/C" each root named "A" is asked for "B/C" until one has it, so roots may share a name.
// A plain name tries a root and its whole subtree before the next root.
SceneObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& r : roots_)
      if (r->name() == first)
        if (SceneObject* o = r->FindPath(nameOrPath.substr(slash + 1));
            o && (includeInactive || o->activeInHierarchy()))
          return o;
    return nullptr;
  }
  for (auto& r : roots_) {
    if (!includeInactive && !r->activeSelf()) continue;
    if (r->name() == nameOrPath) return r.get();
    if (SceneObject* o = r->FindDeep(nameOrPath, includeInactive)) return o;
  }
  return nullptr;
}

// --- Runtime -----------------------------------------------------------------

Runtime::Runtime() : routines_(std::make_unique<RoutineScheduler>()) {
  previous_ = CurrentSlot();
  CurrentSlot() = this;
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  kept_ = std::make_unique<Scene>("KeptAcrossLoads");
}

Runtime::~Runtime() {
  // Tear down without hooks: the run is over.
  routines_.reset();
  scenes_.clear();
  kept_.reset();
  // Restored last, because components destroyed with the scenes above unregister through
  // Runtime::Current(), which must still be this runtime.
  CurrentSlot() = previous_;
}

Runtime* Runtime::Current() { return CurrentSlot(); }

std::vector<Scene*> Runtime::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  out.push_back(kept_.get());
  return out;
}

SceneObject* Runtime::FindObject(std::string_view nameOrPath, bool includeInactive) const {
  for (Scene* s : scenes())
    if (SceneObject* o = s->Find(nameOrPath, includeInactive)) return o;
  return nullptr;
}

Camera* Runtime::MainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (c->destroyRequested_ || !c->IsActiveAndEnabled()) continue;
    if (c->isMain) return c;
    if (!first) first = c;
  }
  return first;
}

void Runtime::AddSystem(FrameSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Runtime::RemoveSystem(FrameSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Runtime::Register(Component* c) {
  c->registryIndex_ = components_.size();
  components_.push_back(c);
  if (Camera* camera = ComponentAs<Camera>(c)) cameras_.push_back(camera);
}

void Runtime::Unregister(Component* c) {
  // Called while `c` is destroyed, when it answers as a plain component only.
  std::erase_if(cameras_, [c](Camera* camera) { return static_cast<Component*>(camera) == c; });
  // The slot is nulled, not erased: a loop such as ForEachLive may be walking by index, and
  // closing the gap would make it skip a component.
  if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
    components_[c->registryIndex_] = nullptr;
    componentsHaveGaps_ = true;
  }
}

// Takes a component through waking, enabling and queueing its start, as far as its state allows.
// Each flag is set before its hook, so a hook that leads back here doesn't run twice. A disabled
// component still gets OnWake.
void Runtime::WakeAndEnable(Component* c) {
  if (wakeHolds_ > 0) {
    pendingWakes_.push_back(Ref<Component>(c));
    return;
  }
  Ref<Component> ref(c);
  if (!c->woken_) {
    c->woken_ = true;
    c->OnWake();
    // OnWake may have destroyed the component or switched its object off. In the second case
    // woken_ stays set, and the next activation goes on from enabling.
    if (!ref || !c->owner_->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enabledNotified_ && !c->destroyed_) {
    c->enabledNotified_ = true;
    c->OnEnabled();
    if (!ref) return;
  }
  // Disabling and enabling again before the first start queues the component twice;
  // RunPendingStarts drops the second entry by its started_ flag.
  if (!c->started_ && c->enabled_) pendingStarts_.push_back(ref);
}

void Runtime::ReleaseWakeHold() {
  if (--wakeHolds_ > 0) return;
  // Wakes may add components, which wake at once now that no hold remains.
  std::vector<Ref<Component>> pending;
  pending.swap(pendingWakes_);
  // A component whose object is inactive by now is dropped here; activating the object later asks
  // for the wake again.
  for (Ref<Component>& r : pending)
    if (Component* c = r.get(); c && !c->destroyed_ && c->owner_->activeInHierarchy()) WakeAndEnable(c);
}

// OnStart may queue further starts, so each round takes the queue away before walking it, and
// rounds go on until none is left. Entries skipped as inactive are queued again when they are next
// enabled.
void Runtime::RunPendingStarts() {
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (Ref<Component>& r : batch) {
      Component* c = r.get();
      if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      c->OnStart();
    }
  }
}

template <class F>
void Runtime::ForEachLive(F&& f) {
  // The count is taken first, so components added by a hook wait for the next pass. Indexes stay
  // good when the vector grows.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) f(c);
  }
}

void Runtime::UpdateFrame(float dt) {
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  ++time_.frameCount;

  pointer_.BeginFrame();
  RunPendingStarts();

  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  // Time left over carries into the next frame. With a step of 0.02 and frames of 0.05, the first
  // frame runs two steps and keeps 0.01; the next has 0.06 and runs three. The small tolerance
  // keeps rounding from putting off a step that is due. A step of zero runs none.
  while (step > 0 && fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    ForEachLive([&](Component* c) { c->OnFixedStep(step); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(step);
    RunPendingStarts();
  }

  const float d = time_.deltaTime;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeFrame(d);
  RunPendingStarts();
  ForEachLive([&](Component* c) { c->OnFrame(d); });
  routines_->ResumeFrame(time_.frameCount, time_.time);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterFrame(d);
  ForEachLive([&](Component* c) { c->OnLateFrame(d); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateFrame(d);
  FlushDestroyed();
}

void Runtime::FinishFrame() {
  routines_->ResumeEndOfFrame(time_.frameCount);
  FlushDestroyed();

  if (!pendingLoad_.empty()) {
    std::string name;
    // Emptied before loading, so that a LoadScene call made by a hook during the load is kept for
    // the next frame.
    name.swap(pendingLoad_);
    PerformSceneLoad(name);
  }
  std::vector<std::shared_ptr<SceneLoadOperation>> loads;
  loads.swap(backgroundLoads_);
  for (auto& op : loads) {
    // The first FinishFrame only marks the load ready; the scene source is called in a later one,
    // once activation is allowed.
    if (!op->ready) {
      op->ready = true;
      backgroundLoads_.push_back(op);
    } else if (op->allowActivation) {
      PerformSceneLoad(op->sceneName);
      op->done = true;
    } else {
      backgroundLoads_.push_back(op);
    }
  }

  if (componentsHaveGaps_) {
    size_t w = 0;
    for (size_t i = 0; i < components_.size(); ++i)
      if (components_[i]) {
        // A moved component must learn its new slot, or Unregister would not find it: [A, null, C]
        // becomes [A, C] and C goes from 2 to 1.
        components_[i]->registryIndex_ = w;
        components_[w++] = components_[i];
      }
    components_.resize(w);
    componentsHaveGaps_ = false;
  }
}

void Runtime::RunDestroyHooks(Component* c) {
  if (c->destroyed_) return;
  if (c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->OnDisabled();
  }
  routines_->StopAllOf(c);
  // Set before OnDestroyed, so the component already counts as inactive there and a nested call
  // returns at once.
  c->destroyed_ = true;
  if (c->woken_) c->OnDestroyed();
  routines_->StopAllOf(c);  // anything the destroy hook started
}

void Runtime::DestroyNow(SceneObject* o) {
  Ref<SceneObject> ref(o);
  std::vector<SceneObject*> subtree;
  o->VisitSubtree([&](const SceneObject& s) {
    subtree.push_back(const_cast<SceneObject*>(&s));
    return true;
  });
  // Hooks run for the whole subtree, parents first, before the object is freed, so they can still
  // reach their relatives. Refs cover objects that a hook removes on the way.
  std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
  for (auto& r : refs) {
    SceneObject* s = r.get();
    if (!s) continue;
    s->destroyRequested_ = true;
    for (size_t i = 0; i < s->components_.size(); ++i) RunDestroyHooks(s->components_[i].get());
  }
  if (!ref) return;
  std::unique_ptr<SceneObject> owned = o->DetachFromParent();
  owned.reset();
}

void Runtime::DestroyNow(Component* c) {
  RunDestroyHooks(c);
  SceneObject* o = c->owner_;
  auto it = std::find_if(o->components_.begin(), o->components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it != o->components_.end()) o->components_.erase(it);
}

void Runtime::FlushDestroyed() {
  while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyNow(c);
    std::vector<Ref<SceneObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (SceneObject* o = r.get()) DestroyNow(o);
  }
}

bool Runtime::LoadScene(const std::string& name) {
  if (!sceneSource_) {
    Log::Error("Scene '" + name + "' couldn't be loaded: no scene source");
    return false;
  }
  pendingLoad_ = name;
  return true;
}

std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneInBackground(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  backgroundLoads_.push_back(op);
  return op;
}

void Runtime::PerformSceneLoad(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  {
    WakeHold hold(*this);
    creationScene_ = scene.get();
    bool ok = sceneSource_ && sceneSource_(name, *scene);
    creationScene_ = nullptr;
    if (!ok) {
      Log::Error("Scene '" + name + "' couldn't be loaded");
      return;  // the half-built scene goes without ever waking
    }
    // The old scenes go first, with their hooks; then the new one wakes.
    std::vector<std::unique_ptr<Scene>> old;
    // The new scene becomes the active one before the old hooks run, so a root object created by
    // such a hook lands in the new scene. A failed load returns earlier and leaves the old scenes
    // loaded.
    old.swap(scenes_);
    scenes_.push_back(std::move(scene));
    for (auto& s : old) {
      while (s->rootCount() > 0) DestroyNow(s->root(s->rootCount() - 1));
    }
  }
  Log::Info("Scene loaded: " + name);
}

void Runtime::NotifyPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->woken_ && c->IsActiveAndEnabled()) c->OnAppPause(paused);
}

void Runtime::NotifyFocus(bool focused) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->woken_ && c->IsActiveAndEnabled()) c->OnAppFocus(focused);
}

void Runtime::Quit() {
  if (quitting_) return;
  quitting_ = true;
  // Inactive and disabled components are told too, provided they have woken.
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->woken_ && !c->destroyed_) c->OnAppQuit();
  quitRequested_ = true;
}

}  // namespace engine
