/*
 * Times how long a contact rests on a removable piece and, once it has lasted long enough, hands
 * the piece to the tweezers.
 */
#include "game/treatment/brother_finko_thorn_ctrl.h"

#include "engine/assets/sprite_field.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "game/treatment/brother_finko_tweezer_ctrl.h"

namespace game {

void BrotherFinkoThornCtrl::OnTriggerBegin(engine::Collider&) { stayTime = 0; }
void BrotherFinkoThornCtrl::OnTriggerEnd(engine::Collider&) { stayTime = 0; }

void BrotherFinkoThornCtrl::OnTriggerStay(engine::Collider& other) {
  BrotherFinkoTweezerCtrl* tweezers = tweezerCtrld.get();
  // Returning here leaves stayTime as it stands; only a contact that begins or ends clears it.
  if (isSuccess || !tweezers || tweezers->tweezersState != TweezersState::Open) return;
  // Contacts go on once per fixed step.
  engine::Runtime* rt = engine::Runtime::Current();
  stayTime += rt ? rt->time().fixedDeltaTime : 0.02f;
  // At 0.02 s a step this takes about 25 steps. The time keeps growing afterwards, so the checks
  // below are tried again on each further step.
  if (stayTime <= kHoldSeconds) return;
  engine::SceneObject* piece = thornTra.get();
  if (!piece || !piece->activeInHierarchy()) return;
  if (other.object()->name().find("tweezersCenterNode") == std::string::npos) return;
  if (engine::SceneObject* guide = guideObj.get()) guide->SetActive(false);
  // Passes this piece along so the tweezers know which one to take.
  tweezers->Clamp(this);
}

}  // namespace game

ENGINE_COMPONENT(game::BrotherFinkoThornCtrl) {
  using T = game::BrotherFinkoThornCtrl;
  type.Field("thornTra", &T::thornTra)
      .Field("tweezerSprite", &T::tweezerSprite)
      .Field("tweezerCtrld", &T::tweezerCtrld)
      .Field("isSuccess", &T::isSuccess)
      .Field("guideObj", &T::guideObj)
      .Field("stayTime", &T::stayTime);
}
