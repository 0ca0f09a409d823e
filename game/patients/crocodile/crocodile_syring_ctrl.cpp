/*
 * Drains the pustules with a draggable syringe. A pustule touched by the syringe starts its own
 * Burst() and sends "PushSyring"; CrocodileSyringCtrl answers with one stroke of the plunger and a
 * delayed chime, and after the last stroke sends "SuccessSyring". The two classes share no state:
 * the syringe counts strokes without knowing which pustule burst, and the pustule knows the
 * syringe only by its object's name.
 */
#include "game/patients/crocodile/crocodile_syring_ctrl.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"
#include "engine/skeleton/animation_state.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/patients/crocodile/crocodile_sound_names.h"
#include "game/sound/audio_manager.h"
#include "game/patients/crocodile/crocodile_sound_names.h"

namespace game {

// --- CrocodileSyringCtrl ----------------------------------------------------------

void CrocodileSyringCtrl::OnWake() {
  Drag::OnWake();
  Msg::Add("PushSyring", this, &CrocodileSyringCtrl::PushSyring);
}

void CrocodileSyringCtrl::OnEnabled() {
  Drag::OnEnabled();
  if (engine::SkeletonImage* syringe = animUp.get()) {
    // Alpha is set to 0 first so that each showing fades in from nothing, whatever value was left
    // from before.
    syringe->SetAlpha(0);
    engine::FadeTo(syringe, 1.f, kFadeInSeconds);
  }
}

void CrocodileSyringCtrl::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  Msg::Send("HideGuide");
}

void CrocodileSyringCtrl::OnFrame(float dt) {
  Drag::OnFrame(dt);
  // The same y gives the needle's position, its turn and the trigger offset, so the box stays with
  // the drawn needle. Exactly 0 counts as the lower jaw.
  const bool upper = object()->rect().localPosition().y > 0;
  if (engine::SceneObject* node = syringUpNode.get()) {
    node->rect().SetLocalPosition(upper ? kUpperNodePos : kLowerNodePos);
    // Set whole: an x half-turn reads back as y and z half-turns.
    node->rect().SetLocalEulerAngles({upper ? 0.f : 180.f, 0.f, 0.f});
  }
  if (engine::BoxCollider* box = boxCollider2D.get()) box->offset = upper ? kUpperOffset : kLowerOffset;
}

void CrocodileSyringCtrl::PushSyring() {
  // Full after five pushes: a further burst neither moves the plunger nor
  // announces the step's end a second time.
  if (count >= kPushes) return;
  if (engine::SkeletonImage* syringe = animUp.get(); syringe && syringe->state()) {
    // All strokes are slices of one animation. With count at 2, the third stroke plays from 2 to 3
    // times kPushSeconds, starting where the second ended. This is why count is raised only
    // afterwards.
    if (engine::TrackEntry* entry = syringe->state()->SetAnimation(0, "animation", false)) {
      entry->SetAnimationStart(kPushSeconds * float(count));
      entry->SetAnimationEnd(kPushSeconds * float(count + 1));
    }
  }
  ++count;
  if (AudioManager* audio = Audio()) audio->PlayEffect(CrocodileSoundName::SFX_extrack_swollen, false, 1.f);
  // The number is passed by value because count may rise again while the routine waits. Every
  // stroke gets its chime, but only the one numbered kPushes goes on to report success.
  StartRoutine(AfterPush(count));
}

engine::Routine CrocodileSyringCtrl::AfterPush(int push) {
  co_await WaitHelper::GetWait(kChimeAfter);
  if (AudioManager* audio = Audio()) audio->PlayCommoneEffect(CommonSoundNames::SFX_shining_dlingling, false);
  if (push != kPushes) co_return;
  co_await WaitHelper::GetWait(kSuccessAfter);
  Msg::Send("SuccessSyring");
}

// --- CrocodilePusCtrl ----------------------------------------------------------------

void CrocodilePusCtrl::OnFrame(float dt) {
  // The delay runs down only before the first counted entry. After that it is held at kDelay,
  // which keeps OnTriggerBegin() closed from the next frame on.
  if (trigCount == 0)
    timeDelay = std::max(0.f, timeDelay - dt);
  else
    timeDelay = kDelay;
}

void CrocodilePusCtrl::OnTriggerBegin(engine::Collider& other) {
  if (timeDelay > 0 || other.object()->name() != CrocodileSyringCtrl::kObjectName) return;
  ++trigCount;
  // Set at the touch, not at the end of Burst(), so the pustule counts as done while its pictures
  // are still fading.
  burst_ = true;
  StartRoutine(Burst());
  Msg::Send("PushSyring");
}

engine::Routine CrocodilePusCtrl::Burst() {
  // The stages fade in this order, from the large pustule to the last middle picture, each
  // starting kStageGap after the one before. A missing picture still takes its wait, so the timing
  // stays the same.
  const engine::Ref<engine::Image> stages[] = {large_pustuleImg, pusMid1Img, pusMid2Img, pusMid3Img};
  for (size_t i = 0; i < std::size(stages); ++i) {
    if (engine::Image* img = stages[i].get()) engine::FadeTo(img, 0.f, kStageFade);
    // The first three stages wait kStageGap and the fourth kLastGap, after which the marker and
    // all four pictures are switched off.
    co_await WaitHelper::GetWait(i + 1 < std::size(stages) ? kStageGap : kLastGap);
  }
  if (engine::SceneObject* guide = guideObj.get()) guide->SetActive(false);
  for (const engine::Ref<engine::Image>& stage : stages)
    if (engine::Image* img = stage.get()) img->object()->SetActive(false);
}

}  // namespace game

ENGINE_COMPONENT(game::CrocodileSyringCtrl) {
  using T = game::CrocodileSyringCtrl;
  type.Base<game::Drag>()
      .Field("syringUpNode", &T::syringUpNode)
      .Field("boxCollider2D", &T::boxCollider2D)
      .Field("animUp", &T::animUp)
      .Field("count", &T::count);
}

ENGINE_COMPONENT(game::CrocodilePusCtrl) {
  using T = game::CrocodilePusCtrl;
  type.Field("large_pustuleImg", &T::large_pustuleImg)
      .Field("pusMid1Img", &T::pusMid1Img)
      .Field("pusMid2Img", &T::pusMid2Img)
      .Field("pusMid3Img", &T::pusMid3Img)
      .Field("pusImg", &T::pusImg)
      .Field("trigCount", &T::trigCount)
      .Field("timeDelay", &T::timeDelay)
      .Field("guideObj", &T::guideObj);
}
