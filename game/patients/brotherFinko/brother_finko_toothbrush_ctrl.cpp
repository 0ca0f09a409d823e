/*
 * Combines a scripted demonstration with frame-by-frame placement of the brush. On start a
 * coroutine moves the object around its recorded position, while drag events only control the
 * brushing sound. Whatever moves the brush, the frame update reads its local position and picks
 * the visible head, its facing and the collider offset from the quadrant it is in.
 */
#include "game/patients/brotherFinko/brother_finko_toothbrush_ctrl.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/wait_helper.h"
#include "game/patients/brotherFinko/brother_finko_sound_names.h"
#include "game/sound/audio_manager.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 1.f;
}

void BrotherFinkoToothbrushCtrl::OnStart() {
  Drag::OnStart();
  startPosition = object()->rect().position();
  StartRoutine(Wiggle());
}

// Each wait equals the tween's duration, so one move ends before the next begins. With the
// defaults, four moves of 0.4 s and the return home take 2 s.
engine::Routine BrotherFinkoToothbrushCtrl::Wiggle() {
  const glm::vec3 side = object()->rect().right() * distance;
  for (int i = 0; i < repetitions; ++i) {
    for (glm::vec3 to : {startPosition + side, startPosition - side}) {
      engine::MoveTo(object(), to, duration).UseEase(engine::Ease::InOutSine);
      co_await WaitHelper::GetWait(duration);
    }
  }
  engine::MoveTo(object(), startPosition, duration).UseEase(engine::Ease::InOutSine);
}

void BrotherFinkoToothbrushCtrl::FadeImages(float alpha) {
  for (engine::Image* img : {upImg.get(), downImg.get()})
    if (img) engine::FadeTo(img, alpha, kFadeSeconds);
}

void BrotherFinkoToothbrushCtrl::OnEnabled() {
  Drag::OnEnabled();
  FadeImages(1.f);
}

void BrotherFinkoToothbrushCtrl::OnDisabled() {
  Drag::OnDisabled();
  FadeImages(0.f);
}

void BrotherFinkoToothbrushCtrl::OnDragMove(const engine::PointerEvent& e) {
  Drag::OnDragMove(e);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayEffectIfIdle(BrotherFinkoSoundNames::SFX_brush_teeth, true);
}

void BrotherFinkoToothbrushCtrl::OnDragEnd(const engine::PointerEvent& e) {
  Drag::OnDragEnd(e);
  if (AudioManager* audio = AudioManager::Instance()) audio->StopEffect(BrotherFinkoSoundNames::SFX_brush_teeth);
}

// Zero counts as left and lower. At local (50, -20) the lower head shows, turned 180 degrees, and
// the offset is (220, -106.2). The demo's BrushPlaceFor inverts these offsets: for a spot at x 300
// it puts the brush at 80, so the two must change together.
void BrotherFinkoToothbrushCtrl::OnFrame(float dt) {
  Drag::OnFrame(dt);
  const glm::vec3 local = object()->rect().localPosition();
  const bool upper = local.y > 0;
  const bool rightSide = local.x > 0;
  engine::SceneObject* shown = upper ? upperNode.get() : lowerNode.get();
  if (engine::SceneObject* hidden = upper ? lowerNode.get() : upperNode.get()) hidden->SetActive(false);
  if (shown) {
    shown->SetActive(true);
    glm::vec3 euler = shown->rect().localEulerAngles();
    euler.y = (upper == rightSide) ? 0.f : 180.f;
    shown->rect().SetLocalEulerAngles(euler);
  }
  if (engine::BoxCollider* box = boxCollider2D.get())
    box->offset = {rightSide ? kOffsetRightX : kOffsetLeftX, upper ? kOffsetUpperY : kOffsetLowerY};
}

}  // namespace game

ENGINE_COMPONENT(game::BrotherFinkoToothbrushCtrl) {
  using T = game::BrotherFinkoToothbrushCtrl;
  type.Base<game::Drag>()
      .Field("upperNode", &T::upperNode)
      .Field("lowerNode", &T::lowerNode)
      .Field("boxCollider2D", &T::boxCollider2D)
      .Field("upImg", &T::upImg)
      .Field("downImg", &T::downImg)
      .Field("duration", &T::duration)
      .Field("distance", &T::distance)
      .Field("repetitions", &T::repetitions)
      .Field("startPosition", &T::startPosition);
}
