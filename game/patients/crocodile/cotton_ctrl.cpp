/*
 * Hands out gauze pads one at a time and dresses the spots they are laid on. CottonCtrl offers a
 * pad; when the tool enters a spot's trigger, CottonColliderCtrl takes the pad with LetGo() and
 * starts Soak(), whose "ShowCottonCtrl" brings the next pad or, after the last, "SuccessCotton".
 * The flag holdsPad_ links the two classes: it is true from an offer until LetGo(), and while it
 * is false a spot takes nothing.
 */
#include "game/patients/crocodile/cotton_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/crocodile/crocodile_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/patients/crocodile/crocodile_sound_names.h"

namespace game {

// --- CottonCtrl ---------------------------------------------------------------------

void CottonCtrl::OnWake() {
  Drag::OnWake();
  Msg::Add("ShowCottonCtrl", this, &CottonCtrl::ShowCottonCtrl);
}

void CottonCtrl::OnEnabled() {
  Drag::OnEnabled();
  ShowCottonCtrl();
}

void CottonCtrl::ShowCottonCtrl() {
  // The test reads the count before raising it: 0 to 4 offer a pad, and the call that finds 5
  // reports success. OnEnabled() comes through here too, so switching the tool off and on again
  // also uses up a count.
  if (count++ >= kPads) {
    Msg::Send("SuccessCotton");
    return;
  }
  object()->rect().SetPosition(glm::vec3(0));
  holdsPad_ = true;
  if (engine::Image* img = dragImg.get()) {
    engine::KillTweensOf(img);
    engine::FadeTo(img, 1.f, kOfferFade);
  }
}

void CottonCtrl::LetGo() {
  holdsPad_ = false;
  refreshPos = false;
  if (engine::Image* img = dragImg.get()) {
    // A pad can be laid before its 1 s fade-in has ended. That tween is stopped first, or both
    // would drive the same picture's alpha.
    engine::KillTweensOf(img);
    engine::FadeTo(img, 0.f, kLetGoFade);
  }
}

void CottonCtrl::TouchBegan() {
  // The base handles the press first, so that whatever it does to refreshPos is overridden below
  // when no pad is held.
  Drag::TouchBegan();
  // Nothing to carry: the press is announced but the tool stays put.
  if (!holdsPad_) refreshPos = false;
}

void CottonCtrl::OnFrame(float dt) {
  Drag::OnFrame(dt);
  // One test steers both the picture and the trigger box, so they agree on the jaw. A y of exactly
  // 0 counts as lower.
  const bool upper = object()->rect().localPosition().y > 0;
  // Set whole: an x half-turn reads back as y and z half-turns.
  if (engine::SceneObject* node = dragNode.get()) node->rect().SetLocalEulerAngles({upper ? 180.f : 0.f, 0.f, 0.f});
  if (engine::BoxCollider* box = boxCollider2D.get()) box->offset = upper ? kUpperOffset : kLowerOffset;
}

// --- CottonColliderCtrl -------------------------------------------------------------------

namespace {
// Two soft squashes, first across, then up and down.
void Squash(engine::Image* img) {
  if (!img) return;
  using C = CottonColliderCtrl;
  engine::SceneObject* o = img->object();
  // The loops append four tweens: x to 0.95, x back to 1, then the same for y. At 0.5 s each, one
  // pass takes 2 s.
  engine::TweenSequence& s = engine::TweenSequence::Create();
  for (engine::Axis axis : {engine::Axis::X, engine::Axis::Y})
    for (float to : {C::kSquashScale, 1.f})
      s.Append(engine::ScaleAxisTo(o, axis, to, C::kSquashSeconds).UseEase(engine::Ease::Linear));
  s.Loop(2).UseEase(engine::Ease::Linear);
}
}  // namespace

void CottonColliderCtrl::OnTriggerBegin(engine::Collider& other) {
  if (!isCollider) return;
  CottonCtrl* tool = other.object()->Get<CottonCtrl>();
  // An empty tool passing over a free spot must not use it up.
  if (!tool || !tool->holdsPad()) return;
  isCollider = false;
  if (AudioManager* audio = Audio()) audio->PlayEffect(CrocodileSoundName::SFX_attached, false, 1.f);
  if (engine::SceneObject* guide = guideObj.get()) guide->SetActive(false);
  // Clears holdsPad_ at once, so a second free spot touched by the same tool cannot take this pad
  // as well.
  tool->LetGo();
  if (engine::Image* img = pustule.get()) engine::FadeTo(img, 0.f, kRevealSeconds);
  for (engine::Image* img : {smallPustule.get(), gingiva.get()})
    if (img) engine::FadeTo(img, 1.f, kRevealSeconds);
  for (engine::Image* img : {cottonObj.get(), cottonMidObj.get(), cottonYellowObj.get()}) Squash(img);
  StartRoutine(Soak());
}

// Counted from the landing, the plain layer starts at 0.1 s, the mid layer at 0.9 s and the yellow
// one at 1.7 s. The yellow fade takes 1 s, so it is complete at 2.7 s, just when the two layers
// beneath are switched off and no longer needed.
engine::Routine CottonColliderCtrl::Soak() {
  co_await WaitHelper::GetWait(kStickAfter);
  if (AudioManager* audio = Audio()) audio->PlayEffect(CrocodileSoundName::SFX_stick_gauzer, false, 1.f);
  if (engine::Image* img = cottonObj.get()) engine::FadeTo(img, 1.f, kLayerFade);
  co_await WaitHelper::GetWait(kLayerGap);
  Msg::Send("ShowCottonCtrl");
  if (engine::Image* img = cottonMidObj.get()) engine::FadeTo(img, 1.f, kLayerFade);
  co_await WaitHelper::GetWait(kLayerGap);
  if (engine::Image* img = cottonYellowObj.get()) engine::FadeTo(img, 1.f, kLayerFade);
  co_await WaitHelper::GetWait(kSoakedGap);
  for (engine::Image* img : {cottonObj.get(), cottonMidObj.get()})
    if (img) img->object()->SetActive(false);
}

}  // namespace game

ENGINE_COMPONENT(game::CottonCtrl) {
  using T = game::CottonCtrl;
  type.Base<game::Drag>()
      .Field("dragImg", &T::dragImg)
      .Field("dragNode", &T::dragNode)
      .Field("boxCollider2D", &T::boxCollider2D)
      .Field("count", &T::count);
}

ENGINE_COMPONENT(game::CottonColliderCtrl) {
  using T = game::CottonColliderCtrl;
  type.Field("cottonObj", &T::cottonObj)
      .Field("cottonMidObj", &T::cottonMidObj)
      .Field("cottonYellowObj", &T::cottonYellowObj)
      .Field("isCollider", &T::isCollider)
      .Field("pustule", &T::pustule)
      .Field("smallPustule", &T::smallPustule)
      .Field("gingiva", &T::gingiva)
      .Field("guideObj", &T::guideObj);
}
