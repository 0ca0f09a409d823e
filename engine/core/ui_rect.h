#pragma once
// The placement of a scene object: local position, rotation and scale under its
// parent, the world placement that follows from them, and — when the object is
// laid out as a UI rectangle — anchors, pivot and size relative to the parent's
// rectangle. Every scene object has exactly one UiRect.
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

enum class RectEdge { Left, Right, Top, Bottom };
enum class RectAxis { Horizontal, Vertical };

// An axis-aligned rectangle in some local space.
struct Rect2 {
  glm::vec2 min{0};
  glm::vec2 size{0};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class UiRect {
 public:
  explicit UiRect(SceneObject& owner) : owner_(owner) {}
  UiRect(const UiRect&) = delete;
  UiRect& operator=(const UiRect&) = delete;

  SceneObject& object() const { return owner_; }
  UiRect* parent() const;

  // --- Local placement -------------------------------------------------
  glm::vec3 localPosition() const;
  void SetLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q);
  // Euler angles in degrees, applied z, then x, then y (a 2D game mostly uses z).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s);

  // --- World placement -------------------------------------------------
  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  // World scale, ignoring any shear from rotated parents.
  glm::vec3 lossyScale() const;

  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const;
  // Right and up axes of the object in world space.
  glm::vec3 right() const;
  glm::vec3 up() const;

  // --- UI rectangle ----------------------------------------------------
  // A plain object becomes a rectangle once any of these is set; a rectangle's
  // local x/y follow from anchors, pivot and anchored position.
  bool isRect() const { return isRect_; }
  void MakeRect();

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  // Moving the pivot keeps the anchored position, so the rectangle shifts.
  void SetPivot(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  glm::vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(glm::vec3 v);

  // Edges of the rectangle relative to its anchors.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);

  // The rectangle in the object's own local space (origin at the pivot).
  Rect2 rect() const;
  glm::vec2 size() const { return rect().size; }
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  // Places the rectangle `inset` from one edge of the parent with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // Marks this placement and everything below it as changed.
  void MarkDirty();

 private:
  glm::vec2 AnchorReference() const;  // parent-local point the anchors and pivot resolve to

  SceneObject& owner_;
  glm::vec3 localPosition_{0};  // x/y unused for rectangles (derived), z always used
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};

  bool isRect_ = false;
  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.f};
  glm::vec2 anchoredPosition_{0};

  mutable glm::mat4 world_{1};
  mutable bool worldDirty_ = true;
};

}  // namespace engine
