/*
 * Turns a tool's contact with a tooth into treatment and reports each finished stage over the
 * message bus. ToolOf sorts colliders into tools, the enter and leave hooks run the sounds, and
 * ToolAction starts filling or hardening, each a routine of timed fades that ends with its success
 * message. Three flags keep the order: filling_ lets the filling start once, filled_ opens the way
 * to hardening, and photocuringmachineLock lets that start once. The two tool classes add a
 * picture that faces the tooth to plain dragging, and the curing light also scales its glow frame
 * by frame.
 */
#include "game/patients/sisterFinko/sister_finko_tools.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/animation_util.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/sisterFinko/sister_finko_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/show_util.h"
#include "game/treatment/tool_facing.h"

namespace game {

using Names = SisterFinkoSoundNames;

namespace {
// Looks at the direct parent only: a collider on "resin_filler/Tip" matches "resin_filler", while
// one on the tool object itself or two levels down does not. An object without a parent gives
// false.
bool ParentNamed(const engine::Collider& c, const char* name) {
  const engine::SceneObject* parent = c.object()->parent();
  return parent && parent->name() == name;
}
}  // namespace

// --- ToothCtrlSisterFinko ------------------------------------------------------------

ToothCtrlSisterFinko::Tool ToothCtrlSisterFinko::ToolOf(const engine::Collider& collider) {
  if (IsDrill(collider)) return Tool::Drill;
  if (IsJet(collider)) return Tool::Jet;
  if (ParentNamed(collider, "resin_filler")) return Tool::Filler;
  if (ParentNamed(collider, "photocuring_machine")) return Tool::Light;
  return Tool::Other;
}

void ToothCtrlSisterFinko::ToolEntered(engine::Collider& tool) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  const Tool kind = ToolOf(tool);
  // The sound follows contact, not treatment, so it starts before ToolAction has done anything.
  // Starting it only when idle keeps a second contact from layering the same sound.
  if (kind == Tool::Light) audio->PlayEffectIfIdle(Names::SFX_bibibi_light, true);
  if (kind == Tool::Filler) audio->PlayEffectIfIdle(Names::SFX_filling_hole, true);
}

void ToothCtrlSisterFinko::ToolLeft(engine::Collider& tool) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  const Tool kind = ToolOf(tool);
  if (kind == Tool::Light) audio->StopEffect(Names::SFX_bibibi_light);
  if (kind == Tool::Filler) audio->StopEffect(Names::SFX_filling_hole);
}

void ToothCtrlSisterFinko::ToolAction(engine::Collider& tool) {
  // Drill and jet contacts fall through without effect here; this override adds only the two tools
  // of steps 3 and 4.
  const Tool kind = ToolOf(tool);
  if (kind == Tool::Filler) Fill(tool);
  if (kind == Tool::Light) Harden(tool);
}

engine::Routine ToothCtrlSisterFinko::GermOut() {
  SetShown(germObj, false);
  if (engine::SceneObject* germ = germImg.get()) {
    germ->SetActive(true);
    if (engine::SceneObject* to = germImgPosTransform.get()) engine::MoveTo(germ, to->rect().position(), kGermMoveTime);
  }
  // Waits as long as the move above takes, so the burst starts when the picture arrives. Without a
  // target the picture stays put, but the wait is the same.
  co_await WaitHelper::GetWait(kGermMoveTime);
  if (engine::SkeletonImage* burst = germDestoryEffect.get()) burst->SetEnabled(true);
  SetShown(germImg, false);
  // Washing is opened before the success message goes out, so a tooth can already be washed when
  // the controller counts it and ends the drilling.
  OpenForWashing();
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_germ_killed, false);
  // Without a burst effect there is nothing to wait for and the message follows at once, so a
  // missing effect cannot hold up the step.
  if (engine::SkeletonImage* burst = germDestoryEffect.get())
    co_await AnimationUtil::Instance()->PlayAndWait(burst, "texiao");
  Msg::Send("SisterDentalDrillUseSucceed");
}

void ToothCtrlSisterFinko::Fill(engine::Collider& tool) {
  if (filling_) return;  // the third layer is shown: once per tooth
  filling_ = true;
  Restart(tool);
  StartRoutine(FillLayers());
}

