#include "game/patients/hippo/hippo_tools.h"

#include <algorithm>

#include "engine/device/vibration.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/hippo/hippo_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"

namespace game {

using Names = HippoSoundNames;

namespace {
bool IsDrill(const engine::Collider& c) { return c.object()->name() == "dental_drill"; }
bool IsJet(const engine::Collider& c) { return c.object()->name() == "washTrigger"; }
}  // namespace

// --- ToothCtrlHippo ----------------------------------------------------------------------

float ToothCtrlHippo::SmokeAlpha(int stage) { return std::clamp(1.f - kSmokeStep * float(stage), 0.f, 1.f); }

void ToothCtrlHippo::OnTriggerBegin(engine::Collider& other) {
  if (contact_.Begin(other)) {
    triggerTimeCount = 0;
    if (IsJet(other)) {
      Msg::Send("WashTriggerEnterSisterFinko", engine::Ref<engine::SceneObject>(object()));
    } else {
      if (engine::PolygonCollider* top = topTrigger.get(); IsDrill(other) && top && top->enabled())
        if (engine::SkeletonImage* chips = dirtyAnim.get()) chips->SetEnabled(true);
      Msg::Send("TriggerEnterSisterFinko");
    }
  }
  Count(other, contact_.Elapsed(other));
}

void ToothCtrlHippo::OnTriggerStay(engine::Collider& other) { Count(other, contact_.Stay(other)); }

void ToothCtrlHippo::OnTriggerEnd(engine::Collider& other) {
  // Leaving one of the tooth's colliders while still on the other is no exit.
  if (!contact_.End(other)) return;
  triggerTimeCount = 0;
  if (engine::SkeletonImage* chips = dirtyAnim.get()) chips->SetEnabled(false);
  Msg::Send("TriggerExitSisterFinko");
}

void ToothCtrlHippo::OnDisabled() {
  contact_.Clear();
  triggerTimeCount = 0;
}

void ToothCtrlHippo::Count(engine::Collider& tool, float elapsed) {
  triggerTimeCount = elapsed;
  if (elapsed < triggerTime - 1e-4f) return;
  if (IsDrill(tool)) Drill(tool);
  if (IsJet(tool)) Wash(tool);
}

void ToothCtrlHippo::Drill(engine::Collider& tool) {
  const int last = int(blackTeethList.size()) - 1;
  if (index >= last) return;
  engine::Vibration::Vibrate();
  contact_.Reset(tool);
  triggerTimeCount = 0;
  SetShown(blackTeethList[index], false);
  ++index;
  SetShown(blackTeethList[index], true);
  // A tooth may have fewer dirt pictures than stages.
  if (index - 1 < int(blackDirtyList.size())) SetShown(blackDirtyList[index - 1], true);
  if (engine::SkeletonImage* smoke = smokeAnim.get()) engine::FadeTo(smoke, SmokeAlpha(index), kSmokeFadeTime);
  if (index == last && !drillEnding_) {
    drillEnding_ = true;
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
    StartRoutine(DrillEnd());
  }
}

engine::Routine ToothCtrlHippo::DrillEnd() {
  co_await WaitHelper::GetWait(kDrilledDelay);
  if (engine::PolygonCollider* top = topTrigger.get()) top->SetEnabled(false);
  if (engine::BoxCollider* wash = washTrigger.get()) wash->SetEnabled(true);
  drilled_ = true;
  Msg::Send("SisterDentalDrillUseSucceed");
}

void ToothCtrlHippo::Wash(engine::Collider& tool) {
  if (!drilled_ || washed_) return;
  contact_.Reset(tool);
  triggerTimeCount = 0;
  if (washCount < int(blackDirtyList.size())) SetShown(blackDirtyList[washCount++], false);
  if (washCount < int(blackDirtyList.size())) return;
  washed_ = true;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  Msg::Send("OralIrrigatorFinishListen");
  if (engine::PolygonCollider* top = topTrigger.get()) top->SetEnabled(true);
}

// --- HippoStepFourDragCtrl ----------------------------------------------------------------

void HippoStepFourDragCtrl::EndHold() {
  refreshPos = false;
  startRefreshPos = kHoldDelay;
}

void HippoStepFourDragCtrl::TouchEnd() {
  Drag::TouchEnd();
  if (isSuccess || !object()->activeInHierarchy()) return;
  GoStartPos();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommoneEffect(CommonSoundNames::SFX_wrong, false);
}

// --- HippoInstallingToothCtrl -------------------------------------------------------------

void HippoInstallingToothCtrl::OnStart() { guide_ = StartRoutine(GuideSound()); }

engine::Routine HippoInstallingToothCtrl::GuideSound() {
  float at = 0;
  for (float t : kGuideTimes) {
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
  placed_ = true;
  StopRoutine(guide_);
  AudioManager* audio = AudioManager::Instance();
  if (audio) {
    audio->StopEffect(Names::SFX_tooth_cap_shining_guide);
    audio->PlayEffect(Names::SFX_tooth_cap_applied, false, 1.f);
  }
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
  co_await WaitHelper::GetWait(kSucceedDelay - kLightsHold);
  SetShown(successLightObj1, false);
  if (SelfFade* outline = guideObj.get()) outline->object()->SetActive(false);
  Msg::Send("SuccessInstallingTooth");
}

}  // namespace game

ENGINE_COMPONENT(game::ToothCtrlHippo) {
  using T = game::ToothCtrlHippo;
  type.Field("blackTeethList", &T::blackTeethList)
      .Field("blackDirtyList", &T::blackDirtyList)
      .Field("triggerTime", &T::triggerTime)
      .Field("topTrigger", &T::topTrigger)
      .Field("washTrigger", &T::washTrigger)
      .Field("smokeAnim", &T::smokeAnim)
      .Field("dirtyAnim", &T::dirtyAnim);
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
