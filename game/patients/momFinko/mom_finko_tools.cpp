/*
 * Lets the player clean teeth with two dragged tools, a grinder and an irrigator, over pieces that
 * clear themselves. Trigger contacts drive the pieces: each checks the name of the collider
 * touching it, runs one fade routine and reports through Msg. The grinder counts its reports and
 * announces the end once, while a flake also brackets each spraying contact with a start and a
 * stop message. The held flag refreshPos gates the grinder's vibration and the washing, but the
 * grinding itself doesn't test it. Flakes need their finishNum before OnStart, where their
 * clearing time is worked out once.
 */
#include "game/patients/momFinko/mom_finko_tools.h"

#include <algorithm>

#include "engine/device/vibration.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"

namespace game {

namespace {
}  // namespace

// --- TeetherMachine -----------------------------------------------------------------------

void TeetherMachine::OnStart() {
  Drag::OnStart();
  // The resting positions must be read before any vibration starts, because StopVibrating puts the
  // heads back to them; a later reading could catch a head in mid-swing.
  if (engine::SceneObject* h = head1.get()) headPos1 = h->rect().localPosition();
  if (engine::SceneObject* h = head2.get()) headPos2 = h->rect().localPosition();
  Msg::Add("TeetherMachineFinishListen", this, &TeetherMachine::TeetherMachineFinishListen);
}

void TeetherMachine::OnFrame(float dt) {
  Drag::OnFrame(dt);
  // The sign of the local y picks the half of the mouth; exactly 0 counts as the upper teeth.
  const bool lower = object()->rect().localPosition().y < 0;
  if (engine::SceneObject* d = downObj.get()) d->SetActive(lower);
  if (engine::SceneObject* u = upObj.get()) u->SetActive(!lower);
  if (refreshPos) {
    // isAnimation lets the endless tweens start once per hold; without it every held frame would
    // add another pair.
    if (!isAnimation) StartVibrating();
  } else {
    // Runs on every frame the tool isn't held, so the heads are pinned to their resting positions
    // then and nothing else can move them.
    StopVibrating();
  }
}

void TeetherMachine::StartVibrating() {
  isAnimation = true;
  auto swing = [this](engine::SceneObject* head, engine::SceneObject* to) {
    if (!head || !to) return;
    // Yoyo runs there and back: at the default moveTime of 0.05 a full swing takes 0.1 s. The loop
    // has no end of its own, so StopVibrating has to kill it.
    engine::MoveLocalTo(head, to->rect().localPosition(), moveTime).Loop(engine::kLoopForever, engine::LoopMode::Yoyo);
  };
  swing(head1.get(), head1PosTrans.get());
  swing(head2.get(), head2PosTrans.get());
}

void TeetherMachine::StopVibrating() {
  isAnimation = false;
  if (engine::SceneObject* h = head1.get()) {
    // Kill first, then reset: a tween still alive would move the head away again.
    engine::KillTweensOf(h);
    h->rect().SetLocalPosition(headPos1);
  }
  if (engine::SceneObject* h = head2.get()) {
    engine::KillTweensOf(h);
    h->rect().SetLocalPosition(headPos2);
  }
}

void TeetherMachine::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  // Move events come many times in a drag; the idle check keeps the drilling sound from restarting
  // on each one.
  if (AudioManager* audio = Audio()) audio->PlayEffectIfIdle(CommonSoundNames::SFX_drilling, true);
}

void TeetherMachine::OnDragEnd(const engine::PointerEvent& e) {
  Drag::OnDragEnd(e);
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_drilling);
}

void TeetherMachine::TeetherMachineFinishListen() {
  if (finished_) return;
  // With finishNum 4, reports 1 to 3 return here and the 4th sends the message. A finishNum of 0
  // or less acts like 1, as the first report already passes.
  if (++finishCount < finishNum) return;
  finished_ = true;
  Msg::Send("TeetherMachineFinish");
}

// --- MomFinkoTartarStepOne ------------------------------------------------------------------

