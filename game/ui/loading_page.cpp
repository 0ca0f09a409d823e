/*
 * Covers the screen for a page change and uncovers it afterwards, with one pair of routines per
 * loading type. A show goes through BeginShow, which resets the page and stores the type, and then
 * starts that type's routine; Hide reads the stored type to choose the matching way out. Along the
 * way PictureWarmer is told when the screen is covered: true once the cover is closed, false
 * before it opens. The hiding paths end in HidePage, which deactivates the page.
 */
#include "game/ui/loading_page.h"

#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/picture_warmer.h"
#include "game/ads/ads_mgr.h"
#include "game/base/animation_util.h"
#include "game/base/current_patient.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"

ENGINE_COMPONENT(game::LoadingPage) {
  using game::LoadingPage;
  type.Base<game::UIBase>()
      .Field("infusionMask", &LoadingPage::infusionMask)
      .Field("infusionMaskRect", &LoadingPage::infusionMaskRect)
      .Field("infusionClip", &LoadingPage::infusionClip)
      .Field("infusionBackClip", &LoadingPage::infusionBackClip)
      .Field("CurtainObj", &LoadingPage::CurtainObj)
      .Field("CurtainAnim", &LoadingPage::CurtainAnim)
      .Field("curtainClip", &LoadingPage::curtainClip)
      .Field("toothObj", &LoadingPage::toothObj)
      .Field("toothAnim", &LoadingPage::toothAnim)
      .Field("toothClip", &LoadingPage::toothClip)
      .Field("brushTeethObj", &LoadingPage::brushTeethObj)
      .Field("brushTeethClip", &LoadingPage::brushTeethClip)
      .Field("AdBg", &LoadingPage::AdBg)
      .Field("mask", &LoadingPage::mask)
      .Field("currentType", &LoadingPage::currentType);
}

namespace game {
namespace {

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (engine::SceneObject* p = o.get()) p->SetActive(shown);
}

// The backdrop's colour with a zero-width space after it, as the band expects.
const std::string kInfusionAdBgColour = "89DBFC\u200B";

// Seconds the infusion bag's routine form waits once the mask covers the screen.
constexpr float kInfusionCoveredWait = 1.4f;
// Seconds the mask takes to grow and to shrink.
constexpr float kInfusionTweenSeconds = 1.f;
// Seconds a hide waits before it starts uncovering.
constexpr float kHideDelay = 0.5f;

}  // namespace

float LoadingPage::ScreenWidth() const {
  engine::Runtime* rt = engine::Runtime::Current();
  // Without a runtime the width is 0, and so are the mask sizes derived from it.
  return rt ? float(rt->screenWidth()) : 0.f;
}

engine::UiRect* LoadingPage::InfusionRect() const {
  // The separate rect object is preferred and the mask itself is the fallback; with neither,
  // callers skip sizing and tweening.
  if (engine::SceneObject* o = infusionMaskRect.get()) return &o->rect();
  if (engine::SceneObject* o = infusionMask.get()) return &o->rect();
  return nullptr;
}

void LoadingPage::Play(const engine::AssetRef<engine::SoundClip>& clip) {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(clip.shared(), false);
}

void LoadingPage::HidePage() {
  // Needed here as well, because the ad path of Hide comes straight to this method without a hide
  // routine.
  engine::PictureWarmer::SetCovered(false);
  object()->SetActive(false);
}

void LoadingPage::BeginShow(LoadingType kind) {
  // All four covers go off first, so that one left from an earlier transition does not show beside
  // the new one.
  SetShown(infusionMask, false);
  SetShown(CurtainObj, false);
  SetShown(toothObj, false);
  SetShown(brushTeethObj, false);
  SetShown(mask, true);
  // Has to come before StartShow, since an inactive page can't run routines.
  object()->SetActive(true);
  currentType = kind;
  engine::PictureWarmer::SetCovered(false);  // until the cover is closed
}

