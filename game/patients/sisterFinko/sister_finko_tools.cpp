#include "game/patients/sisterFinko/sister_finko_tools.h"

#include "engine/device/vibration.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/patients/sisterFinko/sister_finko_sound_names.h"
#include "game/base/animation_util.h"
#include "game/treatment/show_util.h"
#include "game/treatment/tool_facing.h"
#include "game/base/wait_helper.h"

namespace game {

using Names = SisterFinkoSoundNames;

namespace {
bool ParentNamed(const engine::Collider& c, const char* name) {
  const engine::SceneObject* parent = c.object()->parent();
  return parent && parent->name() == name;
}
}  // namespace

// --- ToothCtrlSisterFinko ------------------------------------------------------------

ToothCtrlSisterFinko::Tool ToothCtrlSisterFinko::ToolOf(const engine::Collider& collider) {
  const std::string& name = collider.object()->name();
  if (name == "dental_drill") return Tool::Drill;
  if (name == "washTrigger") return Tool::Jet;
  if (ParentNamed(collider, "resin_filler")) return Tool::Filler;
  if (ParentNamed(collider, "photocuring_machine")) return Tool::Light;
  return Tool::Other;
}

void ToothCtrlSisterFinko::OnTriggerBegin(engine::Collider& other) {
  const bool enter = contact_.Begin(other);
  const Tool kind = ToolOf(other);
  if (enter) Entered(kind);
  Count(other, contact_.Elapsed(other));
}

void ToothCtrlSisterFinko::OnTriggerStay(engine::Collider& other) { Count(other, contact_.Stay(other)); }

void ToothCtrlSisterFinko::OnTriggerEnd(engine::Collider& other) {
  // Leaving one of the tooth's colliders while still on the other is no exit.
  if (contact_.End(other)) Left(ToolOf(other));
}

void ToothCtrlSisterFinko::Entered(Tool kind) {
  triggerTimeCount = 0;
  if (kind == Tool::Jet) {
    triggerTime = kWashTriggerTime;
    Msg::Send("WashTriggerEnterSisterFinko", engine::Ref<engine::SceneObject>(object()));
    return;
  }
  AudioManager* audio = AudioManager::Instance();
  if (kind == Tool::Drill) {
    if (engine::PolygonCollider* top = topTrigger.get(); top && top->enabled())
      if (engine::SkeletonImage* chips = dirtyAnim.get()) chips->SetEnabled(true);
  } else if (kind == Tool::Light) {
    if (audio) audio->PlayEffectIfIdle(Names::SFX_bibibi_light, true);
  } else if (kind == Tool::Filler) {
    if (audio) audio->PlayEffectIfIdle(Names::SFX_filling_hole, true);
  }
  Msg::Send("TriggerEnterSisterFinko");
}

void ToothCtrlSisterFinko::Left(Tool kind) {
  triggerTimeCount = 0;
  if (engine::SkeletonImage* chips = dirtyAnim.get()) chips->SetEnabled(false);
  Msg::Send("TriggerExitSisterFinko");
  if (AudioManager* audio = AudioManager::Instance()) {
    if (kind == Tool::Light) audio->StopEffect(Names::SFX_bibibi_light);
    if (kind == Tool::Filler) audio->StopEffect(Names::SFX_filling_hole);
  }
}

void ToothCtrlSisterFinko::Count(engine::Collider& tool, float elapsed) {
  triggerTimeCount = elapsed;
  if (elapsed < triggerTime - 1e-4f) return;
  switch (ToolOf(tool)) {
    case Tool::Drill:
      Drill(tool);
      break;
    case Tool::Jet:
      Wash(tool);
      break;
    case Tool::Filler:
      Fill(tool);
      break;
    case Tool::Light:
      Harden(tool);
      break;
    case Tool::Other:
      break;
  }
}

void ToothCtrlSisterFinko::Drill(engine::Collider& tool) {
  const int last = int(blackTeethList.size()) - 1;
  if (index >= last) return;
  engine::Vibration::Vibrate();
  contact_.Reset(tool);
  triggerTimeCount = 0;
  SetShown(blackTeethList[index], false);
  ++index;
  SetShown(blackTeethList[index], true);
  if (index - 1 < int(blackDirtyList.size())) SetShown(blackDirtyList[index - 1], true);
  if (index == last && !germRoutine) {
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
    germRoutine = StartRoutine(GermOut());
  }
}

engine::Routine ToothCtrlSisterFinko::GermOut() {
  SetShown(germObj, false);
  if (engine::SceneObject* germ = germImg.get()) {
    germ->SetActive(true);
    if (engine::SceneObject* to = germImgPosTransform.get()) engine::MoveTo(germ, to->rect().position(), kGermMoveTime);
  }
  co_await WaitHelper::GetWait(kGermMoveTime);
  if (engine::SkeletonImage* burst = germDestoryEffect.get()) burst->SetEnabled(true);
  SetShown(germImg, false);
  if (engine::PolygonCollider* top = topTrigger.get()) top->SetEnabled(false);
  if (engine::BoxCollider* wash = washTrigger.get()) wash->SetEnabled(true);
  drilled_ = true;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_killed, false);
  if (engine::SkeletonImage* burst = germDestoryEffect.get())
    co_await AnimationUtil::Instance()->PlayAndWait(burst, "texiao");
  Msg::Send("SisterDentalDrillUseSucceed");
}

