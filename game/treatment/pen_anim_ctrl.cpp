/*
 * Drives a looping tip animation and a sound from trigger contacts. Begin and stay contacts share
 * one handler, which starts the working state or falls back to rest depending on whether the tool
 * is held. Since stay contacts repeat, both states start only when they are not already playing.
 */
#include "game/treatment/pen_anim_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/skeleton/animation_state.h"
#include "game/base/animation_util.h"
#include "game/sound/audio_manager.h"

namespace game {

namespace {
constexpr const char* kWorking = "animation";
constexpr const char* kIdle = "idle";
constexpr const char* kGelEffect = "apply gel";
}  // namespace

void PenAnimCtrl::OnWake() {
  // A tool set in the editor is kept; the parents are searched only when none is set.
  if (!parentDrag) parentDrag = engine::Ref<Drag>(object()->FindInParents<Drag>());
}

bool PenAnimCtrl::Held() const { return parentDrag && parentDrag->refreshPos; }

void PenAnimCtrl::PlayOnce(const std::string& name) {
  engine::SkeletonImage* graphic = boneAnim.get();
  if (!graphic) return;
  // With no animation state yet, or nothing on track 0, the check is passed over and the animation
  // is started.
  if (const engine::AnimationState* state = graphic->state())
    if (const engine::TrackEntry* entry = state->GetCurrent(0); entry && entry->animationName() == name) return;
  if (AnimationUtil* anim = AnimationUtil::Instance()) anim->Play(graphic, name, true);
}

void PenAnimCtrl::Rest() {
  // Restarting "idle" on every contact frame would hold it on its first
  // frame, so it too starts only when it is not already playing.
  PlayOnce(kIdle);
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(kGelEffect);
}

// While the tool is held, touching some other collider changes nothing. Once it is not held,
// contact with any collider brings the tip to rest.
void PenAnimCtrl::Contact(engine::Collider& other) {
  bool held = Held();
  if (other.object()->name() == triggerName && held) {
    PlayOnce(kWorking);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectIfIdle(kGelEffect, true);
  } else if (!held) {
    Rest();
  }
}

void PenAnimCtrl::OnTriggerEnd(engine::Collider& other) {
  if (other.object()->name() == triggerName) Rest();
}

}  // namespace game

ENGINE_COMPONENT(game::PenAnimCtrl) {
  type.Field("triggerName", &game::PenAnimCtrl::triggerName)
      .Field("boneAnim", &game::PenAnimCtrl::boneAnim)
      .Field("parentDrag", &game::PenAnimCtrl::parentDrag);
}
