/*
 * Gives the hippo's teeth their drilling feedback and handles the fitting of caps. A drilled tooth
 * thins its smoke stage by stage, then opens for washing and reports on the bus. A cap target
 * decides what happens when a cap touches it: its own cap is taken and hidden, another is sent
 * home. The cap's isSuccess flag is shared between the two sides: the target sets it, and the cap
 * reads it on release to decide whether to spring back.
 */
#include "game/patients/hippo/hippo_tools.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/hippo/hippo_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"

namespace game {

using Names = HippoSoundNames;

// --- ToothCtrlHippo ----------------------------------------------------------------------

float ToothCtrlHippo::SmokeAlpha(int stage) { return std::clamp(1.f - kSmokeStep * float(stage), 0.f, 1.f); }

void ToothCtrlHippo::StageReached() {
  // With a step of 0.33 the smoke goes to 0.67 at index 1, 0.34 at 2 and 0.01 at 3; from 4 on the
  // clamp holds it at 0.
  if (engine::SkeletonImage* smoke = smokeAnim.get()) engine::FadeTo(smoke, SmokeAlpha(index), kSmokeFadeTime);
}

void ToothCtrlHippo::LastStageReached() { StartRoutine(DrillEnd()); }

engine::Routine ToothCtrlHippo::DrillEnd() {
  co_await WaitHelper::GetWait(kDrilledDelay);
  // The tooth opens before the message goes out, so a listener that ends the drilling step on it
  // finds the tooth ready for the jet.
  OpenForWashing();
  Msg::Send("SisterDentalDrillUseSucceed");
}

// --- HippoStepFourDragCtrl ----------------------------------------------------------------

void HippoStepFourDragCtrl::EndHold() {
  refreshPos = false;
  startRefreshPos = kHoldDelay;
}

void HippoStepFourDragCtrl::TouchEnd() {
  Drag::TouchEnd();
  // A placed cap is marked and hidden by its target while the finger may still be down, so the
  // later release must neither move it nor play the wrong sound. A cap refused by a target has no
  // mark and still gets both on release.
  if (isSuccess || !object()->activeInHierarchy()) return;
  GoStartPos();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommoneEffect(CommonSoundNames::SFX_wrong, false);
}

// --- HippoInstallingToothCtrl -------------------------------------------------------------

void HippoInstallingToothCtrl::OnStart() { guide_ = StartRoutine(GuideSound()); }

engine::Routine HippoInstallingToothCtrl::GuideSound() {
  float at = 0;
  for (float t : kGuideTimes) {
    // The times count from the start, so each wait is the difference from the last one: 0.8, then
    // 1.6, then 1.6 s.
    co_await WaitHelper::GetWait(t - at);
    at = t;
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayEffect(Names::SFX_tooth_cap_shining_guide, false, 1.f);
  }
}

void HippoInstallingToothCtrl::OnFrame(float dt) {
  if (timeDelay > 0) timeDelay = std::max(0.f, timeDelay - dt);
}

void HippoInstallingToothCtrl::OnTriggerBegin(engine::Collider& other) {
  // Touches during the delay are dropped, not kept for later.
  if (timeDelay > 0 || placed_) return;
  auto* cap = other.object()->Get<HippoStepFourDragCtrl>();
  if (!cap || cap->isSuccess) return;
  if (other.object() == triggerObj.get()) {
    Place(cap);
    return;
  }
  // Another cap: it leaves the finger first, or the held cap would follow
  // the finger straight back onto the target.
  cap->EndHold();
  cap->GoStartPos();
}

void HippoInstallingToothCtrl::Place(HippoStepFourDragCtrl* cap) {
  // Set first so that further touches are ignored while the success routine runs.
  placed_ = true;
  StopRoutine(guide_);
  AudioManager* audio = AudioManager::Instance();
  if (audio) {
    audio->StopEffect(Names::SFX_tooth_cap_shining_guide);
    audio->PlayEffect(Names::SFX_tooth_cap_applied, false, 1.f);
  }
  // Marked before it is hidden, so a TouchEnd from here on leaves the cap where it is.
  cap->isSuccess = true;
  cap->EndHold();
  cap->object()->SetActive(false);
  if (SelfFade* outline = guideObj.get()) outline->StopFade();
  if (engine::Image* capped = teeth.get()) {
    capped->object()->SetActive(true);
    engine::FadeTo(capped, 1.f, kTeethFadeTime);
  }
  for (const auto& light : {successLightObj1, successLightObj2})
    if (engine::Image* img = light.get()) {
      img->SetAlpha(1);
      img->object()->SetActive(true);
    }
  StartRoutine(Placed());
}

engine::Routine HippoInstallingToothCtrl::Placed() {
  co_await WaitHelper::GetWait(kLightsHold);
  for (const auto& light : {successLightObj1, successLightObj2})
    if (engine::Image* img = light.get()) engine::FadeTo(img, 0.f, kLightsFadeTime);
  // The waits add up to 1.5 s (1 s, then 0.5 s). The message does not wait for the lights' 2 s
  // fade, which would last until 3 s.
  co_await WaitHelper::GetWait(kSucceedDelay - kLightsHold);
  SetShown(successLightObj1, false);
  if (SelfFade* outline = guideObj.get()) outline->object()->SetActive(false);
  Msg::Send("SuccessInstallingTooth");
}

}  // namespace game

ENGINE_COMPONENT(game::ToothCtrlHippo) {
  using T = game::ToothCtrlHippo;
  type.Base<game::DrillWashTooth>().Field("smokeAnim", &T::smokeAnim);
}

ENGINE_COMPONENT(game::HippoStepFourDragCtrl) { type.Base<game::Drag>(); }

ENGINE_COMPONENT(game::HippoInstallingToothCtrl) {
  using T = game::HippoInstallingToothCtrl;
  type.Field("teeth", &T::teeth)
      .Field("guideObj", &T::guideObj)
      .Field("successLightObj1", &T::successLightObj1)
      .Field("successLightObj2", &T::successLightObj2)
      .Field("triggerObj", &T::triggerObj)
      .Field("timeDelay", &T::timeDelay);
}
