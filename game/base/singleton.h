#pragma once
// Singleton<T>: the base of the game's managers (GameMgr, UIMgr, AudioManager,
// WaitHelper...). A manager is a scene component created on first use:
//
//   class GameMgr : public Singleton<GameMgr> { ... };
//   GameMgr::Instance()->OpenStep();
//
// The accessor first takes a T already placed in a loaded scene (one that goes
// with its scene); without one it makes a scene object named after the type
// ("GameMgr"), adds a T and keeps it across scene loads. Once the application
// quits, the accessor returns nullptr: callers that may run during shutdown
// check for that.
#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "game/base/type_name.h"

namespace game {

namespace detail {
// Each singleton base records how to clear its static state, so tests can
// start from scratch with a fresh runtime.
void RegisterSingletonReset(void (*reset)());
}  // namespace detail

// Test-only: forgets every singleton instance and clears every closing and
// quitting flag (game, kit and TS singletons alike).
void ResetSingletonsForTests();

template <class T>
class Singleton : public engine::Named<T, engine::Component> {
 public:
  // The one T, found or created; nullptr once the application quits (or when
  // there is no runtime).
  static T* Instance() {
    StaticState& s = State();
    if (s.closing) return nullptr;
    std::lock_guard lock(s.lock);
    if (T* live = s.instance.get()) return live;
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return nullptr;
    std::vector<T*> found = rt->template FindAll<T>();
    if (!found.empty()) {
      s.instance = found.front();
      if (found.size() > 1) engine::Log::Error("There is more than one " + GameTypeName<T>() + " in the scene.");
      return found.front();
    }
    const std::string name = GameTypeName<T>();
    engine::SceneObject* host = rt->FindObject(name, true);
    if (!host) host = engine::SceneObject::Create(name);
    if (!host) return nullptr;
    T* made = host->template Add<T>();
    s.instance = made;
    host->KeepAcrossLoads();
    return made;
  }

  // The quit notification closes the accessor for good. Overrides call the base.
  void OnAppQuit() override { State().closing = true; }

 protected:
  Singleton() = default;

 private:
  struct StaticState {
    engine::Ref<T> instance;
    std::recursive_mutex lock;  // recursive: a manager's wake may ask for itself
    bool closing = false;
  };
  static StaticState& State() {
    static StaticState s;
    static const bool registered = (detail::RegisterSingletonReset(&Reset), true);
    (void)registered;
    return s;
  }
  static void Reset() {
    StaticState& s = State();
    s.instance.reset();
    s.closing = false;
  }
};

}  // namespace game
