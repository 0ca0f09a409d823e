#pragma once
// The frame system that drives skeletal graphics and animators: once per
// frame, after the components' frames and routines (so an animation started
// this frame already shows), it advances every enabled Animator and then every
// enabled SkeletonImage, each in the order they were enabled. Components join
// it themselves when enabled and leave when disabled; it attaches itself to
// the current runtime as needed.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

class SkeletonImage;
class Animator;

class AnimationSystem final : public FrameSystem {
 public:
  static AnimationSystem& Shared();

  void Join(SkeletonImage* image);
  void Leave(SkeletonImage* image);
  void Join(Animator* animator);
  void Leave(Animator* animator);

  void AfterFrame(float dt) override;

 private:
  std::vector<Ref<SkeletonImage>> images_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
