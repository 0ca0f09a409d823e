/*
 * Drives the drilling from two sides: drag events switch the drill's sound and animation, while
 * trigger contacts are counted by the gum stage it touches. A contact counts only from a drill
 * still in the hand and only after a short pause, and the third one cross-fades the stage into the
 * next. The next stage's collider is switched on when its fade ends, and a gum's last stage
 * reports the gum open by message.
 */
#include "game/patients/grandpaFinko/grandpa_drill.h"

#include <algorithm>

#include "engine/device/vibration.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/patients/grandpaFinko/grandpa_finko_sound_names.h"
#include "game/treatment/show_util.h"

namespace game {

using engine::Ref;
using engine::SceneObject;

// --- GrandpaDrillCtrl ----------------------------------------------------------

void GrandpaDrillCtrl::OnEnabled() {
  Drag::OnEnabled();
  FadeIn(img.get(), kFadeInTime);
}

void GrandpaDrillCtrl::OnDisabled() {
  // Hidden in the child's hand (the step is over): no drag end will come.
  SetDrilling(false);
  Drag::OnDisabled();
}

void GrandpaDrillCtrl::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  SetDrilling(true);
}

void GrandpaDrillCtrl::OnDragEnd(const engine::PointerEvent& e) {
  Drag::OnDragEnd(e);
  SetDrilling(false);
}

// Asked again on every move of a hold, so each new hold drills from its
// first move, however the last one ended.
void GrandpaDrillCtrl::SetDrilling(bool on) {
  // The old state is read before it is overwritten, so only a call that really ends drilling stops
  // the sound; a repeated false leaves it alone.
  const bool was = drilling_;
  drilling_ = on;
  if (AudioManager* audio = AudioManager::Instance()) {
    if (on)
      audio->PlayEffectIfIdle(CommonSoundNames::SFX_drilling, true);
    else if (was)
      audio->StopEffect(CommonSoundNames::SFX_drilling);
  }
  if (engine::Animator* a = animator.get()) a->SetBool(animName, on);
}

void GrandpaDrillCtrl::OnFrame(float dt) {
  Drag::OnFrame(dt);
  AimHead();
}

void GrandpaDrillCtrl::AimHead() {
  // A local y of exactly 0 counts as the lower jaw: y 12 gives the half turn and offset 234.7, y 0
  // or -12 gives no turn and offset -178.8.
  const bool upper = object()->rect().localPosition().y > 0;
  if (SceneObject* head = drillNode.get()) head->rect().SetLocalEulerAngles({upper ? 180.f : 0.f, 0, 0});
  if (engine::PolygonCollider* c = polygonCollider2D.get()) c->offset.y = upper ? kUpperColliderY : kLowerColliderY;
}

// --- GrandpaGumCtrl ------------------------------------------------------------

void GrandpaGumCtrl::OnFrame(float dt) {
  if (trigCount < kContactsPerStage)
    timeDelay = std::max(0.f, timeDelay - dt);
  else
    timeDelay = timeCount;
}

void GrandpaGumCtrl::Drilled(engine::Collider& other) {
  // Stay events keep coming while the drill rests on the gum, so the delay spaces them out: with
  // the default 0.2 s, contacts count at 0.2, 0.4 and 0.6 s at the earliest.
  if (trigCount >= kContactsPerStage || timeDelay > 0) return;
  if (other.object()->name() != "drillObj") return;
  // A drill let go of drills no more (it may slide home across a gum).
  if (const Drag* drill = other.object()->Get<Drag>(); drill && !drill->refreshPos) return;
  engine::Vibration::Vibrate();
  timeDelay = timeCount;
  // The guard at the top refuses contacts from the third on, so MoveOn runs once per stage.
  if (++trigCount == kContactsPerStage) MoveOn();
}

void GrandpaGumCtrl::MoveOn() {
  // The fade ends after this call has returned, so its callback holds a Ref and checks that the
  // stage still exists.
  Ref<GrandpaGumCtrl> self(this);
  if (engine::Image* cur = curShow.get()) {
    engine::FadeTo(cur, 0.f, kFadeTime).OnDone([self] {
      GrandpaGumCtrl* stage = self.get();
      if (!stage) return;
      if (stage->isLast) {
        SetShown(stage->guideObj, false);
        Msg::Send("GrandpaGumComplete");
      }
      stage->object()->SetActive(false);
    });
  } else {
    // With no picture to fade, the stage ends at once in the same order: guide hidden, message
    // sent, object switched off.
    if (isLast) {
      SetShown(guideObj, false);
      Msg::Send("GrandpaGumComplete");
    }
    object()->SetActive(false);
  }
  if (engine::Image* next = nextShow.get()) {
    next->object()->SetActive(true);
    // Alpha goes to 0 before the fade so the next stage does not flash up at full strength.
    next->SetAlpha(0);
    Ref<engine::Image> nextRef(next);
    engine::FadeTo(next, 1.f, kFadeTime).OnDone([nextRef] {
      if (engine::Image* n = nextRef.get())
        if (engine::Collider* c = n->object()->Get<engine::Collider>()) c->SetEnabled(true);
    });
  }
}

}  // namespace game

ENGINE_COMPONENT(game::GrandpaDrillCtrl) {
  using T = game::GrandpaDrillCtrl;
  type.Base<game::Drag>()
      .Field("drillNode", &T::drillNode)
      .Field("polygonCollider2D", &T::polygonCollider2D)
      .Field("animator", &T::animator)
      .Field("isDrag", &T::isDrag)
      .Field("animName", &T::animName)
      .Field("img", &T::img);
}

ENGINE_COMPONENT(game::GrandpaGumCtrl) {
  using T = game::GrandpaGumCtrl;
  type.Field("curShow", &T::curShow)
      .Field("nextShow", &T::nextShow)
      .Field("trigCount", &T::trigCount)
      .Field("timeDelay", &T::timeDelay)
      .Field("timeCount", &T::timeCount)
      .Field("isLast", &T::isLast)
      .Field("guideObj", &T::guideObj);
}
