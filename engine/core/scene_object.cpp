/*
 * Keeps the tree of scene objects, their components and which of them are active. Parents own
 * their children and scenes their roots through unique_ptr, while pointers upward are plain, so
 * moving an object means taking its unique_ptr out of one list and putting it into another. A
 * change of activity first refreshes the cached flags of the subtree, then calls hooks through
 * PropagateActivity. Waking, routines and the destruction itself are left to the current Runtime,
 * which Destroy only asks.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

SceneObject::Cloner& ClonerSlot() {
  static SceneObject::Cloner cloner;
  return cloner;
}

SceneObject* CopyPlacement(const SceneObject& src, SceneObject* parent) {
  SceneObject* o = SceneObject::Create(src.name(), parent);
  o->SetTag(src.tag());
  o->SetLayer(src.layer());
  const UiRect& s = src.rect();
  UiRect& d = o->rect();
  if (s.isRect()) {
    d.SetAnchors(s.anchorMin(), s.anchorMax());
    d.SetPivot(s.pivot());
    d.SetSizeDelta(s.sizeDelta());
    d.SetAnchoredPosition3D(s.anchoredPosition3D());
  } else {
    d.SetLocalPosition(s.localPosition());
  }
  d.SetLocalRotation(s.localRotation());
  d.SetLocalScale(s.localScale());
  for (size_t i = 0; i < src.childCount(); ++i) CopyPlacement(*src.child(i), o);
  o->SetActive(src.activeSelf());
  return o;
}

}  // namespace

// --- Component ---------------------------------------------------------------

Component::~Component() {
  // The derived parts are already gone at this point, so Unregister may compare the pointer but
  // not ask for the component's type.
  if (Runtime* rt = Runtime::Current()) rt->Unregister(this);
}

UiRect& Component::rect() const { return owner_->rect(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

// On an inactive object only the flag changes; WakeAndEnable reads it when the object is
// activated. Disabling a component leaves its routines running, whereas deactivating its object
// stops them.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Runtime* rt = Runtime::Current();
  if (!rt || !owner_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    rt->WakeAndEnable(this);
  } else if (enabledNotified_) {
    // Pairs each OnDisabled with an earlier OnEnabled, and is cleared first so that a nested call
    // doesn't repeat the hook.
    enabledNotified_ = false;
    OnDisabled();
  }
}

// Only the object's activity counts, so a disabled component may still start routines. A refused
// routine has run none of its body, since a coroutine here is created suspended.
RoutineHandle Component::StartRoutine(Routine routine) {
  Runtime* rt = Runtime::Current();
  if (!rt || !owner_ || !owner_->activeInHierarchy() || destroyed_) {
    Log::Error("Routine couldn't be started because the object '" + (owner_ ? owner_->name() : std::string()) +
               "' is inactive");
    return {};
  }
  return rt->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (Runtime* rt = Runtime::Current()) rt->routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Runtime* rt = Runtime::Current()) rt->routines().StopAllOf(this);
}

// --- SceneObject -------------------------------------------------------------

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, then components; nothing here runs hooks (DestroyNow did).
  children_.clear();
  components_.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  Runtime* rt = Runtime::Current();
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
  SceneObject* o = owned.get();
  if (parent) {
    o->parent_ = parent;
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    o->scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
  } else {
    // A scene being built takes new roots ahead of the active scene; PerformSceneLoad sets it
    // around the call to the scene source.
    Scene* s = rt ? (rt->creationScene_ ? rt->creationScene_ : rt->activeScene()) : nullptr;
    if (!s) {
      Log::Error("SceneObject::Create without a runtime");
      return nullptr;
    }
    o->scene_ = s;
    s->roots_.push_back(std::move(owned));
  }
  return o;
}

// Updates the cached flag without calling hooks. Stopping at an unchanged object is right only
// while the flags below already agree with it, so every change of activeSelf_ or parent_ must be
// followed by this call.
void SceneObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // nothing below changes either
  activeInHierarchy_ = now;
  for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  bool now = activeInHierarchy();
  // Hooks see the whole subtree's new flags. Under an inactive parent was and now are both false,
  // so only activeSelf_ changes and no hook runs.
  if (was != now) PropagateActivity(now);
}

void SceneObject::PropagateActivity(bool nowActive) {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (nowActive) {
      rt->WakeAndEnable(c);
    } else {
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisabled();
      }
      rt->routines().StopAllOf(c);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject* ch = children_[i].get();
    // A child switched off by itself was inactive before and stays so, and its subtree with it.
    if (ch->activeSelf_) ch->PropagateActivity(nowActive);
  }
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner must be set before WakeAndEnable, which may run OnWake inside this call. On an
  // inactive object the wake waits for activation.
  c->owner_ = this;
  components_.push_back(std::move(component));
  if (Runtime* rt = Runtime::Current()) {
    rt->Register(c);
    if (activeInHierarchy()) rt->WakeAndEnable(c);
  }
  return c;
}

// Visits parents before children and siblings in order: A with children B and C, and D under B,
// gives A, B, D, C. An inactive object hides its whole subtree when those are left out, and false
// from the visitor ends the entire walk. The stack holds plain pointers, so the visitor must not
// destroy objects.
void SceneObject::VisitSubtree(const std::function<bool(const SceneObject&)>& visit, bool includeInactive) const {
  std::vector<const SceneObject*> stack{this};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (!visit(*o)) return;
    for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
  }
}

// The object must be in its parent's or scene's list. Its parent_ and scene_ keep their old values
// for the caller to change, and dropping the returned pointer destroys it.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> owned = std::move(*it);
  list.erase(it);
  return owned;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) {
    SetAsLastSibling();
    return;
  }
  // A loop in the tree would leave objects owning each other and make walks up through parent_
  // endless.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("Cannot make '" + name_ + "' a child of its own descendant");
    return;
  }
  bool wasActive = activeInHierarchy();
  // World values depend on the old parent, so they are read before the move.
  glm::vec3 worldPos = rect_.position();
  glm::quat worldRot = rect_.rotation();
  glm::vec3 worldScale = rect_.lossyScale();

  std::unique_ptr<SceneObject> owned = DetachFromParent();
  parent_ = parent;
  if (parent) {
    SetSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  RefreshActiveInHierarchy();
  rect_.MarkDirty();
  if (keepWorld) {
    rect_.SetPosition(worldPos);
    rect_.SetRotation(worldRot);
    glm::vec3 ps = parent ? parent->rect_.lossyScale() : glm::vec3(1);
    glm::vec3 s = worldScale;
    // World scale 6 under a parent of scale 2 gives a local 3. An axis on which the parent's scale
    // is 0 gets 0, which avoids a division by zero.
    rect_.SetLocalScale({ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0});
  }
  bool nowActive = activeInHierarchy();
  // Hooks come last, when tree, flags and placement are final.
  if (wasActive != nowActive) PropagateActivity(nowActive);
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int from = siblingIndex();
  // The target counts positions after the removal: moving A to 2 in [A, B, C, D] leaves [B, C, D]
  // and then gives [B, C, A, D]. Out-of-range values go to the nearest end.
  int to = std::clamp(index, 0, int(list.size()) - 1);
  if (from < 0 || from == to) return;
  std::unique_ptr<SceneObject> owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// Follows the first child that matches each part and doesn't go back: if the first of two children
// named "A" lacks "B", then "A/B" finds nothing. Empty parts are skipped, so "A//B" equals "A/B",
// and an empty path gives this object. Activity is not considered.
SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<SceneObject*>(cur);
}

// Finds the first match in VisitSubtree's order, leaving out this object itself.
SceneObject* SceneObject::FindDeep(std::string_view name, bool includeInactive) const {
  const SceneObject* found = nullptr;
  VisitSubtree(
      [&](const SceneObject& o) {
        if (&o != this && o.name_ == name) found = &o;
        return found == nullptr;
      },
      includeInactive);
  return const_cast<SceneObject*>(found);
}

std::string SceneObject::Path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::Destroy() {
  if (destroyRequested_) return;
  // Makes repeated requests harmless. The object stays in the tree until the runtime flushes its
  // queue.
  destroyRequested_ = true;
  if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(this);
}

void SceneObject::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(component);
}

void SceneObject::KeepAcrossLoads() {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  if (root != this) Log::Warning("Only root objects are kept across scene loads; keeping '" + root->name_ + "'");
  Scene* kept = rt->kept_.get();
  if (root->scene_ == kept) return;
  std::unique_ptr<SceneObject> owned = root->DetachFromParent();
  // A scene load clears only the runtime's scenes_ list, so a root held by the kept scene outlives
  // it. The whole subtree must change scene, since each object stores its own pointer.
  root->SetSceneRecursive(kept);
  kept->roots_.push_back(std::move(owned));
}

SceneObject* SceneObject::Clone(SceneObject* parent) const {
  if (ClonerSlot()) return ClonerSlot()(*this, parent);
  if (!components_.empty())
    Log::Warning("Cloning '" + name_ + "' copies its placement only: no component cloner is installed");
  return CopyPlacement(*this, parent);
}

void SceneObject::SetCloner(Cloner cloner) { ClonerSlot() = std::move(cloner); }

}  // namespace engine
