#pragma once
// Components: the behaviour attached to scene objects. The runtime calls the
// lifecycle hooks below in a fixed order:
//   woken -> enabled -> started (before its first frame) -> fixed steps /
//   frames / late frames -> disabled -> destroyed.
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_number.h"

namespace engine {

class SceneObject;
class UiRect;
class Runtime;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject* object() const { return owner_; }
  UiRect& rect() const;
  const std::string& name() const;

  // A disabled component gets no frame calls; its routines keep running.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its scene object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Starts a routine owned by this component; it runs at once until its first
  // wait. Fails (logged, empty handle) when the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // The type's name for messages and object names ("game::GameMgr").
  virtual std::string TypeName() const { return TypeNameOf<Component>(); }
  // Whether this component is a `type` (a TypeNumberOf): its own class or a
  // base, as far as Named declares them. Lookups by type use it (ComponentAs).
  virtual bool IsOfType(TypeNumber type) const { return type == TypeNumberOf<Component>(); }

  // Hooks. Overrides call the base first when a base does work.
  virtual void OnWake() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnFixedStep(float dt) {}
  virtual void OnFrame(float dt) {}
  virtual void OnLateFrame(float dt) {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnAppPause(bool paused) {}
  virtual void OnAppFocus(bool focused) {}
  virtual void OnAppQuit() {}

  bool woken() const { return woken_; }
  bool started() const { return started_; }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class RoutineScheduler;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnabled delivered and not yet matched by OnDisabled
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  int routineCount_ = 0;
  size_t registryIndex_ = 0;  // position in the runtime's component list
};

// Gives a component class its type name and type number:
// `class GameMgr : public Named<GameMgr, Component>`.
template <class Self, class Base = Component>
class Named : public Base {
 public:
  using Base::Base;
  using NamedSelf = Self;
  std::string TypeName() const override { return TypeNameOf<Self>(); }
  bool IsOfType(TypeNumber type) const override { return type == TypeNumberOf<Self>() || Base::IsOfType(type); }
};

// A class that declares itself through Named<T, ...>: its components answer
// IsOfType for it.
template <class T>
concept NamedComponent = requires {
  typename T::NamedSelf;
}
&&std::is_same_v<typename T::NamedSelf, T>;

// `c` as a T, or nullptr. For a Named class this compares type numbers; any
// other type (a subclass without Named of its own, an interface) is cast.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else if constexpr (NamedComponent<std::remove_cv_t<T>>) {
    return c && c->IsOfType(TypeNumberOf<std::remove_cv_t<T>>()) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace engine