void ToothCtrlSisterFinko::Wash(engine::Collider& tool) {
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

void ToothCtrlSisterFinko::Fill(engine::Collider& tool) {
  if (filling_) return;  // the third layer is shown: once per tooth
  filling_ = true;
  contact_.Reset(tool);
  triggerTimeCount = 0;
  StartRoutine(FillLayers());
}

engine::Routine ToothCtrlSisterFinko::FillLayers() {
  if (engine::Image* decayed = blackToothImg.get()) {
    decayed->object()->SetActive(false);
    engine::FadeTo(decayed, 0.f, 2.f);
  }
  for (const auto& layer : {resin_FillingImg1, resin_FillingImg2, resin_FillingImg3})
    if (engine::Image* img = layer.get()) {
      img->SetAlpha(0);
      img->object()->SetActive(true);
    }
  FadeIn(resin_FillingImg1.get(), kLayerFadeTime);
  SetShown(clearTooth1, true);
  co_await WaitHelper::GetWait(kLayerFadeTime);
  FadeIn(resin_FillingImg2.get(), kLayerFadeTime);
  co_await WaitHelper::GetWait(kLayerFadeTime);
  FadeIn(resin_FillingImg3.get(), kLayerFadeTime);
  if (engine::Image* healthy = clearTooth2.get()) {
    healthy->object()->SetActive(true);
    healthy->SetAlpha(1);
  }
  co_await WaitHelper::GetWait(kLayerFadeTime);
  SetShown(resin_FillingImg1, false);
  SetShown(resin_FillingImg2, false);
  SetShown(clearTooth1, false);
  co_await WaitHelper::GetWait(kFillSucceedTime - 3 * kLayerFadeTime);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  filled_ = true;
  Msg::Send("SisterResinFillerSucceed");
}

void ToothCtrlSisterFinko::Harden(engine::Collider& tool) {
  if (!filled_ || photocuringmachineLock) return;
  contact_.Reset(tool);
  triggerTimeCount = 0;
  photocuringmachineLock = true;
  StartRoutine(HardenLayer());
}

engine::Routine ToothCtrlSisterFinko::HardenLayer() {
  if (engine::Image* layer = resin_FillingImg3.get()) engine::FadeTo(layer, 0.f, kLightFadeTime);
  co_await WaitHelper::GetWait(kLightSucceedTime);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  SetShown(resin_FillingImg3, false);
  hardened_ = true;
  Msg::Send("SisterPhotocuringMachineSucceed");
}

void ToothCtrlSisterFinko::OnDisabled() {
  // A hidden tooth hears no more contacts; what it counted is forgotten.
  contact_.Clear();
  triggerTimeCount = 0;
}

// --- ResinFillerMachineSisterFinko ---------------------------------------------------

void ResinFillerMachineSisterFinko::OnFrame(float dt) {
  Drag::OnFrame(dt);
  FaceBySide(object(), machine.get(), 0.f, kLeftPicturePos, {0, 0, 0}, kRightPicturePos, {0, 180, 0});
}

// --- PhotocuringMachineSisterFinko -----------------------------------------------------

void PhotocuringMachineSisterFinko::OnWake() {
  Drag::OnWake();
  Msg::Add("TriggerEnterSisterFinko", this, &PhotocuringMachineSisterFinko::TriggerEnterSisterFinko);
  Msg::Add("TriggerExitSisterFinko", this, &PhotocuringMachineSisterFinko::TriggerExitSisterFinko);
  Msg::Add("SisterFinkoStepFourInitOver", this, &PhotocuringMachineSisterFinko::SisterFinkoStepFourInitOver);
}

float PhotocuringMachineSisterFinko::LightTarget() const {
  if (!refreshPos) return smallNum;
  if (isTrigger) return bigNum;
  const engine::Image* light = blueLight.get();
  return light ? light->object()->rect().localScale().x : smallNum;
}

void PhotocuringMachineSisterFinko::OnFrame(float dt) {
  Drag::OnFrame(dt);
  FaceBySide(object(), machine.get(), 0.f, kLeftPicturePos, {0, 0, 0}, kRightPicturePos, {0, 180, 0});
  engine::Image* light = blueLight.get();
  if (!initbool || !light) return;
  // Driven here every frame towards its target, at the pace that covers the
  // whole way from small to big in animationTime: a tween restarted every
  // frame would never get anywhere.
  engine::UiRect& rect = light->object()->rect();
  const float now = rect.localScale().x;
  const float target = LightTarget();
  const float pace = animationTime > 0 ? std::abs(bigNum - smallNum) / animationTime * dt : std::abs(target - now);
  const float next = now < target ? std::min(now + pace, target) : std::max(now - pace, target);
  if (next != now) rect.SetLocalScale({next, next, 1});
}

}  // namespace game

