#pragma once
// Scene objects: named nodes of a scene's hierarchy, each with a placement
// (UiRect) and an ordered list of components it owns.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ui_rect.h"

namespace engine {

class Scene;
class Runtime;

class SceneObject final : public Object {
 public:
  // Creates an object under `parent`, or at the root of the runtime's active
  // scene. It starts active; its components wake as they are added.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  UiRect& rect() { return rect_; }
  const UiRect& rect() const { return rect_; }
  Scene* scene() const { return scene_; }

  // --- Hierarchy -------------------------------------------------------
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Moves this object under `parent` (nullptr: the root of its scene), as the
  // last sibling. With keepWorld the world placement is kept, else the local one.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
  bool IsChildOf(const SceneObject* ancestor) const;
  // A descendant by a "/"-separated path of child names ("Panel/Button").
  SceneObject* FindPath(std::string_view path) const;
  // The first descendant (depth first, this object excluded) with that name.
  SceneObject* FindDeep(std::string_view name, bool includeInactive = true) const;
  // Path of names from the scene root to this object ("Canvas/Panel/Button").
  std::string Path() const;

  // --- Activity --------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active (kept as the tree changes, as
  // frame loops ask it of every component).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- Components ------------------------------------------------------
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adopts a component made elsewhere (the prefab loader builds them by type name).
  Component* Attach(std::unique_ptr<Component> component);

  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object first, then descendants depth first.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree([&](const SceneObject& o) {
      if (!found) found = o.Get<T>();
      return found == nullptr;
    }, includeInactive);
    return found;
  }
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree([&](const SceneObject& o) {
      for (T* t : o.GetAll<T>()) out.push_back(t);
      return true;
    }, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* FindInParents() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits this object and its descendants depth first while `visit` returns
  // true; inactive branches are skipped unless includeInactive.
  void VisitSubtree(const std::function<bool(const SceneObject&)>& visit, bool includeInactive = true) const;

  // --- Life ------------------------------------------------------------
  // Destroys this object, its children and components at the end of the frame.
  void Destroy();
  static void Destroy(Component* component);
  bool destroyRequested() const { return destroyRequested_; }
  // Moves this root object into the scene that survives scene loads.
  void KeepAcrossLoads();
  // A copy of this object and its subtree under `parent` (see SetCloner).
  SceneObject* Clone(SceneObject* parent) const;
  // The prefab layer installs a cloner that copies components too; the default
  // copies names, placement and activity only.
  using Cloner = std::function<SceneObject*(const SceneObject& source, SceneObject* parent)>;
  static void SetCloner(Cloner cloner);

 private:
  friend class Scene;
  friend class Runtime;
  friend class UiRect;
  explicit SceneObject(std::string name);

  void PropagateActivity(bool nowActive);  // runs enable/disable hooks below a change
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<SceneObject> DetachFromParent();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  UiRect rect_{*this};
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  // Brings activeInHierarchy_ up to date here and below, after this object's
  // own or its parent's activity changed.
  void RefreshActiveInHierarchy();
};

}  // namespace engine
