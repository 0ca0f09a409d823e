/*
 * Gates and counts the toothbrush's entries: OnFrame runs timeDelay down or holds it up depending
 * on trigCount, and OnTriggerBegin counts an entry only once that delay has reached 0.
 */
#include "game/patients/brotherFinko/tooth_bubble_ctrl.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"
#include "game/base/bone_anim_util.h"
#include "game/base/msg.h"

namespace game {

void ToothBubbleCtrl::OnFrame(float dt) {
  if (trigCount <= 1)
    timeDelay = std::max(0.f, timeDelay - dt);
  else
    timeDelay = kDelay;
}

void ToothBubbleCtrl::OnTriggerBegin(engine::Collider& other) {
  if (other.object()->name() != kBrushName || timeDelay > 0) return;
  // Testing for exactly 2 also drops a third entry that arrives before OnFrame has raised the
  // delay again.
  if (++trigCount != 2) return;
  if (engine::SkeletonImage* foam = bubbleAnim.get()) {
    foam->object()->SetActive(true);
    foam->SetEnabled(true);
    if (BoneAnimUtil* anim = BoneAnimUtil::Instance()) anim->PlayList(foam, {"animation", "idle"}, true);
  }
  Msg::Send("ShowBubble");
}

}  // namespace game

ENGINE_COMPONENT(game::ToothBubbleCtrl) {
  using T = game::ToothBubbleCtrl;
  type.Field("trigCount", &T::trigCount).Field("timeDelay", &T::timeDelay).Field("bubbleAnim", &T::bubbleAnim);
}
