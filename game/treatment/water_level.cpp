/*
 * Uses the time of one animation as the water's height and freezes it at computed times.
 * RiseOnePart, Fill and Resume all lead to RiseTo, which starts or unpauses the graphic; OnFrame
 * watches for the target and Arrive stops there. The flags started_, rising_ and held_ separate
 * water not yet begun, moving, paused short of its target and standing at it.
 */
#include "game/treatment/water_level.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "engine/skeleton/animation_state.h"
#include "game/base/bone_anim_util.h"

namespace game {

float WaterLevel::LevelAfter(int k, int n, float empty, float full) {
  // Tested first, so n = 0 never reaches the division and gives full even for k = 0. For k 2, n 3,
  // empty 1 and full 4 the result is 1 + 3 * 2 / 3 = 3.
  if (n <= 0 || k >= n) return full;
  if (k <= 0) return empty;
  return empty + (full - empty) * float(k) / float(n);
}

engine::SkeletonImage* WaterLevel::Graphic() const {
  if (water) return water.get();
  return object()->Get<engine::SkeletonImage>();
}

// Gives track 0 only while it plays this water's animation. If another one has replaced it the
// result is null, and RiseTo starts over.
engine::TrackEntry* WaterLevel::Entry() const {
  engine::SkeletonImage* graphic = Graphic();
  engine::AnimationState* state = graphic ? graphic->state() : nullptr;
  engine::TrackEntry* entry = state ? state->GetCurrent(0) : nullptr;
  return entry && !entry->isEmpty() && entry->animationName() == animationName ? entry : nullptr;
}

float WaterLevel::full() const {
  engine::SkeletonImage* graphic = Graphic();
  const engine::SkeletonData* data = graphic ? graphic->LoadData() : nullptr;
  const engine::Animation* animation = data ? data->FindAnimation(animationName) : nullptr;
  // With no data or no such animation there is no length to cap by, so fullTime stands.
  return animation ? std::min(fullTime, animation->duration) : fullTime;
}

float WaterLevel::level() const {
  engine::TrackEntry* entry = started_ ? Entry() : nullptr;
  return entry ? entry->AnimationTime() : emptyTime;
}

void WaterLevel::RiseOnePart() {
  // With three parts a fourth call stays at 3 and aims at the full level again.
  risen_ = std::min(risen_ + 1, std::max(parts, 1));
  RiseTo(Target(risen_));
}

void WaterLevel::RiseTo(float seconds) {
  engine::SkeletonImage* graphic = Graphic();
  if (!graphic) {
    engine::Log::Error("WaterLevel '" + name() + "': no water graphic");
    return;
  }
  target_ = std::min(seconds, full());
  held_ = false;
  graphic->object()->SetActive(true);
  if (!started_ || !Entry()) {
    started_ = true;
    BoneAnimUtil::Instance()->Play(graphic, animationName, false);
    if (engine::TrackEntry* entry = Entry()) entry->SetTrackTime(emptyTime);
  }
  rising_ = true;
  // At level 3, RiseTo(2) moves the target up to 3 and arrives at once, so onArrived can run
  // before RiseTo returns.
  if (level() >= target_ - kArriveMargin) {
    target_ = std::max(target_, level());  // water doesn't sink
    Arrive();
    return;
  }
  // Arrive and Hold leave the scale at 0; without this a later rise would never move.
  graphic->timeScale = 1;
}

void WaterLevel::Hold() {
  // Only moving water can be held, so Resume does nothing after an arrival.
  if (!rising_) return;
  rising_ = false;
  held_ = true;
  if (engine::SkeletonImage* graphic = Graphic()) graphic->timeScale = 0;
}

void WaterLevel::Resume() {
  if (held_) RiseTo(target_);
}

void WaterLevel::Arrive() {
  engine::SkeletonImage* graphic = Graphic();
  if (graphic) graphic->timeScale = 0;
  // Stand exactly at the target: not a frame past it, nor the float error
  // of summed frame times short of it.
  if (engine::TrackEntry* entry = Entry()) entry->SetTrackTime(target_ - entry->animationStart());
  // Cleared before the callback, so a new rise started from onArrived isn't cancelled on return.
  rising_ = false;
  if (onArrived) onArrived();
}

void WaterLevel::OnFrame(float) {
  if (rising_ && level() >= target_ - kArriveMargin) Arrive();
}

}  // namespace game

ENGINE_COMPONENT(game::WaterLevel) {
  using T = game::WaterLevel;
  type.Field("water", &T::water)
      .Field("animationName", &T::animationName)
      .Field("emptyTime", &T::emptyTime)
      .Field("fullTime", &T::fullTime)
      .Field("parts", &T::parts);
}