engine::RoutineHandle LoadingPage::StartShow(LoadingType kind, std::function<void()> action) {
  switch (kind) {
    case LoadingType::InfusionBag:
      return StartRoutine(InfusionShow(std::move(action)));
    case LoadingType::Curtain:
      return StartRoutine(CurtainShow(std::move(action)));
    case LoadingType::Tooth:
      return StartRoutine(ToothShow(std::move(action)));
    case LoadingType::BrushTeeth:
      return StartRoutine(BrushTeethShow(std::move(action)));
    case LoadingType::None:
      // Nothing starts for None: the action is dropped and the handle is empty.
      break;
  }
  return {};
}

void LoadingPage::ShowLoadingType(LoadingType kind, std::function<void()> action) {
  BeginShow(kind);
  StartShow(kind, std::move(action));
}

engine::Routine LoadingPage::ShowLoadingType(LoadingType kind) {
  BeginShow(kind);
  // The halves run on the page, so that deactivating it (a newer transition)
  // ends them; this routine only waits for the covering ones.
  switch (kind) {
    case LoadingType::InfusionBag:
      // Does not use StartShow, whose infusion routine grows the mask; this one has it at full
      // size from the start.
      co_await engine::WaitRoutine(StartRoutine(InfusionShowCovered()));
      break;
    case LoadingType::Curtain:
      co_await engine::WaitRoutine(StartShow(kind, nullptr));
      break;
    case LoadingType::Tooth:
    case LoadingType::BrushTeeth:
      // Not awaited: the caller goes on while the cover may still be closing.
      StartShow(kind, nullptr);
      break;
    case LoadingType::None:
      break;
  }
}

void LoadingPage::ShowInfusionMask(float size) {
  SetShown(AdBg, true);
  Msg::Send("AdBgSetColor", kInfusionAdBgColour);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->SetAdsStyle(AdsStyle::Banner);
  Play(infusionClip);
  SetShown(infusionMask, true);
  // The mask is square, with the same size for width and height.
  if (engine::UiRect* r = InfusionRect()) r->SetSizeDelta({size, size});
}

engine::Routine LoadingPage::InfusionShow(std::function<void()> action) {
  ShowInfusionMask(kInfusionStartSize);
  // Leaves the mask at its start size for one frame before it grows.
  co_await engine::NextFrame{};
  // Three screen widths, rounded down: a width of 1080 gives a mask of 3240 by 3240.
  const float w = std::floor(3 * ScreenWidth());
  if (engine::UiRect* r = InfusionRect())
    co_await engine::WaitTween(engine::SizeTo(&r->object(), {w, w}, kInfusionTweenSeconds));
  // The screen is covered: pages loaded now are drawn once their pictures are made.
  engine::PictureWarmer::SetCovered(true);
  // Runs only after the cover is reported closed, so pages opened by the action count as loaded
  // under it.
  if (action) action();
}

engine::Routine LoadingPage::InfusionShowCovered() {
  const float w = std::floor(3 * ScreenWidth());
  ShowInfusionMask(w);
  // No tween comes first, so the cover counts as closed at once and the wait below passes behind
  // it.
  engine::PictureWarmer::SetCovered(true);
  co_await WaitHelper::GetWait(kInfusionCoveredWait);
}

engine::Routine LoadingPage::InfusionHide() {
  co_await WaitHelper::GetWait(kHideDelay);
  engine::PictureWarmer::SetCovered(false);  // uncovering from now on
  Play(infusionBackClip);
  const float v = std::floor(1.5f * ScreenWidth());
  if (engine::UiRect* r = InfusionRect()) {
    // Jumps to half the show's full size before shrinking: at a width of 1080, from 3240 to 1620.
    // An odd width such as 1125 gives 1687.5, rounded down to 1687.
    r->SetSizeDelta({v, v});
    co_await engine::WaitTween(
        engine::SizeTo(&r->object(), {kInfusionEndSize, kInfusionEndSize}, kInfusionTweenSeconds));
  }
  HidePage();
}