void MomFinkoTartarStepOne::Ground(engine::Collider& other) {
  // Only the grinder's head works on a deposit: another tool passing over it
  // neither shakes the phone nor grinds.
  if (other.object()->name() != kHeadName) return;
  // Comes before the isSuccessful test, so the phone keeps shaking while the head stays on a
  // deposit that is already fading.
  engine::Vibration::Vibrate();
  if (isSuccessful) return;
  if (engine::SkeletonImage* dust = grindAnim.get()) dust->SetEnabled(true);
  clearTimeCount = clock_.Tick();
  if (!clock_.Reached(kGrindTime)) return;
  // Set before the fade starts: contacts go on during it, and this flag keeps them from starting a
  // second Clear and a second report.
  isSuccessful = true;
  if (engine::SkeletonImage* dust = grindAnim.get()) dust->SetEnabled(false);
  // With the default clearTime of 1 the chime waits 1 - 0.4 = 0.6 s; a fade shorter than 0.4 s
  // gives 0 instead of a negative delay.
  if (AudioManager* audio = Audio())
    audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, std::max(clearTime - kShineBeforeEnd, 0.f),
                             false);
  StartRoutine(Clear());
}

engine::Routine MomFinkoTartarStepOne::Clear() {
  if (engine::Image* picture = img.get()) engine::FadeTo(picture, 0.f, clearTime);
  co_await WaitHelper::GetWait(clearTime);
  Msg::Send("TeetherMachineFinishListen");
  object()->SetActive(false);
}

void MomFinkoTartarStepOne::OnTriggerEnd(engine::Collider& other) {
  if (other.object()->name() != kHeadName) return;
  if (engine::SkeletonImage* dust = grindAnim.get()) dust->SetEnabled(false);
}

// --- MomFinkoTartarStepTwo ------------------------------------------------------------------

void MomFinkoTartarStepTwo::OnStart() {
  // Each flake's part of the water, in seconds of it: the parts add up to
  // the full water whatever the number of flakes.
  OralIrrigator* jet = drag.get();
  WaterLevel* level = jet ? jet->Level() : nullptr;
  // At least 1, so an unset finishNum of 0 can't divide by zero. Without a water level the total
  // is taken as 4 s: 5 flakes get 0.8 s each.
  const float parts = std::max(finishNum, 1.f);
  clearTime = level ? (level->full() - level->emptyTime) / parts : 4.f / parts;
}

void MomFinkoTartarStepTwo::Sprayed(engine::Collider& other) {
  OralIrrigator* jet = drag.get();
  // Contact alone isn't enough, the irrigator must be held. Since OnTriggerStay calls this too,
  // picking the tool up with its jet already on the flake also counts.
  if (other.object()->name() != kJetName || !jet || !jet->refreshPos) return;
  if (!isFirstUse) {
    isFirstUse = true;
    StartRoutine(Clear());
  }
  // The lock pairs the messages: one "ClearTrigger" per contact, however many stay calls follow,
  // and one "StopClearTrigger" from OnTriggerEnd or Clear, whichever comes first.
  if (triggerLock) return;
  triggerLock = true;
  Msg::Send("ClearTrigger", engine::Ref<engine::SceneObject>(object()));
}

void MomFinkoTartarStepTwo::OnTriggerEnd(engine::Collider& other) {
  if (other.object()->name() != kJetName) return;
  // Only a contact that sprayed has something to stop.
  if (!triggerLock) return;
  triggerLock = false;
  Msg::Send("StopClearTrigger");
}

engine::Routine MomFinkoTartarStepTwo::Clear() {
  // The fade stops at kWashedAlpha, so the flake is still faintly visible until SetActive(false)
  // below removes it.
  if (engine::Image* picture = img.get()) engine::FadeTo(picture, kWashedAlpha, clearTime);
  co_await WaitHelper::GetWait(clearTime);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  // Hidden, the flake hears no end of the jet's contact: it ends it here.
  if (triggerLock) {
    triggerLock = false;
    Msg::Send("StopClearTrigger");
  }
  object()->SetActive(false);
  Msg::Send("OralIrrigatorFinishListen");
}

// --- MomFinkoWaterCtrl ----------------------------------------------------------------------

void MomFinkoWaterCtrl::OnStart() { yuanPos = object()->rect().localPosition(); }

void MomFinkoWaterCtrl::OnFrame(float) {
  engine::SkeletonImage* water = waterAnim.get();
  // A new round starts only after the last one has ended. Hiding the animation blocks the next
  // round but doesn't cut short the one under way.
  if (!water || !water->IsActiveAndEnabled() || moving()) return;
  moveRoutine = StartRoutine(Wander());
}