ENGINE_COMPONENT(game::ToothCtrlSisterFinko) {
  using T = game::ToothCtrlSisterFinko;
  type.Field("blackTeethList", &T::blackTeethList)
      .Field("blackDirtyList", &T::blackDirtyList)
      .Field("triggerTime", &T::triggerTime)
      .Field("resin_FillingImg1", &T::resin_FillingImg1)
      .Field("resin_FillingImg2", &T::resin_FillingImg2)
      .Field("resin_FillingImg3", &T::resin_FillingImg3)
      .Field("topTrigger", &T::topTrigger)
      .Field("washTrigger", &T::washTrigger)
      .Field("germObj", &T::germObj)
      .Field("germImg", &T::germImg)
      .Field("germImgPosTransform", &T::germImgPosTransform)
      .Field("germDestoryEffect", &T::germDestoryEffect)
      .Field("dirtyAnim", &T::dirtyAnim)
      .Field("clearTooth1", &T::clearTooth1)
      .Field("clearTooth2", &T::clearTooth2)
      .Field("blackToothImg", &T::blackToothImg);
}

ENGINE_COMPONENT(game::ResinFillerMachineSisterFinko) {
  type.Base<game::Drag>().Field("machine", &game::ResinFillerMachineSisterFinko::machine);
}

ENGINE_COMPONENT(game::PhotocuringMachineSisterFinko) {
  using T = game::PhotocuringMachineSisterFinko;
  type.Base<game::Drag>()
      .Field("blueLight", &T::blueLight)
      .Field("animationTime", &T::animationTime)
      .Field("bigNum", &T::bigNum)
      .Field("smallNum", &T::smallNum)
      .Field("machine", &T::machine);
}
