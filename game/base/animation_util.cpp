/*
 * Passes skeletal animation calls on to the BoneAnimUtil singleton, looked up afresh on each call;
 * while there is none, playing, stopping and skin changes silently do nothing. Pausing and
 * duration queries work without that instance, the first on the graphic itself, the second through
 * a static call.
 */
#include "game/base/animation_util.h"

#include "engine/core/log.h"
#include "game/base/bone_anim_util.h"

namespace game {

void AnimationUtil::Play(engine::SkeletonImage* graphic, const std::string& name, bool loop) {
  if (BoneAnimUtil* bone = BoneAnimUtil::Instance()) bone->Play(graphic, name, loop);
}

void AnimationUtil::Stop(engine::SkeletonImage* graphic) {
  if (BoneAnimUtil* bone = BoneAnimUtil::Instance()) bone->Stop(graphic);
}

void AnimationUtil::ChangeSkin(engine::SkeletonImage* graphic, const std::string& skin) {
  if (BoneAnimUtil* bone = BoneAnimUtil::Instance()) bone->ChangeSkin(graphic, skin);
}

// The name is taken by value so that it lives in the routine while that is suspended. Without a
// BoneAnimUtil the routine ends without waiting.
engine::Routine AnimationUtil::PlayAndWait(engine::SkeletonImage* graphic, std::string name) {
  if (BoneAnimUtil* bone = BoneAnimUtil::Instance()) co_await bone->PlayAndWait(graphic, std::move(name));
}

engine::Routine AnimationUtil::PlayFromACertainFrame(engine::SkeletonImage* graphic, std::string name, float start,
                                                     float end) {
  if (BoneAnimUtil* bone = BoneAnimUtil::Instance())
    co_await bone->PlayFromACertainFrame(graphic, std::move(name), start, end);
}

void AnimationUtil::Pause(engine::SkeletonImage* graphic) {
  if (graphic)
    graphic->timeScale = 0;
  else
    engine::Log::Warning("AnimationUtil.Pause: no graphic");
}

void AnimationUtil::PausePlay(engine::SkeletonImage* graphic) {
  // Sets 1 outright, so a different speed the graphic had before Pause does not come back.
  if (graphic)
    graphic->timeScale = 1;
  else
    engine::Log::Warning("AnimationUtil.PausePlay: no graphic");
}

float AnimationUtil::PlayTime(engine::SkeletonImage* graphic, const std::string& name) {
  return BoneAnimUtil::Duration(graphic, name);
}

}  // namespace game
