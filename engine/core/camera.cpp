/*
 * Converts between screen pixels, canvas units and world units for an orthographic view.
 * ScreenToWorld and WorldToScreen undo each other on the z = 0 plane: both go through a fraction
 * of the screen measured from its centre and take the visible size from WorldViewSize. Nothing is
 * cached, so a new screen size or orthographicSize counts from the next call.
 */
#include "engine/core/camera.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

Camera* Camera::Main() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->MainCamera() : nullptr;
}

float Camera::aspect() const {
  Runtime* rt = Runtime::Current();
  // A zero height would divide by zero, so it counts as 16:9, as does a missing runtime.
  if (!rt || rt->screenHeight() <= 0) return 16.f / 9.f;
  return float(rt->screenWidth()) / float(rt->screenHeight());
}

glm::vec2 Camera::WorldViewSize() const {
  float h = orthographicSize * 2.f;
  return {h * aspect(), h};
}

glm::vec3 Camera::ScreenToWorld(glm::vec2 screen) const {
  Runtime* rt = Runtime::Current();
  glm::vec2 size = rt ? glm::vec2(rt->screenWidth(), rt->screenHeight()) : glm::vec2(1920, 1080);
  glm::vec2 view = WorldViewSize();
  // With a 1920x1080 screen and orthographicSize 7.2 the view is 25.6 x 14.4; pixel (1920, 540)
  // gives n = (0.5, 0), a point 12.8 units right of the centre.
  glm::vec2 n = screen / size - glm::vec2(0.5f);
  glm::vec3 center = object() ? object()->rect().position() : glm::vec3(0);
  return {center.x + n.x * view.x, center.y + n.y * view.y, 0.f};
}

glm::vec2 Camera::WorldToScreen(glm::vec3 world) const {
  Runtime* rt = Runtime::Current();
  glm::vec2 size = rt ? glm::vec2(rt->screenWidth(), rt->screenHeight()) : glm::vec2(1920, 1080);
  glm::vec2 view = WorldViewSize();
  glm::vec3 center = object() ? object()->rect().position() : glm::vec3(0);
  glm::vec2 n = (glm::vec2(world) - glm::vec2(center)) / view + glm::vec2(0.5f);
  return n * size;
}

void Camera::ScreenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
  origin = ScreenToWorld(screen);
  origin.z = object() ? object()->rect().position().z : -10.f;
  direction = {0, 0, 1};
}

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  float lw = std::log2(screen.x / reference.x);
  float lh = std::log2(screen.y / reference.y);
  // Blending logarithms lets opposite changes cancel: twice the width and half the height give lw
  // = 1, lh = -1, and match 0.5 yields 2^0 = 1.
  return std::pow(2.f, lw + (lh - lw) * match);
}

glm::vec2 ScreenToCanvas(glm::vec2 screen, glm::vec2 screenSize, float scaleFactor) {
  return (screen - screenSize * 0.5f) / scaleFactor;
}

glm::vec2 CanvasToScreen(glm::vec2 canvas, glm::vec2 screenSize, float scaleFactor) {
  return canvas * scaleFactor + screenSize * 0.5f;
}

}  // namespace engine
