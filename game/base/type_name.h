#pragma once
// Type names as the game shows them in messages and object names.
#include <string>

#include "engine/core/object.h"

namespace game {

// Turns an engine type name into the game's dotted form: the leading "game::"
// is dropped and every "::" becomes "." ("game::GameMgr" -> "GameMgr",
// "game::ts::Pointer" -> "ts.Pointer", "kytheon::util::KyApplication" ->
// "kytheon.util.KyApplication"). Managers are found by these names, so the
// form must stay stable.
std::string GameTypeName(const std::string& engineTypeName);

template <class T>
std::string GameTypeName() {
  return GameTypeName(engine::TypeNameOf<T>());
}

}  // namespace game
