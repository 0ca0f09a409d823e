/*
 * Turns keyed animation values into a placed figure. A pose starts from the setup values under the
 * chosen skin, SampleAnimation overwrites what an animation keys, and MixTowards blends whole
 * poses. UpdateWorld then builds the bone placements that PartCorners reads, so a changed pose
 * moves nothing until it has run. Sprites in a pose point into the shared data, so a pose must not
 * outlive that data.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

// The difference b - a brought into (-180, 180].
float ShortAngle(float a, float b) {
  // fmod keeps the sign and stays within one turn, so one correction is enough: from 350 to 10
  // gives -340, then 20.
  float d = std::fmod(b - a, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

// Index of the last key at or before `time`, or -1 when time is before the first.
template <class Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
  // Needs keys sorted by time. Among keys at the same time the last wins: times 0, 0.5, 0.5
  // sampled at 0.5 give index 2.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return int(it - keys.begin()) - 1;
}

// Interpolated (a, b) of a numeric timeline; false before its first key.
// Rotation keys interpolate by value, so 0 to 270 turns three quarters of a circle.
bool SampleFloat(const std::vector<FloatKey>& keys, float time, float& a, float& b) {
  int i = KeyBefore(keys, time);
  if (i < 0) return false;
  const FloatKey& k = keys[size_t(i)];
  // The last key holds its value from then on; a stepped key holds until the next one.
  if (size_t(i) + 1 >= keys.size() || k.curve == KeyCurve::Stepped) {
    a = k.a, b = k.b;
    return true;
  }
  const FloatKey& n = keys[size_t(i) + 1];
  float span = n.time - k.time;
  float t = span > 0 ? (time - k.time) / span : 1.f;
  a = k.a + (n.a - k.a) * t;
  b = k.b + (n.b - k.b) * t;
  return true;
}

}  // namespace

void SkeletonPose::MixTowards(const SkeletonPose& to, float t) {
  if (t <= 0) return;
  if (t >= 1) {
    *this = to;
    return;
  }
  for (size_t i = 0; i < bones.size() && i < to.bones.size(); ++i) {
    BonePose& a = bones[i];
    const BonePose& b = to.bones[i];
    a.x += (b.x - a.x) * t;
    a.y += (b.y - a.y) * t;
    // The result is not wrapped: halfway from 350 to 10 is 360, which Make treats like 0.
    a.rotation += ShortAngle(a.rotation, b.rotation) * t;
    a.scaleX += (b.scaleX - a.scaleX) * t;
    a.scaleY += (b.scaleY - a.scaleY) * t;
  }
  for (size_t i = 0; i < opacity.size() && i < to.opacity.size(); ++i) opacity[i] += (to.opacity[i] - opacity[i]) * t;
  if (t >= 0.5f) {
    sprites = to.sprites;
    drawOrder = to.drawOrder;
  }
}

// Scale applies first, then rotation, then the offset: with 90 degrees and sx 2, the point (1, 0)
// lands at (0, 2) from the offset.
Affine2 Affine2::Make(float x, float y, float degrees, float sx, float sy) {
  float r = glm::radians(degrees);
  float c = std::cos(r), s = std::sin(r);
  Affine2 a;
  // Columns: rotated x axis scaled by sx, rotated y axis scaled by sy.
  a.m = glm::mat2(c * sx, s * sx, -s * sy, c * sy);
  a.t = {x, y};
  return a;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  world_.resize(data_->bones().size());
  // Must come before UpdateWorld, which reads one pose entry per bone.
  SetToSetupPose();
  UpdateWorld();
}

bool Skeleton::SetSkin(std::string_view name) {
  if (name.empty()) {
    skin_ = nullptr;
    skinName_.clear();
    return true;
  }
  const SkinData* s = data_->FindSkin(name);
  if (!s && name != "default") return false;
  // The pose keeps its old sprites until SetupPose fills it again.
  skin_ = s;
  skinName_ = std::string(name);
  return true;
}

// An empty skin entry hides the part instead of falling back to its setup sprite.
const std::string* Skeleton::SetupSprite(int part) const {
  if (skin_)
    if (const std::string* s = skin_->SpriteFor(part)) return s->empty() ? nullptr : s;
  const std::string& s = data_->parts()[size_t(part)].sprite;
  return s.empty() ? nullptr : &s;
}

void Skeleton::SetupPose(SkeletonPose& out) const {
  const auto& bones = data_->bones();
  const auto& parts = data_->parts();
  out.bones.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i)
    out.bones[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
  // Starts at 1 because PartOpacity multiplies the setup opacity in; storing it here would count
  // it twice.
  out.opacity.assign(parts.size(), 1.f);
  out.sprites.resize(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) out.sprites[i] = SetupSprite(int(i));
  out.drawOrder.resize(parts.size());
  std::iota(out.drawOrder.begin(), out.drawOrder.end(), 0);
}

void Skeleton::UpdateWorld() {
  const auto& bones = data_->bones();
  // One pass is enough because the parser only accepts parents listed before their children.
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& p = pose_.bones[i];
    Affine2 local = Affine2::Make(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    world_[i] = bones[i].parent >= 0 ? world_[size_t(bones[i].parent)] * local : local;
  }
}

std::array<glm::vec2, 4> Skeleton::PartCorners(int part) const {
  const PartSetup& p = data_->parts()[size_t(part)];
  Affine2 m = world_[size_t(p.bone)] * Affine2::Make(p.x, p.y, p.rotation, 1, 1);
  // The pivot is a fraction of the size: 0.5 of a width of 100 spans -50 to 50.
  float x0 = -p.pivot.x * p.width, y0 = -p.pivot.y * p.height;
  float x1 = x0 + p.width, y1 = y0 + p.height;
  return {m.Apply({x0, y0}), m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0})};
}

float Skeleton::PartOpacity(int part) const {
  const PartSetup& p = data_->parts()[size_t(part)];
  return std::clamp(p.color.a * p.opacity * pose_.opacity[size_t(part)], 0.f, 1.f);
}

// Writes by index without resizing, so `pose` must already be sized for `data`, as SetupPose does.
void SampleAnimation(const Animation& animation, float time, const SkeletonData& data, SkeletonPose& pose) {
  const auto& bones = data.bones();
  for (const BoneTimeline& tl : animation.bones) {
    float a = 0, b = 0;
    if (!SampleFloat(tl.keys, time, a, b)) continue;
    const BoneSetup& s = bones[size_t(tl.bone)];
    BonePose& p = pose.bones[size_t(tl.bone)];
    switch (tl.property) {
      case BoneProperty::Translate:
        // Built from the setup value, not the pose, so repeated sampling does not accumulate.
        // Scale multiplies instead: setup 2 with key 1.5 gives 3.
        p.x = s.x + a;
        p.y = s.y + b;
        break;
      case BoneProperty::Rotate:
        p.rotation = s.rotation + a;
        break;
      case BoneProperty::Scale:
        p.scaleX = s.scaleX * a;
        p.scaleY = s.scaleY * b;
        break;
    }
  }
  for (const OpacityTimeline& tl : animation.opacity) {
    float a = 0, b = 0;
    if (SampleFloat(tl.keys, time, a, b)) pose.opacity[size_t(tl.part)] = a;
  }
  for (const SpriteTimeline& tl : animation.sprites) {
    int i = KeyBefore(tl.keys, time);
    if (i < 0) continue;
    const SpriteKey& k = tl.keys[size_t(i)];
    pose.sprites[size_t(tl.part)] = k.sprite && !k.sprite->empty() ? &*k.sprite : nullptr;
  }
  if (int i = KeyBefore(animation.drawOrder, time); i >= 0) {
    const DrawOrderKey& k = animation.drawOrder[size_t(i)];
    // An empty order means the order in which the data lists the parts.
    if (k.order.empty())
      std::iota(pose.drawOrder.begin(), pose.drawOrder.end(), 0);
    else
      pose.drawOrder = k.order;
  }
}

}  // namespace engine
