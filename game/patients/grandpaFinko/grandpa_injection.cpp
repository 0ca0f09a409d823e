/*
 * Plays the two injections, in whichever order the child reaches the gums. The dragged syringe
 * takes its pose from the jaw it is over, a gum target it touches uses itself up and sends a
 * message, and the step controller then hides the syringe and plays the injection at the gum.
 * After the first injection the syringe comes back for the other gum; after the second,
 * "SuccessSyring" is sent. The syringe's drag is switched off throughout an injection, so the
 * second gum cannot be used up meanwhile.
 */
#include "game/patients/grandpaFinko/grandpa_injection.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/bone_anim_util.h"
#include "game/base/msg.h"
#include "game/patients/grandpaFinko/grandpa_finko_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/treatment/drag.h"
#include "game/treatment/hand_slide.h"
#include "game/treatment/show_util.h"

namespace game {

using engine::Ref;
using engine::SceneObject;

// --- SyringCtrl ----------------------------------------------------------------

void SyringCtrl::OnFrame(float) { AdaptToJaw(); }

void SyringCtrl::AdaptToJaw() {
  // A local y of 0 counts as the upper jaw; only values below 0 take the lower pose.
  const JawPose& pose = object()->rect().localPosition().y < 0 ? kLowerJaw : kUpperJaw;
  if (SceneObject* graphic = boneAnim.get()) {
    graphic->rect().SetLocalPosition(pose.graphicPos);
    graphic->rect().SetLocalEulerAngles({0, 0, pose.graphicTurn});
  }
  if (engine::BoxCollider* box = boxCollider2D.get()) box->offset = pose.colliderOffset;
  if (SceneObject* needle = syingNode.get()) needle->rect().SetLocalEulerAngles({0, 0, pose.needleTurn});
}

Drag* SyringCtrl::drag() const { return object()->Get<Drag>(); }

bool SyringCtrl::CanInject() const {
  const Drag* d = drag();
  // The syringe must be draggable and also in the hand: refreshPos tells a live hold from a
  // syringe that has merely been left on a gum.
  return d && d->IsActiveAndEnabled() && d->refreshPos;
}

// --- SyringGumCtrl -------------------------------------------------------------

void SyringGumCtrl::Reached(engine::Collider& other) {
  if (used_) return;
  // Only the syringe in the child's hand injects: no other tool, and not the
  // syringe while an injection takes it out of the hand.
  const SyringCtrl* syringe = other.object()->Get<SyringCtrl>();
  if (!syringe || !syringe->CanInject()) return;
  // Marked before the message goes out, so further contacts with this gum are ignored even while
  // the injection starts.
  used_ = true;
  SetShown(glowObj, false);
  if (engine::Collider* own = collision.get()) own->SetEnabled(false);
  // A missing marker gives the zero vector, which places the injection at its parent's origin.
  const glm::vec3 at1 = pos1 ? pos1->rect().localPosition() : glm::vec3(0);
  const glm::vec3 at2 = pos2 ? pos2->rect().localPosition() : glm::vec3(0);
  Msg::Send(isUp ? "GrandpaStepOneUpTrigger" : "GrandpaStepOneDownTrigger", at1, at2, animationName);
}

// --- GrandpaStepOneCtrl --------------------------------------------------------

void GrandpaStepOneCtrl::OnWake() {
  Msg::Add("ShowHandGuide", this, &GrandpaStepOneCtrl::ShowHandGuide);
  Msg::Add("GrandpaStepOneUpTrigger", this, &GrandpaStepOneCtrl::GrandpaStepOneUpTrigger);
  Msg::Add("GrandpaStepOneDownTrigger", this, &GrandpaStepOneCtrl::GrandpaStepOneDownTrigger);
}

void GrandpaStepOneCtrl::ShowHandGuide() {
  // The syringe may reach a gum before its slide-in is reported; once an injection has begun, the
  // opening hint is no longer shown.
  if (count == 0) ShowSlideBetween(handTip.get(), handUpPos1.get(), handDownPos1.get());
}

void GrandpaStepOneCtrl::GrandpaStepOneUpTrigger(glm::vec3 pos1, glm::vec3, std::string) { StartInjection(true, pos1); }

// The side comes from which message arrived and the clip from the order of injections, so only the
// first position is passed on.
void GrandpaStepOneCtrl::GrandpaStepOneDownTrigger(glm::vec3 pos1, glm::vec3, std::string) {
  StartInjection(false, pos1);
}

void GrandpaStepOneCtrl::StartInjection(bool up, glm::vec3 pos1) {
  // Refuses overlapping injections and a third one; injecting_ stays set until Inject has finished
  // its work.
  if (injecting_ || count >= 2) return;
  injecting_ = true;
  if (HandTip* tip = handTip.get()) tip->Hide();
  if (engine::SkeletonImage* anim = syringAnim.get()) {
    anim->object()->rect().SetEulerAngles(up ? glm::vec3(0, 0, 180) : glm::vec3(1, 1, 1));
    // The injection is shown where the syringe went in (the markers and the
    // animation share one parent).
    anim->object()->rect().SetLocalPosition(pos1);
  }
  isUp = up;
  topPos = pos1;
  // Read before count is raised: count 0 makes this the first injection and picks "animation1",
  // count 1 picks "animation2", and count 2 is refused above.
  const bool first = count == 0;
  if (first) firstWasUp_ = up;
  animationName = first ? "animation1" : "animation2";
  ++count;
  if (SceneObject* syringe = dragSyring.get()) {
    if (Drag* d = syringe->Get<Drag>()) {
      // Clearing refreshPos ends the hold, so CanInject is false from here on.
      d->refreshPos = false;
      d->SetEnabled(false);
    }
    // The injection shows its own syringe.
    syringe->SetActive(false);
  }
  // Only the rings of the injected side go: up hides quan1_1 and quan2_1, and Inject then fades in
  // quan3_1. The other gum keeps its own.
  for (engine::Image* ring : {up ? quan1_1.get() : quan1_2.get(), up ? quan2_1.get() : quan2_2.get()})
    if (ring) ring->object()->SetActive(false);
  StartRoutine(Inject(up, first));
}

engine::Routine GrandpaStepOneCtrl::Inject(bool up, bool first) {
  engine::SkeletonImage* anim = syringAnim.get();
  if (anim) anim->timeScale = 1;
  if (engine::Image* ring = up ? quan3_1.get() : quan3_2.get()) {
    ring->object()->SetActive(true);
    engine::FadeTo(ring, 1.f, kRingFadeTime);
  }
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayEffect(GrandpaFinkoSoundNames::SFX_prick_push_med, false, 1.f);
  // Without an animation, or with a clip of no length, the wait is skipped and the injection still
  // runs to its end, so the step cannot hang here.
  if (anim && BoneAnimUtil::Duration(anim, animationName) > 0)
    co_await BoneAnimUtil::Instance()->PlayAndWait(anim, animationName);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  // Puts at least one frame between hiding the syringe and bringing it back, even when no clip was
  // played.
  co_await engine::NextFrame{};
  if (!first) {
    // Cleared before the message, so its receivers already find the injection over.
    injecting_ = false;
    Msg::Send("SuccessSyring");
    co_return;
  }
  if (SceneObject* syringe = dragSyring.get()) {
    // Back to where it slid in, never onto the gum still to inject.
    if (SceneObject* rest = syringRestPos.get()) syringe->rect().SetPosition(rest->rect().position());
    // Shown only after the move, so it does not appear for a moment at the gum. AdaptToJaw follows
    // because the pose depends on the new local y.
    syringe->SetActive(true);
    // Dragging is allowed again but refreshPos stays false, so the returning syringe injects
    // nothing by itself.
    if (Drag* d = syringe->Get<Drag>()) d->SetEnabled(true);
    if (SyringCtrl* s = syringe->Get<SyringCtrl>()) s->AdaptToJaw();
  }
  injecting_ = false;
  // After an upper first injection the hint takes the second pair of markers; after a lower one it
  // repeats the pair used at the start.
  if (firstWasUp_)
    ShowSlideBetween(handTip.get(), handUpPos2.get(), handDownPos2.get());
  else
    ShowSlideBetween(handTip.get(), handUpPos1.get(), handDownPos1.get());
}

}  // namespace game

