/*
 * Starts, queues and stops skeletal animations on a graphic and lets routines wait for them to
 * end. Playing goes through StateOf, which builds the animation state on demand and filters out
 * unusable graphics. The waits do not watch playback: they are computed from the animation data,
 * so they run even when nothing could be started.
 */
#include "game/base/bone_anim_util.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/base/wait_helper.h"

namespace game {

namespace {
// The graphic's animation state, built if need be; nullptr (logged) when unusable.
engine::AnimationState* StateOf(engine::SkeletonImage* graphic, const char* operation) {
  if (!graphic) {
    engine::Log::Warning(std::string("BoneAnimUtil.") + operation + ": no graphic");
    return nullptr;
  }
  // Passing false here, unlike the true in ChangeSkin, asks for a state without forcing a rebuild
  // that would restart the animation.
  if (!graphic->Initialize(false)) {
    engine::Log::Warning(std::string("BoneAnimUtil.") + operation + ": graphic '" + graphic->name() +
                         "' has no skeleton data");
    return nullptr;
  }
  return graphic->state();
}
}  // namespace

engine::TrackEntry* BoneAnimUtil::Start(engine::SkeletonImage* graphic, const std::string& name, bool loop) {
  engine::AnimationState* state = StateOf(graphic, "Play");
  if (!state) return nullptr;
  state->timeScale = 1;
  return state->SetAnimation(0, name, loop);
}

void BoneAnimUtil::Play(engine::SkeletonImage* graphic, const std::string& name, bool loop) {
  Start(graphic, name, loop);
}

void BoneAnimUtil::PlayList(engine::SkeletonImage* graphic, const std::vector<std::string>& names, bool loop) {
  if (names.empty()) return;
  engine::AnimationState* state = StateOf(graphic, "PlayList");
  if (!state) return;
  state->SetAnimation(0, names[0], false);
  // With names {"in", "idle"} and loop set, i = 1 meets 1 + 1 == 2, so "idle" loops. A single name
  // never enters this and plays once.
  for (size_t i = 1; i < names.size(); ++i) state->AddAnimation(0, names[i], loop && i + 1 == names.size(), 0);
}

void BoneAnimUtil::Stop(engine::SkeletonImage* graphic) {
  if (engine::AnimationState* state = StateOf(graphic, "Stop")) state->SetEmptyAnimation(0, 0);
}

float BoneAnimUtil::Duration(engine::SkeletonImage* graphic, const std::string& name) {
  const engine::SkeletonData* data = graphic ? graphic->LoadData() : nullptr;
  const engine::Animation* animation = data ? data->FindAnimation(name) : nullptr;
  if (!animation) {
    engine::Log::Error("BoneAnimUtil: animation '" + name + "' not found" +
                       (graphic ? " on '" + graphic->name() + "'" : std::string(" (no graphic)")));
    return 0;
  }
  return animation->duration;
}

engine::Routine BoneAnimUtil::PlayAndWait(engine::SkeletonImage* graphic, std::string name) {
  Play(graphic, name, false);
  const float duration = Duration(graphic, name);
  co_await WaitHelper::GetWait(duration);
}

engine::Routine BoneAnimUtil::PlayListAndWait(engine::SkeletonImage* graphic, std::vector<std::string> names) {
  float sum = 0;
  // A missing animation adds 0, so durations of 1.5, missing and 0.5 wait 2 seconds.
  for (const std::string& name : names) sum += Duration(graphic, name);
  co_await WaitHelper::GetWait(sum);
}

engine::Routine BoneAnimUtil::PlayFromACertainFrame(engine::SkeletonImage* graphic, std::string name, float start,
                                                    float end) {
  // A null entry skips the range, but the wait below still happens.
  if (engine::TrackEntry* entry = Start(graphic, name, false)) {
    entry->SetAnimationStart(start);
    entry->SetAnimationEnd(end);
  }
  // start 2 and end 0.5 still give a positive wait of 1.5 seconds.
  co_await WaitHelper::GetWait(std::abs(end - start));
}

void BoneAnimUtil::ChangeSkin(engine::SkeletonImage* graphic, const std::string& skin) {
  if (!graphic || skin.empty() || skin == graphic->initialSkinName) return;
  const engine::SkeletonData* data = graphic->LoadData();
  if (!data || !data->FindSkin(skin)) return;
  // Set before the rebuild, which takes its skin from this field. The checks above leave the
  // current skin untouched when the new one does not exist.
  graphic->initialSkinName = skin;
  graphic->Initialize(true);
}

}  // namespace game
