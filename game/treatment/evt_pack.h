#pragma once
// EvtPack: what a drag tool announces when it is pressed or let go (Drag) or
// when a drag begins or ends (DragBase), filled in per tool in the editor.
// Running a pack does, in this order: send `msg` on the bus (no argument),
// play `audioClip`, start `boneAnimName` looping on `boneAnim`, invoke
// `evtList` in order. Every empty item is skipped without a word.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/skeleton/skeleton_image.h"

namespace game {

// One editor-bound call of a pack: a named action on a scene object of the
// same prefab, with one text argument. The built-in action is "SetActive"
// (argument "true" or "false"); modules add their own with RegisterAction.
// Code may bind `call` instead, which then runs in place of the action.
struct EvtCall {
  using Action = std::function<void(engine::SceneObject* target, const std::string& argument)>;

  engine::Ref<engine::SceneObject> target;
  std::string action;
  std::string argument;
  // Bound in code (never read from content); runs instead of `action` when set.
  std::function<void()> call;

  // Runs the call. An unknown action, or an action on a target that is gone,
  // is logged and skipped.
  void Invoke() const;

  // Adds (or replaces) a named action for content to use.
  static void RegisterAction(const std::string& name, Action action);
};

// How a pack's clip is played: drag tools play it as a one-shot effect, the
// stand-alone DragBase as a spoken line.
enum class EvtPackSound { Effect, Voice };

struct EvtPack {
  // Bus event sent with no argument; empty for none.
  std::string msg;
  // Clip to play; none for silence.
  engine::AssetRef<engine::SoundClip> audioClip;
  // Graphic to animate and the animation started on it, looping.
  engine::Ref<engine::SkeletonImage> boneAnim;
  std::string boneAnimName;
  // Calls made last, in list order.
  std::vector<EvtCall> evtList;
};

// Announces `pack` (see the file comment).
void RunEvtPack(const EvtPack& pack, EvtPackSound sound);

}  // namespace game
