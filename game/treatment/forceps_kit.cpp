/*
 * Runs the pulling of a tooth as a relay of bus messages between the tooth, the forceps and the
 * box. A held forceps touching a tooth makes DecayedCtrl take it from the child and, once it has
 * glided into place, hand the tooth to ToothExtraction. Extract closes, wiggles, pulls and
 * carries, then ends with busy_ still set; the box's message starts OpenAndReturn, which clears
 * it. Until then the waiting teeth have their colliders off.
 */
#include "game/treatment/forceps_kit.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"

namespace game {

using engine::Ref;
using engine::SceneObject;

// --- Forceps ----------------------------------------------------------------

void DentalForcepsDaddyFinko::SetPose(bool down) {
  if (SceneObject* n = node.get()) n->rect().SetLocalEulerAngles({0, 0, down ? ForcepsPose::kDownRotation : 0.f});
  if (engine::BoxCollider* c = boxCollider2D.get())
    c->offset = down ? ForcepsPose::kDownOffset : ForcepsPose::kUpOffset;
}

void DentalForcepsDaddyFinko::OnFrame(float dt) {
  Drag::OnFrame(dt);
  // Height turns the jaws only while refreshPos is set. The grip clears it, so Extract and
  // OpenAndReturn call SetPose themselves.
  if (!isRotation || !refreshPos) return;
  // Coming down from 95, the jaws stay up at 80 and turn down below 70; going back up, they stay
  // down at 80 and turn up above 90.
  const float y = object()->rect().localPosition().y;
  // Between the two heights the jaws keep their last orientation, so a
  // forceps held near the edge doesn't flicker.
  if (y < ForcepsPose::kLowY)
    SetPose(true);
  else if (y > ForcepsPose::kHighY)
    SetPose(false);
}

// --- A decayed tooth ----------------------------------------------------------

void DecayedCtrl::OnWake() {
  // Every tooth listens to both messages, so one send reaches them all. The spelling of the name
  // is part of the contract with the senders.
  Msg::Add("DecayedCtrlBoxCllider", Callback<bool>([this](bool on) { SetColliderEnabled(on); }), this);
  Msg::Add("PullOutDecayed", this, &DecayedCtrl::PullOutDecayed);
}

void DecayedCtrl::SetColliderEnabled(bool on) {
  // A pulled tooth ignores the switch, so the "on" sent after the forceps return can't make it
  // grippable again.
  if (bePulledOut) return;
  if (engine::Collider* c = boxCollider2D.get()) c->SetEnabled(on);
}

void DecayedCtrl::OnTriggerBegin(engine::Collider& other) {
  DentalForcepsDaddyFinko* forceps = drag.get();
  if (bePulledOut || !forceps || !forceps->refreshPos) return;
  // Only the forceps' own jaw collider grips; anything else that touches the tooth is ignored.
  if (&other != static_cast<engine::Collider*>(forceps->boxCollider2D.get())) return;
  // Another pull still running: this tooth waits (its collider should be off).
  if (ToothExtraction* te = toothExtraction.get(); te && te->busy()) return;
  // Sent while bePulledOut is still false: with the flag set first, SetColliderEnabled would skip
  // this tooth's own collider.
  Msg::Send("DecayedCtrlBoxCllider", false);
  Msg::Send("CloseTipsGuide");
  if (SceneObject* g = glowObj.get()) g->SetActive(false);
  bePulledOut = true;
  // Has to come before "DecayedCtrlMoveTarget" goes out: OnEnabled records the jaw's rest position
  // and OnStart subscribes to that message.
  if (ToothExtraction* te = toothExtraction.get()) te->SetEnabled(true);
  if (SceneObject* p = pos.get()) engine::MoveLocalTo(forceps->object(), p->rect().localPosition(), kGripMove);
  // From here tweens place the forceps. With refreshPos off, OnFrame no longer turns the jaws by
  // height.
  forceps->refreshPos = false;
  forceps->SetEnabled(false);
  StartRoutine(SendMoveTargetLater());
}

engine::Routine DecayedCtrl::SendMoveTargetLater() {
  // The same time as the glide in OnTriggerBegin, so the tooth is handed over only when the
  // forceps have reached it.
  co_await WaitHelper::GetWait(kGripMove);
  Msg::Send("DecayedCtrlMoveTarget", Ref<SceneObject>(object()));
}

void DecayedCtrl::PullOutDecayed(Ref<SceneObject> tooth) {
  // The message goes to all teeth; each one reacts only to itself. Its box trigger is shown only
  // now because the box reacts to that child by name.
  if (tooth.get() != object()) return;
  if (SceneObject* b = boxTrigger.get()) b->SetActive(true);
}

// --- The pull ----------------------------------------------------------------

void ToothExtraction::OnEnabled() {
  // Recorded before the wiggle moves the jaw; Extract puts the jaw back here.
  if (SceneObject* n = node.get()) localPos = n->rect().localPosition();
}

void ToothExtraction::OnStart() {
  // A second start would subscribe both handlers again, and each message would then be handled
  // twice.
  if (started_) return;
  started_ = true;
  if (SceneObject* n = node.get()) n->rect().SetLocalPosition(localPos);
  isOpen = true;
  Msg::Add("DecayedCtrlMoveTarget", this, &ToothExtraction::DecayedCtrlMoveTarget);
  Msg::Add("OpenDentalForceps", this, &ToothExtraction::OpenDentalForceps);
}

void ToothExtraction::DecayedCtrlMoveTarget(Ref<SceneObject> tooth) {
  SceneObject* t = tooth.get();
  if (!t || busy_) return;
  const ClampData* found = nullptr;
  // The loop doesn't stop at a match, so if two records name the same tooth, the last one wins.
  for (const ClampData& c : clampDatas)
    if (c.clampTransform.get() == t) found = &c;
  if (!found) {
    engine::Log::Error("ToothExtraction: no clamp record for \"" + t->name() + "\"");
    return;
  }
  // Kept as a copy because Extract and OpenAndReturn go on reading it long after this handler
  // returns.
  clampData = *found;
  decayed = tooth;
  // As a child of the jaw node the tooth follows the wiggle, and the record's `pos` and `rotation`
  // are local to that node.
  if (SceneObject* n = node.get()) t->SetParent(n, true);
  busy_ = true;
  StartRoutine(Extract());
}

// With the default times this takes 2.2 s: 0.2 closing, 1.0 wiggling, 0.5 showing and 0.5 carrying
// to the box. busy_ stays set at the end, since the tooth is still held.
engine::Routine ToothExtraction::Extract() {
  // Close.
  Msg::Send("CheckLayer", true);
  if (SceneObject* in = inside.get()) engine::MoveLocalTo(in, kInsideClosed, openTime);
  if (engine::Collider* c = collider2D.get()) c->SetEnabled(false);
  // Ends 0.1 s before the closing tween does, so the wiggle starts while the inner jaw is still
  // moving.
  co_await WaitHelper::GetWait(openTime - 0.1f);
  isOpen = false;
  // Wiggle: there, back, there.
  if (SceneObject* jaw = node.get(); jaw && clampData.movePos)
    engine::MoveLocalTo(jaw, clampData.movePos->rect().localPosition(), moveTime).Loop(3, engine::LoopMode::Yoyo);
  // Three legs of 0.2 s take 0.6 s; the wait is 1.0 s, so the jaw rests at `movePos` for the last
  // 0.4 s.
  co_await WaitHelper::GetWait(5 * moveTime);
  // Pull.
  if (SceneObject* jaw = node.get()) engine::KillTweensOf(jaw);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_teeth_pulled, false);
  if (SceneObject* t = decayed.get()) {
    t->rect().SetLocalEulerAngles(clampData.rotation);
    t->rect().SetLocalPosition(clampData.pos);
  }
  // An odd number of legs leaves the jaw at `movePos`, so it has to be put back by hand.
  if (SceneObject* jaw = node.get()) jaw->rect().SetLocalPosition(localPos);
  if (SceneObject* forcepsObj = dentalForceps.get(); forcepsObj && clampData.dentalForcepsPosForShow)
    engine::MoveLocalTo(forcepsObj, clampData.dentalForcepsPosForShow->rect().localPosition(), kCarryTime);
  co_await WaitHelper::GetWait(kCarryTime);
  // Release: the child may drag again; the tooth now travels with the box trigger.
  if (DentalForcepsDaddyFinko* f = dentalForcepsDaddyFinko.get()) {
    // The grip took the forceps out of the child's hand while they were
    // disabled (their release was never heard): end that drag here.
    f->TouchEnd();
    if (f->isScale) engine::ScaleTo(f->object(), f->startScale, 0.1f);
    f->SetEnabled(true);
  }
  if (ToothExtraction* te = toothExtraction.get()) te->SetEnabled(false);
  // Sent before the carry starts, so the tooth's box trigger is already active when it reaches the
  // box.
  Msg::Send("PullOutDecayed", decayed);
  // The inner jaw goes to 1005 and the tooth to 1006, just above it. MouthCtrlDaddyFinko is locked
  // by "CheckLayer" at this point and won't change the jaw's order.
  if (engine::Canvas* c = insideCanvas.get()) c->sortingOrder = MouthCtrlDaddyFinko::kFrontOrder;
  if (SceneObject* t = decayed.get())
    if (engine::Canvas* c = t->Get<engine::Canvas>()) c->sortingOrder = 1006;
  if (DentalForcepsDaddyFinko* f = dentalForcepsDaddyFinko.get()) f->SetPose(true);
  if (SceneObject* forcepsObj = dentalForceps.get(); forcepsObj && clampData.dentalForcepsPosForBox)
    engine::MoveLocalTo(forcepsObj, clampData.dentalForcepsPosForBox->rect().localPosition(), kCarryTime);
  co_await WaitHelper::GetWait(kCarryTime);
}

