#pragma once
// GrandpaHammerCtrl: one implant's hammer set-up (step 3). Every
// "Hammer_Lower_Click" (the set-up's button) while the set-up is shown taps
// the implant once: the hammer swings (animator trigger "click1" ... "click4"),
// the stars burst, and the swing's "PlaySound" event plays "hammer". A tap
// locks the hammer for a second; taps meanwhile, and any after the fourth,
// do nothing. A second after the fourth tap: "GrandpaHammerComplete".
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/animator.h"
#include "engine/skeleton/skeleton_image.h"
#include "engine/ui/image.h"
#include "game/treatment/hand_tip.h"

namespace game {

class GrandpaHammerCtrl : public engine::Named<GrandpaHammerCtrl> {
 public:
  static constexpr int kTaps = 4;
  static constexpr float kTapLock = 1.f;
  static constexpr float kLowerImgFade = 0.2f;
  static constexpr const char* kLowerHammerName = "hammer_lower";
  static constexpr const char* kSoundEvent = "PlaySound";

  int clickCount = 0;
  engine::Ref<engine::Animator> hammerAnim;
  bool isClick = false;
  engine::Ref<engine::Image> lowerImg;
  engine::Ref<engine::SkeletonImage> starAnim;
  engine::Ref<HandTip> handTip;
  engine::Ref<engine::SceneObject> guidePos;

  void OnStart() override;
  void Hammer_Lower_Click();
  // The swing's sound call: the patient effect "hammer".
  void PlaySound();

 private:
  engine::Routine Unlock();
  void ShowTapHint();
};

}  // namespace game
