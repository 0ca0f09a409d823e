#pragma once
// LoadingPage: the full-screen transitions, a page of the top layer that the
// page manager loads on first use and keeps. Showing a transition covers the
// screen and then runs an action (typically opening or closing pages); hiding
// it uncovers the screen and hides the page. Four kinds, each with its art,
// animation and sound: the infusion bag (between cartoon videos), the theatre
// curtain (patient choice, interstitial ads, ending), the big tooth (into and
// out of the ending room) and tooth brushing (entering a hospital, between
// the patient video and the treatment room).
//
// `currentType` names the transition on screen; it turns None as soon as a
// hide begins, so a second Hide does nothing. Showing a new kind while one is
// on screen is the page manager's job: it deactivates the page first, which
// ends the old animation.
#include <functional>

#include "engine/audio/sound_clip.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/ui/ui_base.h"
#include "game/ui/ui_define.h"

namespace game {

class LoadingPage : public engine::Named<LoadingPage, UIBase> {
 public:
  // Size of the infusion mask when it appears and when it has shrunk away.
  static constexpr float kInfusionStartSize = 1000;
  static constexpr float kInfusionEndSize = 600;

  // The infusion-bag art: a mask whose rectangle is animated.
  engine::Ref<engine::SceneObject> infusionMask;
  // The object whose rectangle is animated (the mask itself when empty).
  engine::Ref<engine::SceneObject> infusionMaskRect;
  engine::AssetRef<engine::SoundClip> infusionClip;
  engine::AssetRef<engine::SoundClip> infusionBackClip;
  // The curtain, with the animations "close" and "open".
  engine::Ref<engine::SceneObject> CurtainObj;
  engine::Ref<engine::SkeletonImage> CurtainAnim;
  engine::AssetRef<engine::SoundClip> curtainClip;
  // The tooth, with the animations "down" and "up".
  engine::Ref<engine::SceneObject> toothObj;
  engine::Ref<engine::SkeletonImage> toothAnim;
  engine::AssetRef<engine::SoundClip> toothClip;
  // The tooth-brushing art, which animates itself.
  engine::Ref<engine::SceneObject> brushTeethObj;
  engine::AssetRef<engine::SoundClip> brushTeethClip;
  // Backdrop of the banner ad, shown only with the infusion bag.
  engine::Ref<engine::SceneObject> AdBg;
  // Full-screen touch blocker, shown during every transition.
  engine::Ref<engine::SceneObject> mask;
  LoadingType currentType = LoadingType::None;

  // Starts showing `kind`; `action` (may be empty) runs once the screen is covered.
  void ShowLoadingType(LoadingType kind, std::function<void()> action);
  // Starts showing `kind`; ends when the screen is covered (InfusionBag,
  // Curtain) or at once (Tooth, BrushTeeth).
  engine::Routine ShowLoadingType(LoadingType kind);
  // Starts hiding the kind on screen. `isAd`: the page manager closes the
  // transition after an ad; only the infusion bag hides differently then.
  void Hide(bool isAd);

 private:
  void BeginShow(LoadingType kind);
  engine::RoutineHandle StartShow(LoadingType kind, std::function<void()> action);
  // Shows the infusion mask (and its sound, backdrop and banner) at `size`.
  void ShowInfusionMask(float size);
  engine::UiRect* InfusionRect() const;
  float ScreenWidth() const;
  void Play(const engine::AssetRef<engine::SoundClip>& clip);
  void HidePage();

  engine::Routine InfusionShow(std::function<void()> action);
  engine::Routine InfusionShowCovered();
  engine::Routine InfusionHide();
  engine::Routine CurtainShow(std::function<void()> action);
  engine::Routine ToothShow(std::function<void()> action);
  engine::Routine BrushTeethShow(std::function<void()> action);
  // Waits, plays the animation `name` on `graphic` to its end, hides the page.
  engine::Routine AnimatedHide(engine::Ref<engine::SkeletonImage> graphic, const char* name);
  engine::Routine BrushTeethHide();
  engine::Routine PlayAfterSeconds(engine::AssetRef<engine::SoundClip> clip, float seconds);
  engine::Routine PlayNextFrame(engine::AssetRef<engine::SoundClip> clip);
};

}  // namespace game