void ToothExtraction::OpenDentalForceps() {
  if (!busy_) return;  // nothing is held
  StartRoutine(OpenAndReturn());
}

// Undoes the closing: it unlocks the mouth's layer switching first, and turns the collider back on
// only when the jaw has fully opened.
engine::Routine ToothExtraction::Open() {
  Msg::Send("CheckLayer", false);
  if (SceneObject* in = inside.get()) engine::MoveLocalTo(in, kInsideOpen, openTime);
  co_await WaitHelper::GetWait(openTime);
  if (engine::Collider* c = collider2D.get()) c->SetEnabled(true);
  isOpen = true;
}

engine::Routine ToothExtraction::OpenAndReturn() {
  co_await Open();
  if (DentalForcepsDaddyFinko* f = dentalForcepsDaddyFinko.get()) f->SetPose(false);
  if (SceneObject* forcepsObj = dentalForceps.get(); forcepsObj && clampData.dentalForcepsPosForPull)
    engine::MoveLocalTo(forcepsObj, clampData.dentalForcepsPosForPull->rect().localPosition(), kCarryTime);
  co_await WaitHelper::GetWait(kCarryTime);
  // Cleared before the teeth's colliders come back on: a tooth touched while busy_ is set refuses
  // the grip.
  busy_ = false;
  Msg::Send("TipsGlowGuide", 2);
  Msg::Send("DecayedCtrlBoxCllider", true);
}

