#pragma once
// AnimationUtil: the entry point pages and tools use for skeletal animations;
// it forwards to BoneAnimUtil and adds pausing (the graphic's own time scale)
// and duration queries.
//
//   co_await AnimationUtil::Instance()->PlayAndWait(toothAnim, "down");
#include <string>

#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/base/singleton.h"

namespace game {

class AnimationUtil : public Singleton<AnimationUtil> {
 public:
  void Play(engine::SkeletonImage* graphic, const std::string& name, bool loop);
  void Stop(engine::SkeletonImage* graphic);
  void ChangeSkin(engine::SkeletonImage* graphic, const std::string& skin);
  // Runs BoneAnimUtil.PlayAndWait nested and ends when it ends.
  engine::Routine PlayAndWait(engine::SkeletonImage* graphic, std::string name);
  // Runs BoneAnimUtil.PlayFromACertainFrame nested.
  engine::Routine PlayFromACertainFrame(engine::SkeletonImage* graphic, std::string name, float start, float end);
  // Freezes the graphic (its own time scale 0); starting animations does not
  // undo it, only PausePlay does.
  void Pause(engine::SkeletonImage* graphic);
  // The graphic's own time scale back to 1.
  void PausePlay(engine::SkeletonImage* graphic);
  // Duration in seconds of the animation named exactly `name` (0, logged, if missing).
  float PlayTime(engine::SkeletonImage* graphic, const std::string& name);
};

}  // namespace game
