/*
 * Converts pointer and screen points to world coordinates through the main camera, and answers
 * platform questions.
 */
#include "game/treatment/ts_helpers.h"

#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/runtime.h"

namespace game {

glm::vec3 TSPos::WorldPos(glm::vec2 screenPoint) {
  engine::Camera* camera = engine::Camera::Main();
  return camera ? camera->ScreenToWorld(screenPoint) : glm::vec3(0);
}

glm::vec3 TSPos::mouseWorldPos() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? WorldPos(rt->pointer().position()) : glm::vec3(0);
}

bool TSMobile::IsMobile() { return IsAndroid() || IsIOS(); }
bool TSMobile::IsIOS() { return engine::Application::platform() == engine::Platform::IOS; }
bool TSMobile::IsAndroid() { return engine::Application::platform() == engine::Platform::Android; }

glm::vec2 TSSCreen::world_size() {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return glm::vec2(0);
  // This is a corner point with its z dropped, not an extent: if the camera is centred on the
  // world origin, it is half the visible width and height.
  return glm::vec2(TSPos::WorldPos({float(rt->screenWidth()), float(rt->screenHeight())}));
}

}  // namespace game
