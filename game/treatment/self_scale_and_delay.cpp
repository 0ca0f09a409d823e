/*
 * Builds a repeating scale sequence on a target and keeps a reference to it, so that a new pulse
 * or Kill can end it.
 */
#include "game/treatment/self_scale_and_delay.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"

namespace game {

void SelfScaleAndDelay::OnStart() {
  // Read before the pulse starts, since the sequence returns to selfValue.
  selfValue = rect().localScale().x;
  if (isEnableAnim) PlayAddButton(object());
}

void SelfScaleAndDelay::PlayAddButton(engine::SceneObject* target) {
  // Comes before the null check, so passing no target still ends the old pulse.
  Kill();
  if (!isSelfScale) selfValue = startScale;
  if (!target) return;
  engine::TweenSequence& seq = engine::TweenSequence::Create();
  seq.Append(engine::ScaleTo(target, addValue, jumpTime))
      .Append(engine::ScaleTo(target, selfValue, jumpTime))
      .Append(engine::ScaleTo(target, addValue, jumpTime))
      .Append(engine::ScaleTo(target, selfValue, jumpTime));
  // Four steps of 0.5 s make a 2 s pass, which Yoyo then plays backwards.
  seq.UseEase(engine::Ease::Linear).Loop(engine::kLoopForever, engine::LoopMode::Yoyo);
  s = &seq;
}

void SelfScaleAndDelay::Kill() {
  if (engine::Tween* t = s.get()) t->Kill();
  s.reset();
}

}  // namespace game

ENGINE_COMPONENT(game::SelfScaleAndDelay) {
  type.Field("addValue", &game::SelfScaleAndDelay::addValue)
      .Field("selfValue", &game::SelfScaleAndDelay::selfValue)
      .Field("jumpTime", &game::SelfScaleAndDelay::jumpTime)
      .Field("isEnableAnim", &game::SelfScaleAndDelay::isEnableAnim)
      .Field("isSelfScale", &game::SelfScaleAndDelay::isSelfScale)
      .Field("startScale", &game::SelfScaleAndDelay::startScale);
}
