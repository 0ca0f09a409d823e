#pragma once
// A demo page of the UI module: a screen-space canvas at the game's 2560x1440
// reference with Korean and English texts, an SVG sprite ("demo/tooth.svg",
// found under Application::dataPath()), a radial fill driven by a slider, a
// scrolling list, a button with a click counter and a language dropdown.
// Touch and drawing need a UiSystem on the runtime (and a renderer to show it).
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

// Builds the page in `runtime`'s active scene and returns its canvas object.
SceneObject* BuildUiDemo(Runtime& runtime);

}  // namespace engine
