/*
 * Carries out the reactions an editor fills in for a tool, and keeps the table of named actions
 * those reactions may call. RunEvtPack works through one pack and passes each entry of its list to
 * EvtCall::Invoke, which looks the action's name up in the shared table at that moment. An action
 * therefore has to be registered before the first call that names it runs, not before the content
 * loads.
 */
#include "game/treatment/evt_pack.h"

#include <map>

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/base/animation_util.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"

namespace game {
namespace {

// Built on first use, so RegisterAction works even from another file's static initialiser.
std::map<std::string, EvtCall::Action>& Actions() {
  static std::map<std::string, EvtCall::Action> actions = {
      {"SetActive",
       [](engine::SceneObject* target, const std::string& argument) {
         // The match is exact: "True" or an empty argument logs an error and leaves the object's
         // state alone.
         if (argument == "true" || argument == "1")
           target->SetActive(true);
         else if (argument == "false" || argument == "0")
           target->SetActive(false);
         else
           engine::Log::Error("EvtCall SetActive: the argument '" + argument + "' is not true or false");
       }},
  };
  return actions;
}

}  // namespace

// The last registration of a name wins, even over the built-in "SetActive".
void EvtCall::RegisterAction(const std::string& name, Action action) { Actions()[name] = std::move(action); }

void EvtCall::Invoke() const {
  // A bound call needs no target, so it runs before any check of `action` or `target`.
  if (call) {
    call();
    return;
  }
  if (action.empty()) return;
  auto it = Actions().find(action);
  if (it == Actions().end()) {
    engine::Log::Error("EvtCall: no action named '" + action + "'");
    return;
  }
  engine::SceneObject* o = target.get();
  if (!o) {
    engine::Log::Error("EvtCall " + action + ": the target object is missing");
    return;
  }
  // A copy: the action may register actions itself.
  Action run = it->second;
  run(o, argument);
}

void RunEvtPack(const EvtPack& pack, EvtPackSound sound) {
  if (!pack.msg.empty()) Msg::Send(pack.msg);
  if (pack.audioClip) {
    if (AudioManager* audio = AudioManager::Instance()) {
      if (sound == EvtPackSound::Effect)
        audio->PlayEffect(pack.audioClip.shared(), false);
      else
        audio->PlayVoice(pack.audioClip.shared());
    }
  }
  if (!pack.boneAnimName.empty() && pack.boneAnim) {
    if (AnimationUtil* anim = AnimationUtil::Instance()) anim->Play(pack.boneAnim.get(), pack.boneAnimName, true);
  }
  // A copy: a call may change the component that holds the pack.
  std::vector<EvtCall> calls = pack.evtList;
  for (const EvtCall& c : calls) c.Invoke();
}

}  // namespace game

// `call` has no field here, so content can only use named actions.
ENGINE_RECORD(game::EvtCall) {
  type.Field("target", &game::EvtCall::target)
      .Field("action", &game::EvtCall::action)
      .Field("argument", &game::EvtCall::argument);
}

ENGINE_RECORD(game::EvtPack) {
  type.Field("msg", &game::EvtPack::msg)
      .Field("audioClip", &game::EvtPack::audioClip)
      .Field("boneAnim", &game::EvtPack::boneAnim)
      .Field("boneAnimName", &game::EvtPack::boneAnimName)
      .Field("evtList", &game::EvtPack::evtList);
}