engine::Routine MomFinkoWaterCtrl::Wander() {
  for (const engine::Ref<engine::SceneObject>& to : {pos1, pos2, pos3}) {
    if (engine::SceneObject* p = to.get()) engine::MoveLocalTo(object(), p->rect().localPosition(), moveTime);
    // Waiting out each move keeps the three from competing for the same object. A missing point
    // still takes its moveTime, so a round lasts 3 s at the default of 1.
    co_await WaitHelper::GetWait(moveTime);
  }
}

// --- OralIrrigatorMomFinko ------------------------------------------------------------------

void OralIrrigatorMomFinko::OnFrame(float dt) {
  OralIrrigator::OnFrame(dt);
  // Placed after the base's frame work, so that the half of the mouth is judged by the position
  // the irrigator has once that is done.
  PlaceJet();
}

void OralIrrigatorMomFinko::PlaceJet() {
  engine::SceneObject* jet = waterJet.get();
  if (!jet) return;
  if (object()->rect().localPosition().y < 0) {
    jet->rect().SetLocalPosition({705, -943, 0});
    jet->rect().SetLocalEulerAngles({0, 180, -28.8f});
  } else {
    jet->rect().SetLocalPosition({287, -1131, 0});
    jet->rect().SetLocalEulerAngles({0, 180, -6.1f});
  }
}

void OralIrrigatorMomFinko::OnDragMove(const engine::PointerEvent& e) {
  OralIrrigator::OnDragMove(e);
  if (AudioManager* audio = Audio()) audio->PlayEffectIfIdle(CommonSoundNames::SFX_squirt, true);
}

void OralIrrigatorMomFinko::OnDragEnd(const engine::PointerEvent& e) {
  OralIrrigator::OnDragEnd(e);
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_squirt);
}

void OralIrrigatorMomFinko::TouchEnd() {
  OralIrrigator::TouchEnd();
  if (AudioManager* audio = Audio()) audio->StopEffect(CommonSoundNames::SFX_squirt);
}

void OralIrrigatorMomFinko::SecondPieceComing() {
  if (engine::SkeletonImage* water = waterAnim.get())
    engine::MoveLocalAxisTo(water->object(), engine::Axis::Y, kSecondWaterY, kWaterMoveTime);
  // Wandering is enabled right away, without waiting for the water's slide to kSecondWaterY to
  // end.
  if (MomFinkoWaterCtrl* wander = momFinkoWaterCtrl.get()) wander->SetEnabled(true);
}

}  // namespace game

ENGINE_COMPONENT(game::TeetherMachine) {
  using T = game::TeetherMachine;
  type.Base<game::Drag>()
      .Field("upObj", &T::upObj)
      .Field("downObj", &T::downObj)
      .Field("head1", &T::head1)
      .Field("head2", &T::head2)
      .Field("head1PosTrans", &T::head1PosTrans)
      .Field("head2PosTrans", &T::head2PosTrans)
      .Field("moveTime", &T::moveTime)
      .Field("finishNum", &T::finishNum);
}

ENGINE_COMPONENT(game::MomFinkoTartarStepOne) {
  using T = game::MomFinkoTartarStepOne;
  type.Field("grindAnim", &T::grindAnim).Field("img", &T::img).Field("clearTime", &T::clearTime);
}

ENGINE_COMPONENT(game::MomFinkoTartarStepTwo) {
  using T = game::MomFinkoTartarStepTwo;
  // clearTime isn't a content field here, unlike the deposit's, because OnStart always overwrites
  // it with the flake's share of the water.
  type.Field("img", &T::img).Field("finishNum", &T::finishNum).Field("drag", &T::drag);
}

ENGINE_COMPONENT(game::MomFinkoWaterCtrl) {
  using T = game::MomFinkoWaterCtrl;
  type.Field("waterAnim", &T::waterAnim)
      .Field("pos1", &T::pos1)
      .Field("pos2", &T::pos2)
      .Field("pos3", &T::pos3)
      .Field("moveTime", &T::moveTime);
}

ENGINE_COMPONENT(game::OralIrrigatorMomFinko) {
  type.Base<game::OralIrrigator>().Field("momFinkoWaterCtrl", &game::OralIrrigatorMomFinko::momFinkoWaterCtrl);
}
