/*
 * Turns pointer events into a press animation, a sound and a guarded click. Press, release and
 * exit reach this component directly, while the click comes through the engine button that Init
 * finds or adds, and runs from OnClick to Excute, the routine variants override. The press and
 * release routines scale around startScale, so Init has to record it while the object is at rest.
 */
#include "game/ui/custom_btn.h"

#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"
#include "game/ui/ui_mgr.h"

ENGINE_ENUM(game::ActionType) {
  using game::ActionType;
  type.Value("SCALEIN", ActionType::SCALEIN)
      .Value("SCALEOUT", ActionType::SCALEOUT)
      .Value("SHAKE", ActionType::SHAKE)
      .Value("FADE", ActionType::FADE)
      .Value("HOLD", ActionType::HOLD);
}
ENGINE_COMPONENT(game::CustomBtn) {
  using game::CustomBtn;
  type.Field("btnEnable", &CustomBtn::btnEnable)
      .Field("isAction", &CustomBtn::isAction)
      .Field("actionType", &CustomBtn::actionType)
      .Field("actionDuration", &CustomBtn::actionDuration)
      .Field("actionInScale", &CustomBtn::actionInScale)
      .Field("actionOutScale", &CustomBtn::actionOutScale)
      .Field("actionShakeScale", &CustomBtn::actionShakeScale)
      .Field("actionShakeVibro", &CustomBtn::actionShakeVibro)
      .Field("isClickSound", &CustomBtn::isClickSound)
      .Field("soundType", &CustomBtn::soundType)
      .Field("customClip", &CustomBtn::customClip)
      .Field("animationTime", &CustomBtn::animationTime);
}

namespace game {
namespace {

// Without a page manager nothing is locked, so buttons still work.
bool Locked() {
  UIMgr* ui = UIMgr::Instance();
  return ui && ui->IsLock();
}

}  // namespace

void CustomBtn::OnStart() { Init(); }

void CustomBtn::Init() {
  // Leaving here keeps btn empty and startScale at its default of 1; the pointer handlers still
  // run.
  for (engine::Selectable* s : object()->GetAll<engine::Selectable>())
    if (!s->isButton()) return;
  engine::Button* button = object()->Get<engine::Button>();
  // Our buttons have no visual transition of their own, so a new one is plain.
  if (!button) button = object()->Add<engine::Button>();
  btn = button;
  // Init may be called again; without the removal one click would run OnClick twice.
  if (clickListener_) button->onClick.RemoveListener(clickListener_);
  // The button can outlive this component, so the listener holds a Ref and does nothing once it is
  // empty.
  engine::Ref<CustomBtn> self(this);
  clickListener_ = button->onClick.AddListener([self] {
    if (CustomBtn* b = self.get()) b->OnClick();
  });
  button->SetInteractable(btnEnable);
  // Calling Init during a press would record the shrunken size as the resting one.
  startScale = rect().localScale();
}

void CustomBtn::SetBtnEnable(bool enable) {
  // The flag is kept even when there is no button yet; Init applies it later.
  btnEnable = enable;
  if (engine::Button* b = btn.get()) b->SetInteractable(enable);
}

void CustomBtn::OnPointerPress(const engine::PointerEvent&) {
  if (Locked() || !btnEnable) return;
  if (isClickSound) PlaySound();
  if (isAction) StartRoutine(OnDown());
}

void CustomBtn::OnPointerRelease(const engine::PointerEvent&) {
  // The lock isn't asked here: the click may just have set it, and the pressed button must still
  // return to full size.
  if (btnEnable && isAction) StartRoutine(OnUp());
}

void CustomBtn::OnPointerExit(const engine::PointerEvent&) {
  // When an exit follows a release, the second OnUp replaces the first one's tween and heads for
  // the same scale.
  if (btnEnable && isAction) StartRoutine(OnUp());
}

void CustomBtn::OnClick() {
  if (!btnEnable || Locked() || !object()->activeInHierarchy()) return;
  // Locked before the routine starts, so another click can't slip in while Excute waits.
  if (UIMgr* ui = UIMgr::Instance()) ui->SetLockTime();
  StartRoutine(Excute());
}

engine::Routine CustomBtn::Excute() { co_await engine::NextFrame{}; }

engine::Routine CustomBtn::PreAction() {
  isActionLock = true;
  co_return;
}

engine::Routine CustomBtn::OnDown() {
  co_await PreAction();
  // Ends a spring-back still under way, which would otherwise pull against the shrink.
  engine::KillTweensOf(object());
  // Measured from startScale, not from the current scale: quick taps on a button of scale 1 go to
  // 0.9 each time, never to 0.81.
  engine::ScaleTo(object(), startScale * 0.9f, animationTime);
  co_await WaitHelper::GetWait(animationTime);
}

engine::Routine CustomBtn::OnUp() {
  engine::KillTweensOf(object());
  engine::ScaleTo(object(), startScale, animationTime);
  co_await WaitHelper::GetWait(animationTime);
  isActionLock = false;
}

engine::Routine CustomBtn::DoAction() {
  co_await PreAction();
  engine::SceneObject* o = object();
  switch (actionType) {
    case ActionType::SCALEIN:
      co_await engine::WaitTween(engine::PunchScale(o, {actionInScale, actionInScale, 1}, actionDuration, 0, 1));
      break;
    case ActionType::SCALEOUT:
      co_await engine::WaitTween(engine::PunchScale(o, {actionOutScale, actionOutScale, 1}, actionDuration, 1, 1));
      break;
    case ActionType::SHAKE:
      co_await engine::WaitTween(engine::ShakeScale(o, actionDuration, actionShakeScale, actionShakeVibro, 90, true));
      break;
    case ActionType::FADE:
      if (engine::Image* image = o->Get<engine::Image>()) {
        // Half the duration down, half back: 0.05 s each at the default 0.1. The image ends opaque
        // whatever alpha it began with, and without an image the case ends at once.
        co_await engine::WaitTween(engine::FadeTo(image, 0.5f, actionDuration / 2));
        co_await engine::WaitTween(engine::FadeTo(image, 1.f, actionDuration / 2));
      }
      break;
    case ActionType::HOLD:
      co_await engine::WaitTween(engine::ScaleByAdditive(o, {actionInScale, actionInScale, 1}, actionDuration));
      break;
  }
  isActionLock = false;
}

void CustomBtn::SetTitle(const std::string& text) {
  if (engine::Text* t = object()->FindInChildren<engine::Text>(true)) t->SetText(text);
}

void CustomBtn::PlaySound() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  engine::SoundClipPtr clip = customClip ? customClip.shared() : audio->GetClip(soundType);
  // With no clip from either source the press is silent.
  if (clip) audio->PlayEffect(clip, false);
}

}  // namespace game