ENGINE_COMPONENT(game::SyringCtrl) {
  using T = game::SyringCtrl;
  type.Field("syringNode", &T::syringNode)
      .Field("boxCollider2D", &T::boxCollider2D)
      .Field("boneAnim", &T::boneAnim)
      .Field("syingNode", &T::syingNode);
}

ENGINE_COMPONENT(game::SyringGumCtrl) {
  using T = game::SyringGumCtrl;
  type.Field("glowObj", &T::glowObj)
      .Field("animationName", &T::animationName)
      .Field("pos1", &T::pos1)
      .Field("pos2", &T::pos2)
      .Field("collision", &T::collision)
      .Field("isUp", &T::isUp);
}

// The running state (count, injecting_, firstWasUp_) is not registered; the listed fields are the
// scene objects and markers the injections work with.
ENGINE_COMPONENT(game::GrandpaStepOneCtrl) {
  using T = game::GrandpaStepOneCtrl;
  type.Field("syringAnim", &T::syringAnim)
      .Field("dragSyring", &T::dragSyring)
      .Field("dragAnim", &T::dragAnim)
      .Field("dragImg", &T::dragImg)
      .Field("quan1_1", &T::quan1_1)
      .Field("quan2_1", &T::quan2_1)
      .Field("quan3_1", &T::quan3_1)
      .Field("quan1_2", &T::quan1_2)
      .Field("quan2_2", &T::quan2_2)
      .Field("quan3_2", &T::quan3_2)
      .Field("handTip", &T::handTip)
      .Field("handUpPos1", &T::handUpPos1)
      .Field("handDownPos1", &T::handDownPos1)
      .Field("handUpPos2", &T::handUpPos2)
      .Field("handDownPos2", &T::handDownPos2)
      .Field("syringRestPos", &T::syringRestPos);
}
