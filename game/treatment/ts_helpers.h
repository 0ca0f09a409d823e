#pragma once
// Pointer, platform and screen shortcuts of the small TS library. Pointer and
// screen queries use the current runtime's main camera and pointer; without
// either they answer the origin.
#include <glm/glm.hpp>

namespace game {

class TSPos {
 public:
  // The pointer position converted from screen to world coordinates.
  static glm::vec3 mouseWorldPos();
  // A screen point (pixels, origin bottom-left) in world coordinates.
  static glm::vec3 WorldPos(glm::vec2 screenPoint);
};

class TSMobile {
 public:
  // True on Android or iOS.
  static bool IsMobile();
  static bool IsIOS();
  static bool IsAndroid();
};

class TSSCreen {
 public:
  // The world point of the screen's top-right corner (width, height), as (x, y).
  static glm::vec2 world_size();
  static float world_width() { return world_size().x; }
  static float world_height() { return world_size().y; }
};

}  // namespace game