// --- The mouth ----------------------------------------------------------------

void MouthCtrlDaddyFinko::OnWake() { Msg::Add("CheckLayer", this, &MouthCtrlDaddyFinko::CheckLayer); }

void MouthCtrlDaddyFinko::OnTriggerBegin(engine::Collider& other) { OnTriggerStay(other); }

// Applied on every contact report, not just the first, so an inner jaw that is already touching
// when the lock is lifted still goes behind the mouth.
void MouthCtrlDaddyFinko::OnTriggerStay(engine::Collider& other) {
  if (isLock || other.object()->name() != "inside") return;
  if (engine::Canvas* c = insideCanvas.get()) c->sortingOrder = kBehindOrder;
}

void MouthCtrlDaddyFinko::OnTriggerEnd(engine::Collider& other) {
  if (isLock || other.object()->name() != "inside") return;
  if (engine::Canvas* c = insideCanvas.get()) c->sortingOrder = kFrontOrder;
}

// --- The box -------------------------------------------------------------------

void BoxDentalForceps::OnTriggerBegin(engine::Collider& other) {
  SceneObject* trigger = other.object();
  if (trigger->name() != "boxTrigger") return;
  // The collider belongs to a child of the tooth, so the tooth itself is the parent. Once hidden
  // below, the tooth fails the active check and can't be counted twice.
  SceneObject* tooth = trigger->parent();
  if (!tooth || !tooth->activeSelf()) return;
  // Any tooth not named "decayed_1" shows as the second picture.
  engine::Image* image = (tooth->name() == "decayed_1" ? decayed_1 : decayed_2).get();
  if (image != currentDecayed.get()) {
    if (engine::Image* cur = currentDecayed.get()) {
      // The previous picture may still be fading in; its tween is dropped and it jumps to full
      // opacity.
      engine::KillTweensOf(cur);
      glm::vec4 c = cur->color();
      c.a = 1;
      cur->SetColor(c);
    }
    currentDecayed = image;
    ++count;
  }
  tooth->SetActive(false);
  if (engine::Image* cur = currentDecayed.get()) engine::FadeTo(cur, 1.f, kFadeTime);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_tusk_put_in_bowl, false);
  Msg::Send("OpenDentalForceps");
  // The first tooth brings `count` to 1 and the second, with the other picture, to 2, which ends
  // the step. endSent_ keeps that to one message.
  if (count > 1 && !endSent_) {
    endSent_ = true;
    StartRoutine(SendEndLater());
  }
}