engine::Routine ToothCtrlSisterFinko::FillLayers() {
  if (engine::Image* decayed = blackToothImg.get()) {
    decayed->object()->SetActive(false);
    engine::FadeTo(decayed, 0.f, 2.f);
  }
  // All layers are made transparent before they are activated, so none flashes up at full strength
  // ahead of its own fade.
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
  // The healthy tooth is put in place while the third layer comes in and stays on afterwards.
  // Hardening later fades that layer away, and this picture is what remains.
  if (engine::Image* healthy = clearTooth2.get()) {
    healthy->object()->SetActive(true);
    healthy->SetAlpha(1);
  }
  co_await WaitHelper::GetWait(kLayerFadeTime);
  SetShown(resin_FillingImg1, false);
  SetShown(resin_FillingImg2, false);
  SetShown(clearTooth1, false);
  // The three fades have used 0.9 s, so this waits the other 0.9 s of the 1.8 s total. A layer
  // time above 0.6 s would make the remainder negative.
  co_await WaitHelper::GetWait(kFillSucceedTime - 3 * kLayerFadeTime);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  filled_ = true;
  Msg::Send("SisterResinFillerSucceed");
}

void ToothCtrlSisterFinko::Harden(engine::Collider& tool) {
  // filled_ turns true only at the end of FillLayers, so light held on a tooth during those 1.8 s
  // does nothing. The lock is never released, which limits hardening to once per tooth.
  if (!filled_ || photocuringmachineLock) return;
  Restart(tool);
  photocuringmachineLock = true;
  StartRoutine(HardenLayer());
}

engine::Routine ToothCtrlSisterFinko::HardenLayer() {
  if (engine::Image* layer = resin_FillingImg3.get()) engine::FadeTo(layer, 0.f, kLightFadeTime);
  // The wait is 0.2 s shorter than the fade, so the layer is switched off below just before its
  // fade would have ended.
  co_await WaitHelper::GetWait(kLightSucceedTime);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  SetShown(resin_FillingImg3, false);
  hardened_ = true;
  Msg::Send("SisterPhotocuringMachineSucceed");
}

// --- ResinFillerMachineSisterFinko ---------------------------------------------------

void ResinFillerMachineSisterFinko::OnFrame(float dt) {
  Drag::OnFrame(dt);
  // Runs after the drag has been updated, so the side is judged from this frame's position. Each
  // side has its own picture offset, and the right one is turned by 180 about y.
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
  // The order of the tests matters: refreshPos is checked first, so a light let go while still on
  // a tooth shrinks although isTrigger is set. Off a tooth the current scale is its own target: a
  // glow at 1.3 stays at 1.3.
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
  // With the default values this is 0.6 / 0.3 = 2 per second, or 0.04 in a frame of 0.02 s. A zero
  // or negative animationTime avoids the division and covers the whole distance in one frame.
  const float pace = animationTime > 0 ? std::abs(bigNum - smallNum) / animationTime * dt : std::abs(target - now);
  // Clamping to the target prevents overshoot: from 1.58 with a pace of 0.04 the glow lands on
  // 1.6, not 1.62. When target equals now, the second branch gives now back and nothing is
  // written.
  const float next = now < target ? std::min(now + pace, target) : std::max(now - pace, target);
  if (next != now) rect.SetLocalScale({next, next, 1});
}

}  // namespace game

ENGINE_COMPONENT(game::ToothCtrlSisterFinko) {
  using T = game::ToothCtrlSisterFinko;
  // Only the pictures and objects are open to content; the times of the routines are constants in
  // the class, and the progress flags start out false.
  type.Base<game::DrillWashTooth>()
      .Field("resin_FillingImg1", &T::resin_FillingImg1)
      .Field("resin_FillingImg2", &T::resin_FillingImg2)
      .Field("resin_FillingImg3", &T::resin_FillingImg3)
      .Field("germObj", &T::germObj)
      .Field("germImg", &T::germImg)
      .Field("germImgPosTransform", &T::germImgPosTransform)
      .Field("germDestoryEffect", &T::germDestoryEffect)
      .Field("clearTooth1", &T::clearTooth1)
      .Field("clearTooth2", &T::clearTooth2)
      .Field("blackToothImg", &T::blackToothImg);
}

ENGINE_COMPONENT(game::ResinFillerMachineSisterFinko) {
  type.Base<game::Drag>().Field("machine", &game::ResinFillerMachineSisterFinko::machine);
}

ENGINE_COMPONENT(game::PhotocuringMachineSisterFinko) {
  using T = game::PhotocuringMachineSisterFinko;
  // animationTime, bigNum and smallNum can be tuned in content; the pace uses the absolute
  // difference, so it stays positive whichever of the two sizes is larger.
  type.Base<game::Drag>()
      .Field("blueLight", &T::blueLight)
      .Field("animationTime", &T::animationTime)
      .Field("bigNum", &T::bigNum)
      .Field("smallNum", &T::smallNum)
      .Field("machine", &T::machine);
}
