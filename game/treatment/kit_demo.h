#pragma once
// A demo page of the treatment kit's pixel tools: a camera-space canvas at the
// game's 2560x1440 reference with, on the left, a tooth under a dirt mask and
// a pen tool whose nib scrapes the dirt off (the mask vanishes once enough is
// gone), and on the right a tooth whose shape clips a paint surface the
// finger paints on directly. It needs the boot scene's main camera and a
// UiSystem on the runtime (and a renderer to show it).
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace game {

// Builds the page in `runtime`'s active scene and returns its canvas object.
engine::SceneObject* BuildKitDemo(engine::Runtime& runtime);

}  // namespace game