engine::Routine BoxDentalForceps::SendEndLater() {
  // As long as the fade, so the last picture is fully visible before the step ends.
  co_await WaitHelper::GetWait(kEndDelay);
  Msg::Send("ToothExtraction");
}

void BoxDentalForceps::OnDisabled() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopCommonEffect(CommonSoundNames::SFX_tusk_put_in_bowl);
}

}  // namespace game

ENGINE_RECORD(game::ClampData) {
  using T = game::ClampData;
  type.Field("clampTransform", &T::clampTransform)
      .Field("pos", &T::pos)
      .Field("rotation", &T::rotation)
      .Field("movePos", &T::movePos)
      .Field("dentalForcepsPosForShow", &T::dentalForcepsPosForShow)
      .Field("dentalForcepsPosForBox", &T::dentalForcepsPosForBox)
      .Field("dentalForcepsPosForPull", &T::dentalForcepsPosForPull);
}

ENGINE_COMPONENT(game::DentalForcepsDaddyFinko) {
  using T = game::DentalForcepsDaddyFinko;
  type.Base<game::Drag>()
      .Field("node", &T::node)
      .Field("boxCollider2D", &T::boxCollider2D)
      .Field("isRotation", &T::isRotation);
}

// `bePulledOut` can be set in content; such a tooth can't be gripped.
ENGINE_COMPONENT(game::DecayedCtrl) {
  using T = game::DecayedCtrl;
  type.Field("pos", &T::pos)
      .Field("drag", &T::drag)
      .Field("toothExtraction", &T::toothExtraction)
      .Field("bePulledOut", &T::bePulledOut)
      .Field("glowObj", &T::glowObj)
      .Field("boxCollider2D", &T::boxCollider2D)
      .Field("boxTrigger", &T::boxTrigger);
}

// The held tooth, its copied record and the jaw's rest position are working state and aren't
// loaded.
ENGINE_COMPONENT(game::ToothExtraction) {
  using T = game::ToothExtraction;
  type.Field("dentalForceps", &T::dentalForceps)
      .Field("toothExtraction", &T::toothExtraction)
      .Field("dentalForcepsDaddyFinko", &T::dentalForcepsDaddyFinko)
      .Field("node", &T::node)
      .Field("inside", &T::inside)
      .Field("insideCanvas", &T::insideCanvas)
      .Field("collider2D", &T::collider2D)
      .Field("moveTime", &T::moveTime)
      .Field("openTime", &T::openTime)
      .Field("clampDatas", &T::clampDatas);
}

ENGINE_COMPONENT(game::MouthCtrlDaddyFinko) {
  using T = game::MouthCtrlDaddyFinko;
  type.Field("insideCanvas", &T::insideCanvas).Field("isLock", &T::isLock);
}

ENGINE_COMPONENT(game::BoxDentalForceps) {
  using T = game::BoxDentalForceps;
  type.Field("decayed_1", &T::decayed_1).Field("decayed_2", &T::decayed_2);
}
