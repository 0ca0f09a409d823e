#pragma once
// The TS library's own small singleton base. The accessor takes a T placed in
// a loaded scene when there is one (without complaining about duplicates), or
// makes a scene object "(singleton) " + type name with a T, kept across scene
// loads. Once the instance is destroyed the library counts the app as quitting
// and the accessor returns nullptr from then on, so nothing is re-created while
// the app tears down.
#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "game/base/singleton.h"
#include "game/base/type_name.h"

namespace game::ts {

template <class T>
class Singleton : public engine::Named<T, engine::Component> {
 public:
  static T* Instance() {
    StaticState& s = State();
    if (s.quitting) return nullptr;
    std::lock_guard lock(s.lock);
    if (T* live = s.instance.get()) return live;
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return nullptr;
    std::vector<T*> found = rt->template FindAll<T>();
    if (!found.empty()) {
      s.instance = found.front();
      return found.front();
    }
    engine::SceneObject* host = engine::SceneObject::Create("(singleton) " + GameTypeName<T>());
    if (!host) return nullptr;
    T* made = host->template Add<T>();
    s.instance = made;
    host->KeepAcrossLoads();
    return made;
  }

  // Overrides call the base.
  void OnDestroyed() override {
    StaticState& s = State();
    if (static_cast<engine::Component*>(s.instance.get()) == this) s.quitting = true;
  }

 protected:
  Singleton() = default;

 private:
  struct StaticState {
    engine::Ref<T> instance;
    std::recursive_mutex lock;
    bool quitting = false;
  };
  static StaticState& State() {
    static StaticState s;
    static const bool registered = (game::detail::RegisterSingletonReset(&Reset), true);
    (void)registered;
    return s;
  }
  static void Reset() {
    StaticState& s = State();
    s.instance.reset();
    s.quitting = false;
  }
};

}  // namespace game::ts
