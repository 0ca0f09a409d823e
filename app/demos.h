#pragma once
// The demo scenes `dentist --demo NAME` opens instead of the game.
#include <string>

#include "engine/core/runtime.h"

namespace app {

// Builds demo `name` ("ui"); false when there is no such demo.
bool BuildDemo(const std::string& name, engine::Runtime& runtime);

}  // namespace app
