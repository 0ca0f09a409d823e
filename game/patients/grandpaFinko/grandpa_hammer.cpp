#include "game/patients/grandpaFinko/grandpa_hammer.h"

#include <string>

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/app/msg.h"
#include "game/patients/grandpaFinko/grandpa_shared.h"
#include "game/sound/sound_names.h"
#include "game/treatment/wait_helper.h"

namespace game {

void GrandpaHammerCtrl::OnStart() {
  Msg::Add("Hammer_Lower_Click", this, &GrandpaHammerCtrl::Hammer_Lower_Click);
  if (engine::Animator* a = hammerAnim.get()) {
    engine::Ref<GrandpaHammerCtrl> self(this);
    a->OnEvent(kSoundEvent, [self](const engine::AnimationEvent&) {
      if (GrandpaHammerCtrl* h = self.get()) h->PlaySound();
    });
  }
  ShowTapHint();
}

void GrandpaHammerCtrl::ShowTapHint() {
  HandTip* tip = handTip.get();
  if (!tip || !guidePos) return;
  tip->ShowHandTipClick(grandpa::LocalBeside(*tip->object(), *guidePos), 0.f, 1.f, true);
}

void GrandpaHammerCtrl::Hammer_Lower_Click() {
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
  if (engine::Animator* a = hammerAnim.get()) a->SetTrigger("click" + std::to_string(clickCount));
  StartRoutine(Unlock());
}

engine::Routine GrandpaHammerCtrl::Unlock() {
  co_await WaitHelper::GetWait(kTapLock);
  isClick = false;
  if (clickCount >= kTaps)
    Msg::Send("GrandpaHammerComplete");
  else
    ShowTapHint();
}

void GrandpaHammerCtrl::PlaySound() {
  if (AudioManager* audio = grandpa::Audio()) audio->PlayEffect(GrandpaFinkoSoundNames::SFX_hammer, false, 1.f);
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
