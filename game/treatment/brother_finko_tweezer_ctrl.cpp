/*
 * Runs one lift at a time: a clamp is taken only while the tweezers are Open and moves them to
 * PlayAnimation, and the lift then starts two routines side by side, one for opening the jaws and
 * one for the drop. The falling picture is a clone made during the lift and handed to the drop as
 * a reference. A later clamp that overwrites clampedObj and tweezerSprite therefore leaves a piece
 * that is already falling alone.
 */
#include "game/treatment/brother_finko_tweezer_ctrl.h"

#include "engine/assets/sprite_field.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/brother_finko_thorn_ctrl.h"

namespace game {

namespace {
// Played from the patient's effect folder, so each tweezers patient has its own.
constexpr const char* kRemoveGauze = "remove gauze";
constexpr const char* kTweezerDirtyGone = "tweezer dirty gone";
constexpr float kRemoveSoundAt = 0.35f;  // seconds after the lift
constexpr float kLetGoAt = 0.5f;
constexpr float kAnnounceAfterLetGo = 1.f;
constexpr float kFallDistance = 2500.f;  // local units
constexpr float kFallSeconds = 5.f;
constexpr float kDestroyAfterFall = 1.f;
}  // namespace

void BrotherFinkoTweezerCtrl::OnEnabled() {
  TweezersCtrlBase::OnEnabled();
  for (engine::Image* img : {upImg.get(), downImg.get()})
    if (img) engine::FadeTo(img, 1.f, 1.f);
}

void BrotherFinkoTweezerCtrl::OnDragMove(const engine::PointerEvent& e) {
  TweezersCtrlBase::OnDragMove(e);
  if (AudioManager* audio = AudioManager::Instance()) audio->StopVoice(false);
}

void BrotherFinkoTweezerCtrl::Clamp(BrotherFinkoThornCtrl* piece) {
  if (!piece || tweezersState != TweezersState::Open) return;
  clampedObj = piece->object();
  tweezerSprite = piece->tweezerSprite;
  piece->isSuccess = true;
  // Busy from now on, so that no other piece asks in the same step.
  tweezersState = TweezersState::PlayAnimation;
  StartRoutine(ClampRoutine());
}

void BrotherFinkoTweezerCtrl::Show() {
  TweezersCtrlBase::Show();
  Msg::Send("PickUpTheTweezers");
  if (engine::SceneObject* held = clampedObj.get()) {
    BrotherFinkoThornCtrl* piece = held->Get<BrotherFinkoThornCtrl>();
    // A piece may keep its visible part on a separate object, thornTra. That one is hidden when it
    // is set, otherwise the clamped object itself.
    engine::SceneObject* shown = piece && piece->thornTra ? piece->thornTra.get() : held;
    shown->SetActive(false);
  }
  engine::Image* img = centerImg.get();
  engine::Ref<engine::SceneObject> copy;
  if (img) {
    // Sprite and size are set before the clone is taken, so that the copy gets the same picture at
    // the same size.
    img->sprite = tweezerSprite;
    img->SetNativeSize();
    img->object()->SetActive(true);
    engine::SceneObject* parent = object()->parent();
    if (engine::SceneObject* c = img->object()->Clone(parent ? parent : object())) {
      c->SetActive(false);
      // The world position is set after the clone has its new parent, since the same local
      // position under another parent could land elsewhere.
      c->rect().SetPosition(img->object()->rect().position());
      copy = c;
    }
  }
  StartRoutine(OpenRoutine());
  StartRoutine(Drop(copy));
}

void BrotherFinkoTweezerCtrl::Hide() {
  TweezersCtrlBase::Hide();
  if (engine::Image* img = centerImg.get()) img->object()->SetActive(false);
}

engine::Routine BrotherFinkoTweezerCtrl::Drop(engine::Ref<engine::SceneObject> copy) {
  co_await WaitHelper::GetWait(kRemoveSoundAt);
  AudioManager* audio = AudioManager::Instance();
  if (audio) audio->PlayEffect(kRemoveGauze, false, 1.f);
  // Waits the remaining 0.5 - 0.35 = 0.15 s.
  co_await WaitHelper::GetWait(kLetGoAt - kRemoveSoundAt);
  if (engine::Image* img = centerImg.get()) img->object()->SetActive(false);
  if (engine::SceneObject* c = copy.get()) {
    c->SetActive(true);
    // The callbacks hold the reference, not the raw pointer, because the copy may be destroyed by
    // something else during the 5 s fall or the second after it.
    engine::MoveLocalBy(c, glm::vec3(0, -kFallDistance, 0), kFallSeconds).OnDone([copy] {
      engine::SceneObject* fallen = copy.get();
      if (!fallen) return;
      // A still tween as the timer, so the wait ends with the copy itself.
      engine::ScaleTo(fallen, fallen->rect().localScale(), kDestroyAfterFall).OnDone([copy] {
        if (engine::SceneObject* o = copy.get()) o->Destroy();
      });
    });
  }
  // Outside the check for the copy, so a lift without a picture still plays its sound and sends
  // "AddGarbage". That message goes out while the copy is still falling: 1.5 s after the lift,
  // against 5.5 s for the end of the fall.
  if (audio) audio->PlayEffect(kTweezerDirtyGone, false, 1.f);
  co_await WaitHelper::GetWait(kAnnounceAfterLetGo);
  Msg::Send("AddGarbage");
}

}  // namespace game

ENGINE_COMPONENT(game::BrotherFinkoTweezerCtrl) {
  using T = game::BrotherFinkoTweezerCtrl;
  type.Base<game::TweezersCtrlBase>()
      .Field("centerImg", &T::centerImg)
      .Field("clampedObj", &T::clampedObj)
      .Field("tweezerSprite", &T::tweezerSprite)
      .Field("upImg", &T::upImg)
      .Field("downImg", &T::downImg);
}
