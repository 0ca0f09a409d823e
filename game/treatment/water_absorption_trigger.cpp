/*
 * Runs the suction step from the tube's entrance to the final message. BringSuctionTube slides the
 * tube in and hands it to the child; a contact with the pool then takes it back, and the Absorb
 * routine times dip, sucking and return by waits rather than by the ends of the tweens. The two
 * routines meet in triggerLock: the pool's collider is already on during the slide, so a contact
 * can come before the hand-over.
 */
#include "game/treatment/water_absorption_trigger.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/animation_util.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"
#include "game/treatment/hand_slide.h"
#include "game/treatment/show_util.h"

namespace game {

namespace {
constexpr const char* kAbsorbing = CommonSoundNames::SFX_absorbing_water;
// Serves as both the tween's length and the wait after it, so the announcement falls when the tool
// is home.
constexpr float kReturnTime = 0.5f;
}  // namespace

engine::SceneObject* WaterAbsorptionTrigger::Tool() const {
  Drag* drag = dragObj.get();
  return drag ? drag->object() : object();
}

// Taken once, so later slides and drags don't change where Absorb puts the tool back.
void WaterAbsorptionTrigger::OnStart() { startPos = Tool()->rect().localPosition(); }

// Absorb stops the effect only at its end; leaving in the middle of the sucking needs this stop.
void WaterAbsorptionTrigger::OnDisabled() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(kAbsorbing);
}

void WaterAbsorptionTrigger::OnTriggerBegin(engine::Collider& other) {
  if (triggerLock || other.object()->name() != "water") return;
  // Set before the routine starts, so a second contact during its waits can't start another one.
  triggerLock = true;
  if (Drag* drag = dragObj.get()) {
    // The tweens in Absorb need the tool to themselves, so the hold ends before they begin.
    drag->refreshPos = false;
    drag->SetEnabled(false);
  }
  StartRoutine(Absorb());
}

engine::Routine WaterAbsorptionTrigger::Absorb() {
  AudioManager* audio = AudioManager::Instance();
  AnimationUtil* anim = AnimationUtil::Instance();
  engine::SceneObject* tool = Tool();
  if (audio) audio->StopVoice(true);
  if (anim) anim->Play(waterAbsorptionAnim.get(), "xishui", true);
  if (audio) audio->PlayEffectIfIdle(kAbsorbing, true);
  if (anim) anim->Play(waterAnim.get(), "small", false);
  // Only y moves; x stays where the contact happened. The dip runs inside waitTime: with waitTime
  // 2 and dragMoveTime 0.5 the tool stays down for 1.5 s. Without dragDownPos it sucks in place.
  if (engine::SceneObject* down = dragDownPos.get())
    engine::MoveLocalAxisTo(tool, engine::Axis::Y, down->rect().localPosition().y, dragMoveTime);
  co_await WaitHelper::GetWait(waitTime);

  if (anim) anim->Play(waterAbsorptionAnim.get(), "xishui-idle", true);
  engine::MoveLocalTo(tool, startPos, kReturnTime);
  co_await WaitHelper::GetWait(kReturnTime);

  Msg::Send("WaterAbsorptionWorkOver");
  // Fetched again because the manager may have gone during the waits.
  if ((audio = AudioManager::Instance())) audio->StopEffect(kAbsorbing);
  if (engine::SkeletonImage* g = waterAnim.get()) g->object()->SetActive(false);
  if (engine::SkeletonImage* g = waterAbsorptionAnim.get()) g->object()->SetActive(false);
}

// The entry is taken by value: the routine outlives the caller's temporary, and a reference would
// dangle after the wait.
engine::Routine BringSuctionTube(SuctionEntry entry) {
  if (Drag* tube = entry.tube.get()) SlideIn(tube->object(), entry.pos.get(), entry.seconds);
  if (engine::Collider* water = entry.water.get()) water->SetEnabled(true);
  co_await WaitHelper::GetWait(entry.seconds);
  Drag* tube = entry.tube.get();
  const WaterAbsorptionTrigger* mouth = tube ? tube->object()->Get<WaterAbsorptionTrigger>() : nullptr;
  // Absorb already moves the tube here; enabling the drag would let the finger pull against it.
  if (mouth && mouth->triggerLock) co_return;
  ShowSlideBetween(entry.hint.get(), entry.hintFrom.get(), entry.hintTo.get());
  if (tube) tube->SetEnabled(true);
}

}  // namespace game

ENGINE_COMPONENT(game::WaterAbsorptionTrigger) {
  using T = game::WaterAbsorptionTrigger;
  type.Field("waterAnim", &T::waterAnim)
      .Field("waterAbsorptionAnim", &T::waterAbsorptionAnim)
      .Field("dragObj", &T::dragObj)
      .Field("waitTime", &T::waitTime)
      .Field("dragMoveTime", &T::dragMoveTime)
      .Field("dragDownPos", &T::dragDownPos)
      .Field("triggerLock", &T::triggerLock);
}
