#pragma once
// ComponentSingleton<T>: the base of the app-services kit's managers
// (KyApplication, KyPopupManager...). The accessor never looks for a T placed
// in a scene: the first access makes a scene object named after the type
// ("kytheon.util.KyApplication"), adds a T and keeps it across scene loads.
// Every such component, when created, turns vertical sync off and asks for 60
// frames per second: the kit owns the frame pacing of the app.
#include <mutex>
#include <string>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "game/base/singleton.h"
#include "game/base/type_name.h"

namespace kytheon::util {

template <class T>
class ComponentSingleton : public engine::Named<T, engine::Component> {
 public:
  // The one T, created on first access; nullptr only without a runtime.
  static T* Instance() {
    StaticState& s = State();
    if (T* live = s.instance.get()) return live;
    std::lock_guard lock(s.lock);
    if (T* live = s.instance.get()) return live;
    if (!engine::Runtime::Current()) return nullptr;
    engine::SceneObject* host = engine::SceneObject::Create(game::GameTypeName<T>());
    if (!host) return nullptr;
    T* made = host->template Add<T>();
    s.instance = made;
    host->KeepAcrossLoads();
    return made;
  }

 protected:
  ComponentSingleton() {
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
  }

 private:
  struct StaticState {
    engine::Ref<T> instance;
    std::recursive_mutex lock;
  };
  static StaticState& State() {
    static StaticState s;
    static const bool registered = (game::detail::RegisterSingletonReset(&Reset), true);
    (void)registered;
    return s;
  }
  static void Reset() { State().instance.reset(); }
};

}  // namespace kytheon::util
