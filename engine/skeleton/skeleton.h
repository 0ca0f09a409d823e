#pragma once
// A skeleton instance: the current pose of one figure built from shared
// SkeletonData, with a skin, and the world placement of its bones and parts
// in skeleton space (y up, origin at the root bone's parent space).
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace engine {

// The animatable values of one bone, in its parent's space.
struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// Everything an animation can change: bones, part opacity and sprite, and the
// draw order. Track application and mixing work on whole poses.
struct SkeletonPose {
  std::vector<BonePose> bones;
  std::vector<float> opacity;               // per part, multiplies the setup opacity
  std::vector<const std::string*> sprites;  // per part; nullptr hides it (strings live in the data)
  std::vector<int> drawOrder;               // part indices, back to front

  // Blends towards `to` by `t` (0 keeps this, 1 gives `to`). Numbers
  // interpolate (rotations the short way round); sprites and draw order take
  // `to`'s from the halfway point on.
  void MixTowards(const SkeletonPose& to, float t);
};

// A 2D affine placement: p' = m * p + t.
struct Affine2 {
  glm::mat2 m{1.f};
  glm::vec2 t{0.f};
  glm::vec2 Apply(glm::vec2 p) const { return m * p + t; }
  Affine2 operator*(const Affine2& o) const { return {m * o.m, m * o.t + t}; }
  static Affine2 Make(float x, float y, float degrees, float sx, float sy);
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

  // Chooses the skin whose sprites replace the parts' setup sprites; "" (or
  // "default" when the data has no skin of that name) means none. False, and
  // the skin unchanged, when the data has no such skin.
  bool SetSkin(std::string_view name);
  const std::string& skinName() const { return skinName_; }
  const SkinData* skin() const { return skin_; }

  // The setup pose with the current skin applied.
  void SetupPose(SkeletonPose& out) const;
  void SetToSetupPose() { SetupPose(pose_); }

  SkeletonPose& pose() { return pose_; }
  const SkeletonPose& pose() const { return pose_; }
  // The setup sprite of a part under the current skin (nullptr: none).
  const std::string* SetupSprite(int part) const;

  // Recomputes bone world placements from the pose.
  void UpdateWorld();
  const Affine2& boneWorld(int bone) const { return world_[size_t(bone)]; }
  // Corners of a part's quad in skeleton space: bottom-left, top-left,
  // top-right, bottom-right (after UpdateWorld).
  std::array<glm::vec2, 4> PartCorners(int part) const;
  // Opacity of a part with its setup colour's alpha folded in.
  float PartOpacity(int part) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  const SkinData* skin_ = nullptr;
  std::string skinName_;
  SkeletonPose pose_;
  std::vector<Affine2> world_;
};

// Writes the values `animation` has at `time` (seconds) into `pose`; bone
// keys are relative to the data's setup values. Properties the animation does
// not key (or not yet, before their first key) keep what `pose` holds.
void SampleAnimation(const Animation& animation, float time, const SkeletonData& data, SkeletonPose& pose);

}  // namespace engine
