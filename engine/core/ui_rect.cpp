/*
 * Computes local and world placement by walking up the tree through parent(). Setters store local
 * values and mark the node and its descendants dirty; localToWorld rebuilds a matrix when it is
 * next asked for. World-space setters convert into the parent's space and go through the local
 * ones. A rectangle's x and y are derived from the parent's rectangle, so resizing a parent can
 * move its children.
 */
#include "engine/core/ui_rect.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"

namespace engine {
namespace {

float NormalizeDegrees(float d) {
  // fmod keeps the sign, so -450 becomes -90 and then 270.
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  if (d >= 359.9995f) d = 0;  // keep -0.0001 from reading as 360
  return d;
}

glm::quat FromEuler(glm::vec3 deg) {
  glm::vec3 r = glm::radians(deg);
  // z first, then x, then y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEuler(glm::quat q) {
  glm::mat3 m = glm::mat3_cast(q);
  // In the matrix of y * x * z, m[2][1] is -sin(x). Rounding can push it just past 1, where asin
  // gives NaN, hence the clamp.
  float sx = glm::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    // With x at 90 or -90 degrees, y and z turn about the same axis, so one angle describes both.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)), NormalizeDegrees(glm::degrees(z))};
}

}  // namespace

UiRect* UiRect::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->rect() : nullptr;
}

void UiRect::MarkDirty() {
  if (worldDirty_) return;  // descendants of a dirty placement are dirty already
  worldDirty_ = true;
  for (size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i)->rect().MarkDirty();
}

// With a parent 200 wide and its pivot centred, anchors 0 and 1 resolve to -100 and 100, and a
// pivot of 0.5 picks 0 between them. Without a parent rectangle the reference is the origin.
glm::vec2 UiRect::AnchorReference() const {
  UiRect* p = parent();
  if (!p || !p->isRect_) return glm::vec2(0);
  Rect2 pr = p->rect();
  glm::vec2 refMin = pr.min + anchorMin_ * pr.size;
  glm::vec2 refMax = pr.min + anchorMax_ * pr.size;
  return refMin + (refMax - refMin) * pivot_;
}

glm::vec3 UiRect::localPosition() const {
  if (!isRect_) return localPosition_;
  glm::vec2 xy = AnchorReference() + anchoredPosition_;
  return {xy, localPosition_.z};
}

void UiRect::SetLocalPosition(glm::vec3 p) {
  if (isRect_) {
    // Solves localPosition() for the anchored position, using the anchors and parent size of this
    // moment.
    anchoredPosition_ = glm::vec2(p) - AnchorReference();
    localPosition_.z = p.z;
  } else {
    localPosition_ = p;
  }
  MarkDirty();
}

void UiRect::SetLocalRotation(glm::quat q) {
  // mat4_cast gives a pure rotation only for a unit quaternion, and products of rotations drift
  // from unit length.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

glm::vec3 UiRect::localEulerAngles() const { return ToEuler(localRotation_); }
void UiRect::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

void UiRect::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  MarkDirty();
}

const glm::mat4& UiRect::localToWorld() const {
  if (worldDirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition()) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    UiRect* p = parent();
    // The parent is brought up to date before this node is marked clean, which is what lets
    // MarkDirty stop at a node that is already dirty.
    world_ = p ? p->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::mat4 UiRect::worldToLocal() const { return glm::inverse(localToWorld()); }
glm::vec3 UiRect::TransformPoint(glm::vec3 local) const { return glm::vec3(localToWorld() * glm::vec4(local, 1)); }
glm::vec3 UiRect::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}
glm::vec3 UiRect::TransformDirection(glm::vec3 local) const { return rotation() * local; }
glm::vec3 UiRect::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 UiRect::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 UiRect::position() const { return glm::vec3(localToWorld()[3]); }