engine::Routine LoadingPage::CurtainShow(std::function<void()> action) {
  SetShown(AdBg, false);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  // A routine of its own, so the half second runs alongside the closing animation and does not
  // delay it.
  StartRoutine(PlayAfterSeconds(curtainClip, 0.5f));
  SetShown(CurtainObj, true);
  co_await AnimationUtil::Instance()->PlayAndWait(CurtainAnim.get(), "close");
  co_await engine::NextFrame{};
  // The screen is covered: pages loaded now are drawn once their pictures are made.
  engine::PictureWarmer::SetCovered(true);
  if (action) action();
}

engine::Routine LoadingPage::ToothShow(std::function<void()> action) {
  SetShown(AdBg, false);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  StartRoutine(PlayAfterSeconds(toothClip, 0.1f));
  SetShown(toothObj, true);
  // The action waits for the whole "down" animation and one more frame; the sound routine is not
  // waited for.
  co_await AnimationUtil::Instance()->PlayAndWait(toothAnim.get(), "down");
  co_await engine::NextFrame{};
  // The screen is covered: pages loaded now are drawn once their pictures are made.
  engine::PictureWarmer::SetCovered(true);
  if (action) action();
}

engine::Routine LoadingPage::BrushTeethShow(std::function<void()> action) {
  SetShown(AdBg, false);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
  StartRoutine(PlayNextFrame(brushTeethClip));
  SetShown(brushTeethObj, true);
  // This cover has no closing animation, so a single frame is enough before it counts as closed.
  co_await engine::NextFrame{};
  // The screen is covered: pages loaded now are drawn once their pictures are made.
  engine::PictureWarmer::SetCovered(true);
  if (action) action();
}

// Shared by the curtain and the tooth. The reference is taken by value to last across the waits;
// the name is a bare pointer and must stay valid as long, which the string literals passed by Hide
// do.
engine::Routine LoadingPage::AnimatedHide(engine::Ref<engine::SkeletonImage> graphic, const char* name) {
  co_await WaitHelper::GetWait(kHideDelay);
  engine::PictureWarmer::SetCovered(false);  // uncovering from now on
  co_await AnimationUtil::Instance()->PlayAndWait(graphic.get(), name);
  // Stays last: deactivating the page ends the routines running on it, this one included.
  HidePage();
}

engine::Routine LoadingPage::BrushTeethHide() {
  co_await WaitHelper::GetWait(kHideDelay);
  engine::PictureWarmer::SetCovered(false);  // uncovering from now on
  HidePage();
}

// Takes its own copy of the clip reference, because the routine goes on after its caller has moved
// on.
engine::Routine LoadingPage::PlayAfterSeconds(engine::AssetRef<engine::SoundClip> clip, float seconds) {
  co_await WaitHelper::GetWait(seconds);
  Play(clip);
}

engine::Routine LoadingPage::PlayNextFrame(engine::AssetRef<engine::SoundClip> clip) {
  co_await engine::NextFrame{};
  Play(clip);
}

void LoadingPage::Hide(bool isAd) {
  const LoadingType kind = currentType;
  // Cleared before anything starts, so a second Hide during the uncovering finds None and does not
  // start another routine.
  currentType = LoadingType::None;
  // A page already hidden has nothing left to uncover (and can't run routines).
  if (!object()->activeInHierarchy()) return;
  switch (kind) {
    case LoadingType::InfusionBag:
      // Only the infusion bag looks at isAd: after an ad it vanishes at once, without the delay,
      // sound or shrinking. The other types uncover the same way in both cases.
      if (isAd) {
        // For this patient the banner goes together with the cover; for others this path leaves it
        // as it is.
        if (CurrentPatient::Name() == "blackHairKid")
          if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
        HidePage();
      } else {
        StartRoutine(InfusionHide());
      }
      break;
    case LoadingType::Curtain:
      StartRoutine(AnimatedHide(CurtainAnim, "open"));
      break;
    case LoadingType::Tooth:
      StartRoutine(AnimatedHide(toothAnim, "up"));
      break;
    case LoadingType::BrushTeeth:
      StartRoutine(BrushTeethHide());
      break;
    case LoadingType::None:
      break;
  }
}

}  // namespace game
