/*
 * Steps two lists of references, animators then skeletal graphics. Animators go first because
 * their Advance may start an animation on a graphic, which the second loop then moves in the same
 * frame. Lists change only through Join, Leave and the pruning in AfterFrame.
 */
#include "engine/skeleton/animation_system.h"

#include <algorithm>

#include "engine/skeleton/animator.h"
#include "engine/skeleton/skeleton_image.h"

namespace engine {

namespace {
// Drops references that have become null, keeping the order of the rest.
template <class T>
void Prune(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
  // Runtimes come and go (tests make one each); joining re-attaches to the current one.
  if (Runtime* rt = Runtime::Current()) rt->AddSystem(&AnimationSystem::Shared());
  Ref<T> ref(item);
  // Joining twice keeps one entry, so nothing is advanced twice a frame.
  if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
  Ref<T> ref(item);
  list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}
}  // namespace

AnimationSystem& AnimationSystem::Shared() {
  static AnimationSystem system;
  return system;
}

void AnimationSystem::Join(SkeletonImage* image) { Add(images_, image); }
void AnimationSystem::Leave(SkeletonImage* image) { Remove(images_, image); }
void AnimationSystem::Join(Animator* animator) { Add(animators_, animator); }
void AnimationSystem::Leave(Animator* animator) { Remove(animators_, animator); }

void AnimationSystem::AfterFrame(float dt) {
  Prune(animators_);
  Prune(images_);
  // Snapshots: advancing may enable or disable others.
  std::vector<Ref<Animator>> animators = animators_;
  // The enabled test is made at each turn, since an earlier Advance may have disabled this one.
  for (auto& a : animators)
    if (Animator* p = a.get(); p && p->IsActiveAndEnabled()) p->Advance(dt);
  std::vector<Ref<SkeletonImage>> images = images_;
  for (auto& i : images)
    if (SkeletonImage* p = i.get(); p && p->IsActiveAndEnabled()) p->Advance(dt);
}

}  // namespace engine
