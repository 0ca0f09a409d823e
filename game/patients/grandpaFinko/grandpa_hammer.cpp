/*
 * Turns button messages into four numbered hammer swings, with a lock between them. A tap hides
 * the hint, triggers the swing and starts a routine that later reopens the lock and either shows
 * the hint again or reports the implant done.
 */
#include "game/patients/grandpaFinko/grandpa_hammer.h"

#include <string>

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/grandpaFinko/grandpa_finko_sound_names.h"
#include "game/sound/audio_manager.h"

namespace game {

void GrandpaHammerCtrl::OnStart() {
  Msg::Add("Hammer_Lower_Click", this, &GrandpaHammerCtrl::Hammer_Lower_Click);
  if (engine::Animator* a = hammerAnim.get()) {
    engine::Ref<GrandpaHammerCtrl> self(this);
    // The animator keeps this callback, so it goes through a Ref and does nothing once the hammer
    // is gone.
    a->OnEvent(kSoundEvent, [self](const engine::AnimationEvent&) {
      if (GrandpaHammerCtrl* h = self.get()) h->PlaySound();
    });
  }
  ShowTapHint();
}

void GrandpaHammerCtrl::ShowTapHint() {
  HandTip* tip = handTip.get();
  if (!tip || !guidePos) return;
  // The hint takes positions local to the hand's parent.
  const engine::SceneObject* parent = tip->object()->parent();
  const glm::vec3 world = guidePos->rect().position();
  // Without a parent, local and world space are the same, so the world position is passed on
  // unchanged.
  tip->ShowHandTipClick(parent ? parent->rect().InverseTransformPoint(world) : world, 0.f, 1.f, true);
}

void GrandpaHammerCtrl::Hammer_Lower_Click() {
  // Both hammers listen to the same message; the finished upper one stays at count 4 and so
  // ignores the taps meant for the lower one.
  if (isClick || clickCount >= kTaps) return;
  if (HandTip* tip = handTip.get()) tip->Hide();
  if (object()->name() == kLowerHammerName)
    if (engine::Image* img = lowerImg.get()) engine::FadeTo(img, 0.f, kLowerImgFade);
  ++clickCount;
  isClick = true;
  if (engine::SkeletonImage* stars = starAnim.get()) {
    stars->SetEnabled(true);
    stars->Initialize(true);
  }
  // The count is already raised here, so the first tap fires "click1" and the fourth "click4".
  if (engine::Animator* a = hammerAnim.get()) a->SetTrigger("click" + std::to_string(clickCount));
  StartRoutine(Unlock());
}

engine::Routine GrandpaHammerCtrl::Unlock() {
  co_await WaitHelper::GetWait(kTapLock);
  // Reopening the lock after the fourth tap lets no fifth one in, since the count check still
  // refuses it.
  isClick = false;
  if (clickCount >= kTaps)
    Msg::Send("GrandpaHammerComplete");
  else
    ShowTapHint();
}

void GrandpaHammerCtrl::PlaySound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(GrandpaFinkoSoundNames::SFX_hammer, false, 1.f);
}

}  // namespace game

ENGINE_COMPONENT(game::GrandpaHammerCtrl) {
  using T = game::GrandpaHammerCtrl;
  type.Field("clickCount", &T::clickCount)
      .Field("hammerAnim", &T::hammerAnim)
      .Field("lowerImg", &T::lowerImg)
      .Field("starAnim", &T::starAnim)
      .Field("handTip", &T::handTip)
      .Field("guidePos", &T::guidePos);
}
