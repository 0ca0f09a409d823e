/*
 * Compares the base's refreshPos, set while the tool is held, with the state of the shaking on
 * each frame, and starts or stops the bit to match. The sound hangs on the drag events instead, so
 * a drill held without moving shakes but does not start its sound. The bus messages only set
 * isTrigger, which nothing here reads.
 */
#include "game/treatment/dental_drill.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"
#include "game/treatment/tool_facing.h"

namespace game {

void DentalDrillMchineSisterFinko::OnWake() {
  Drag::OnWake();
  Msg::Add("TriggerEnterSisterFinko", this, &DentalDrillMchineSisterFinko::TriggerEnterSisterFinko);
  Msg::Add("TriggerExitSisterFinko", this, &DentalDrillMchineSisterFinko::TriggerExitSisterFinko);
}

void DentalDrillMchineSisterFinko::OnFrame(float dt) {
  Drag::OnFrame(dt);
  FaceBySide(object(), machine.get(), 0.f, kLeftPicturePos, kLeftPictureRotation, kRightPicturePos,
             kRightPictureRotation);
  if (refreshPos) {
    // The flag keeps a hold to one tween. Without a bit it stays false, and the start is tried
    // again on the next frame.
    if (!isAnimation) StartShaking();
  } else if (isAnimation || shake_) {
    StopShaking();
  }
}

void DentalDrillMchineSisterFinko::StartShaking() {
  engine::SceneObject* bit = dentalImg.get();
  if (!bit) return;
  isAnimation = true;
  // The tween runs from where the bit is now, so it must be at yuanPos first for the yoyo to swing
  // between the two points. At 0.05 s a stroke, there and back takes 0.1 s.
  bit->rect().SetLocalPosition(yuanPos);
  shake_ = &engine::MoveLocalTo(bit, dentalPos, moveTime).Loop(engine::kLoopForever, engine::LoopMode::Yoyo);
}

void DentalDrillMchineSisterFinko::StopShaking() {
  // Cleared on every release, so the next hold shakes again.
  isAnimation = false;
  // Killed before the bit is put back, or the tween could move it away again.
  if (engine::Tween* t = shake_.get()) t->Kill();
  shake_ = {};
  if (engine::SceneObject* bit = dentalImg.get()) bit->rect().SetLocalPosition(yuanPos);
}

void DentalDrillMchineSisterFinko::OnDisabled() {
  Drag::OnDisabled();
  // A tool disabled in mid-hold cannot count on another frame to stop the shaking.
  StopShaking();
}

void DentalDrillMchineSisterFinko::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  // Drag moves come in quick succession; starting only when idle keeps the loops from piling up.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectIfIdle(CommonSoundNames::SFX_drilling, true);
}

void DentalDrillMchineSisterFinko::OnDragEnd(const engine::PointerEvent& e) {
  Drag::OnDragEnd(e);
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(CommonSoundNames::SFX_drilling);
}

}  // namespace game

ENGINE_COMPONENT(game::DentalDrillMchineSisterFinko) {
  using T = game::DentalDrillMchineSisterFinko;
  type.Base<game::Drag>()
      .Field("dentalImg", &T::dentalImg)
      .Field("dentalPos", &T::dentalPos)
      .Field("moveTime", &T::moveTime)
      .Field("yuanPos", &T::yuanPos)
      .Field("machine", &T::machine);
}