void UiRect::SetPosition(glm::vec3 world) {
  UiRect* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// Multiplied from the stored quaternions, since the axes of the world matrix also carry scale.
// Nothing is cached, so the cost grows with depth.
glm::quat UiRect::rotation() const {
  UiRect* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void UiRect::SetRotation(glm::quat world) {
  UiRect* p = parent();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 UiRect::eulerAngles() const { return ToEuler(rotation()); }
void UiRect::SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 UiRect::lossyScale() const {
  UiRect* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void UiRect::MakeRect() {
  if (isRect_) return;
  // Keep the object where it is: its current x/y become the anchored position.
  glm::vec3 p = localPosition_;
  // Must be set before SetLocalPosition, which then takes the rectangle branch: x = 30 with an
  // anchor reference of 10 is stored as an anchored x of 20.
  isRect_ = true;
  SetLocalPosition(p);
}

void UiRect::SetAnchorMin(glm::vec2 v) {
  // A plain object is converted with the old anchors first, so storing the new ones may move it.
  MakeRect();
  anchorMin_ = v;
  MarkDirty();
}
void UiRect::SetAnchorMax(glm::vec2 v) {
  MakeRect();
  anchorMax_ = v;
  MarkDirty();
}
void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
  MakeRect();
  anchorMin_ = min;
  anchorMax_ = max;
  MarkDirty();
}
void UiRect::SetPivot(glm::vec2 v) {
  MakeRect();
  pivot_ = v;
  MarkDirty();
}
void UiRect::SetSizeDelta(glm::vec2 v) {
  MakeRect();
  sizeDelta_ = v;
  MarkDirty();
}
void UiRect::SetAnchoredPosition(glm::vec2 v) {
  MakeRect();
  anchoredPosition_ = v;
  MarkDirty();
}
glm::vec3 UiRect::anchoredPosition3D() const { return {anchoredPosition_, localPosition_.z}; }
void UiRect::SetAnchoredPosition3D(glm::vec3 v) {
  MakeRect();
  anchoredPosition_ = glm::vec2(v);
  localPosition_.z = v.z;
  MarkDirty();
}

// The anchored position is where the pivot sits: position 10, size 100 and pivot 0.5 put the edges
// at -40 and 60.
glm::vec2 UiRect::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
glm::vec2 UiRect::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1) - pivot_); }

void UiRect::SetOffsetMin(glm::vec2 v) {
  MakeRect();
  glm::vec2 d = v - offsetMin();
  // Size and position change together to hold the other edge. Moving the min from -40 to -20 gives
  // size 80 and position 20, with the max still at 60.
  sizeDelta_ -= d;
  anchoredPosition_ += d * (glm::vec2(1) - pivot_);
  MarkDirty();
}

void UiRect::SetOffsetMax(glm::vec2 v) {
  MakeRect();
  glm::vec2 d = v - offsetMax();
  // The mirror case: moving the max from 60 to 80 gives size 120 and position 20, with the min
  // still at -40.
  sizeDelta_ += d;
  anchoredPosition_ += d * pivot_;
  MarkDirty();
}

Rect2 UiRect::rect() const {
  if (!isRect_) return {};
  glm::vec2 parentSize(0);
  UiRect* p = parent();
  if (p && p->isRect_) parentSize = p->rect().size;
  // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give 180. When the anchors
  // coincide, sizeDelta is the size itself.
  glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_ * size, size};
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
  Rect2 r = rect();
  glm::vec2 a = r.min, b = r.max();
  return {TransformPoint({a.x, a.y, 0}), TransformPoint({a.x, b.y, 0}), TransformPoint({b.x, b.y, 0}),
          TransformPoint({b.x, a.y, 0})};
}

void UiRect::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  MakeRect();
  int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = end ? 1.f : 0.f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // Insets from the far edge count inward, so they are negative: right edge, inset 10, size 50 and
  // pivot 0.5 give -10 - 25 = -35.
  anchoredPosition_[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  MarkDirty();
}

void UiRect::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  MakeRect();
  int a = axis == RectAxis::Horizontal ? 0 : 1;
  glm::vec2 parentSize(0);
  UiRect* p = parent();
  if (p && p->isRect_) parentSize = p->rect().size;
  // Solves the size formula of rect() for sizeDelta: a size of 150 in a parent of 200 with anchors
  // 0 and 1 needs -50.
  sizeDelta_[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]);
  MarkDirty();
}

}  // namespace engine
