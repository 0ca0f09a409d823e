/*
 * Fades an image out and in from a routine that each enabling starts and StopFade ends.
 */
#include "game/treatment/self_fade.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/wait_helper.h"

namespace game {

void SelfFade::OnWake() { fadeImg = object()->Get<engine::Image>(); }

void SelfFade::OnEnabled() { fadeRoutine = StartRoutine(Pulse()); }

engine::Routine SelfFade::Pulse() {
  // With fadeCount 2 the loop runs twice, about 3.2 s in all.
  for (int played = 0; fadeCount == 0 || played < fadeCount; ++played) {
    if (!fadeImg) co_return;
    engine::FadeTo(fadeImg.get(), 0.f, kFadeTime);
    co_await WaitHelper::GetWait(kFadeTime);
    // The image may have been destroyed during the wait, so it is tested again before use.
    if (!fadeImg) co_return;
    engine::FadeTo(fadeImg.get(), 1.f, kFadeTime);
    co_await WaitHelper::GetWait(kFadeTime);
  }
}

void SelfFade::StopFade() {
  // The routine ends first, or its next step would start a fade against the one below.
  StopRoutine(fadeRoutine);
  fadeRoutine = {};
  if (engine::Image* img = fadeImg.get()) engine::FadeTo(img, 1.f, 1.f);
}

}  // namespace game

ENGINE_COMPONENT(game::SelfFade) {
  type.Field("fadeImg", &game::SelfFade::fadeImg).Field("fadeCount", &game::SelfFade::fadeCount);
}
