#pragma once
// The bus names content configures. A button raises the event named in its
// asset, a drag tool the messages of its packs, a tab group handles the event
// its tabs raise: those names are data, and only a check can tell a typo from
// a name. A component type whose fields name bus events declares which, next
// to its field registration:
//
//   DENTIST_CONTENT_BUS_NAMES(game::CustomBtn_Event, [](const game::CustomBtn_Event& b, game::ContentBusNames& n) {
//     n.Sends(b.eventName);
//   });
//
// The content check (tools/check_assets) reads them from every prefab and
// scene it builds and matches them against the names the code sends and
// handles.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

struct ContentBusNames {
  std::vector<std::string> sent;
  std::vector<std::string> handled;

  // An empty name is no event (the component raises nothing).
  void Sends(const std::string& name) {
    if (!name.empty()) sent.push_back(name);
  }
  void Handles(const std::string& name) {
    if (!name.empty()) handled.push_back(name);
  }

  // The names a live component's fields give: those of every declaration its
  // type (or a base of it) has.
  static ContentBusNames Of(const engine::Component& component);

  // Declares how to read the names of a T (DENTIST_CONTENT_BUS_NAMES does).
  template <class T>
  static bool Declare(void (*read)(const T&, ContentBusNames&)) {
    return DeclareReader([read](const engine::Component& c, ContentBusNames& names) {
      if (const T* t = dynamic_cast<const T*>(&c)) read(*t, names);
    });
  }

 private:
  static bool DeclareReader(std::function<void(const engine::Component&, ContentBusNames&)> reader);
};

}  // namespace game

#define DENTIST_CONTENT_BUS_NAMES_CAT2(a, b) a##b
#define DENTIST_CONTENT_BUS_NAMES_CAT(a, b) DENTIST_CONTENT_BUS_NAMES_CAT2(a, b)
// Declares, from a static initialiser, the bus names the fields of `Class` give.
#define DENTIST_CONTENT_BUS_NAMES(Class, read)                                                           \
  [[maybe_unused]] static const bool DENTIST_CONTENT_BUS_NAMES_CAT(contentBusNamesDeclared_, __LINE__) = \
      ::game::ContentBusNames::Declare<Class>(read)
