/*
 * Lays root canvases out over the screen and converts between screen pixels, world points and
 * rectangle-local points. Nothing is cached: each query climbs the parents again, so enabling,
 * disabling or reparenting a canvas shows in the next call. The root decides camera and scale for
 * its whole tree, and a null camera stands for screen space, where world x and y are pixels.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

Canvas* EnabledCanvasOn(const SceneObject* o) {
  for (Canvas* c : o->GetAll<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}

glm::vec2 ScreenSize() {
  Runtime* rt = Runtime::Current();
  if (!rt) return {1920, 1080};
  return {float(rt->screenWidth()), float(rt->screenHeight())};
}

// The tolerance grows with the longer vector: 1e-5 up to length 1, but 0.01 at length 1000, where
// float rounding is coarser.
bool Near(glm::vec3 a, glm::vec3 b) {
  glm::vec3 d = glm::abs(a - b);
  float tol = 1e-5f * std::max(1.f, std::max(glm::length(a), glm::length(b)));
  return d.x <= tol && d.y <= tol && d.z <= tol;
}

// A quaternion and its negation are the same rotation, hence the absolute value of the dot
// product. Both must be unit length.
bool Near(glm::quat a, glm::quat b) { return std::abs(std::abs(glm::dot(a, b)) - 1.f) < 1e-7f; }

}  // namespace

// Falls back to 1 for unusable input, because Refresh divides the screen size by the result.
float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
  if (mode == CanvasScalerMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
  return CanvasScaleFactor(screen, referenceResolution, glm::clamp(matchWidthOrHeight, 0.f, 1.f));
}

void CanvasScaler::OnEnabled() {
  if (Canvas* c = object()->Get<Canvas>()) c->Refresh();
}

Canvas* Canvas::Of(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->parent())
    if (Canvas* c = EnabledCanvasOn(o)) return c;
  return nullptr;
}

bool Canvas::isRoot() const { return rootCanvas() == this; }

// Climbs to the top and keeps overwriting the result, so the last enabled canvas found wins.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const SceneObject* o = object()->parent(); o; o = o->parent())
    if (Canvas* c = EnabledCanvasOn(o)) root = c;
  return root;
}

// The final return is reached only when no enabled canvas is on this object or above it, as when
// this one is disabled and alone.
Canvas* Canvas::sortingCanvas() const {
  for (const SceneObject* o = object(); o; o = o->parent()) {
    Canvas* c = EnabledCanvasOn(o);
    if (!c) continue;
    if (c->overrideSorting || c->isRoot()) return c;
  }
  return const_cast<Canvas*>(this);
}

// Only the root's mode and camera count; those set on a nested canvas are ignored.
Camera* Canvas::worldCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode != CanvasRenderMode::CameraSpace) return nullptr;
  if (Camera* c = root->camera.get()) return c;
  return Camera::Main();
}

CanvasRenderMode Canvas::effectiveRenderMode() const {
  return worldCamera() ? CanvasRenderMode::CameraSpace : CanvasRenderMode::ScreenSpace;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  const CanvasScaler* scaler = root->object()->Get<CanvasScaler>();
  return scaler ? scaler->ScaleFactorFor(ScreenSize()) : 1.f;
}

void Canvas::Refresh() {
  if (!isRoot()) return;
  UiRect& r = rect();
  glm::vec2 screen = ScreenSize();
  float sf = scaleFactor();
  glm::vec2 size = screen / sf;
  if (!r.isRect() || r.pivot() != glm::vec2(0.5f)) r.SetPivot(glm::vec2(0.5f));
  if (r.anchorMin() != glm::vec2(0.5f) || r.anchorMax() != glm::vec2(0.5f))
    r.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  // With both anchors at one point, sizeDelta is the whole size. A 1920x1080 screen at factor 2
  // gives 960x540 units.
  if (r.sizeDelta() != size) r.SetSizeDelta(size);

  glm::vec3 position;
  glm::quat rotation{1, 0, 0, 0};
  float scale;
  if (Camera* cam = worldCamera()) {
    glm::vec2 view = cam->WorldViewSize();
    rotation = cam->rect().rotation();
    position = cam->rect().position() + rotation * glm::vec3(0, 0, planeDistance);
    // Fits by height: a view 14.4 units high over a canvas of 1440 gives 0.01, so 100 canvas units
    // span one world unit.
    scale = size.y > 0 ? view.y / size.y : 1.f;
  } else {
    position = {screen * 0.5f, 0.f};
    scale = sf;
  }

  // Only touch the placement when it changed: every write marks the whole
  // tree's world matrices stale.
  if (!Near(r.position(), position)) r.SetPosition(position);
  if (!Near(r.rotation(), rotation)) r.SetRotation(rotation);
  // The wanted scale is in world terms, so the parent's is divided out: 2 under a parent of 4
  // becomes 0.5. An axis with a zero parent scale is left undivided.
  glm::vec3 parentScale = r.parent() ? r.parent()->lossyScale() : glm::vec3(1);
  glm::vec3 local(scale);
  for (int i = 0; i < 3; ++i)
    if (parentScale[i] != 0) local[i] /= parentScale[i];
  if (!Near(r.localScale(), local)) r.SetLocalScale(local);
}

void Canvas::ScreenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
  if (Camera* cam = worldCamera()) {
    cam->ScreenRay(screen, origin, direction);
    return;
  }
  origin = {screen, -1e5f};
  direction = {0, 0, 1};
}

bool Canvas::ScreenToWorldOnPlane(glm::vec2 screen, const UiRect& target, glm::vec3& world) const {
  return ScreenToWorldInRect(target, screen, worldCamera(), world);
}

glm::vec2 Canvas::WorldToScreen(glm::vec3 world) const { return WorldToScreenPoint(worldCamera(), world); }

// Intersects the ray with the rectangle's plane. Without a camera, a rectangle facing z at depth 0
// gives t = 1e5, and the point is the screen position itself. The plane is unbounded, so a hit may
// lie outside the rectangle.
bool ScreenToWorldInRect(const UiRect& rect, glm::vec2 screen, const Camera* camera, glm::vec3& world) {
  glm::vec3 origin{screen, -1e5f}, dir{0, 0, 1};
  if (camera) camera->ScreenRay(screen, origin, dir);
  glm::vec3 n = rect.rotation() * glm::vec3(0, 0, 1);
  float denom = glm::dot(dir, n);
  if (std::abs(denom) < 1e-6f) return false;
  float t = glm::dot(rect.position() - origin, n) / denom;
  world = origin + dir * t;
  return std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
}

// Leaves `local` untouched when it returns false.
bool ScreenToLocalInRect(const UiRect& rect, glm::vec2 screen, const Camera* camera, glm::vec2& local) {
  glm::vec3 world;
  if (!ScreenToWorldInRect(rect, screen, camera, world)) return false;
  glm::vec3 l = rect.InverseTransformPoint(world);
  if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
  local = glm::vec2(l);
  return true;
}

glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 world) {
  return camera ? camera->WorldToScreen(world) : glm::vec2(world);
}

glm::mat4 Canvas::WorldToScreenMatrix() const {
  Camera* cam = worldCamera();
  if (!cam) return glm::mat4(1);
  glm::vec2 screen = ScreenSize();
  glm::vec2 view = cam->WorldViewSize();
  glm::vec3 center = cam->rect().position();
  // The steps apply to a point in reverse order: subtract the camera centre, scale to pixels, then
  // shift to mid-screen. With 2560 pixels over 25.6 units, a point one unit right of the centre
  // lands at x = 1380.
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(screen * 0.5f, 0));
  m = glm::scale(m, glm::vec3(screen.x / view.x, screen.y / view.y, 1));
  return glm::translate(m, glm::vec3(-center.x, -center.y, 0));
}

void Canvas::OnEnabled() { Refresh(); }
void Canvas::OnLateFrame(float) { Refresh(); }

}  // namespace engine
