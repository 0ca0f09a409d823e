/*
 * Drives a held light with two routines of which one runs at a time. Each switch stops the
 * opposite routine before starting its own. A stopped routine never reaches its last line, so the
 * switch that stops it also clears its running flag.
 */
#include "game/treatment/curing_light.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"

namespace game {

void CuringLight::SwitchOn() {
  if (isWork) return;
  isWork = true;
  if (showRunning_) return;
  if (hideRunning_) {
    StopRoutine(hideRoutine);
    hideRunning_ = false;
  }
  showRunning_ = true;
  showRoutine = StartRoutine(Show());
}

void CuringLight::SwitchOff() {
  if (!isWork) return;
  isWork = false;
  if (hideRunning_) return;
  if (showRunning_) {
    StopRoutine(showRoutine);
    showRunning_ = false;
  }
  hideRunning_ = true;
  hideRoutine = StartRoutine(Hide());
}

engine::Routine CuringLight::Show() {
  if (engine::Image* beam = blueLight.get()) {
    // A fade-out still running from a quick release would hide the beam later.
    engine::KillTweensOf(beam);
    beam->object()->SetActive(true);
    engine::FadeTo(beam, 1.f, 0.5f);
  }
  SwitchedOn();
  if (AudioManager* audio = Audio()) audio->PlayEffectIfIdle(kHardenLight, true);
  // isWork is tested only between sweeps; a release in the middle ends the routine through
  // StopRoutine. With three lamps a sweep takes 3 x 0.5 + 0.5 = 2 s.
  while (isWork) {
    for (const auto& ref : colorList) {
      if (engine::Image* img = ref.get()) {
        engine::KillTweensOf(img);
        engine::FadeTo(img, 1.f, 0.5f);
      }
      // Outside the check, so an empty entry keeps its turn in the rhythm.
      co_await WaitHelper::GetWait(0.5f);
    }
    for (const auto& ref : colorList)
      if (engine::Image* img = ref.get()) {
        // A fade still running would go on writing the alpha after the colour is set.
        engine::KillTweensOf(img);
        img->SetColor({1, 1, 1, 0});
      }
    // Also makes the loop give way when colorList is empty; without it the loop would spin
    // forever.
    co_await WaitHelper::GetWait(0.5f);
  }
  showRunning_ = false;
}

engine::Routine CuringLight::Hide() {
  if (engine::Image* beam = blueLight.get()) {
    engine::Ref<engine::Image> b = blueLight;
    engine::Tween& fade = engine::FadeTo(beam, 0.f, 0.5f);
    if (hideBeamAtOnce)
      beam->object()->SetActive(false);
    else
      fade.OnDone([b] {
        if (engine::Image* i = b.get()) i->object()->SetActive(false);
      });
  }
  if (AudioManager* audio = Audio()) audio->StopEffect(kHardenLight);
  for (auto it = colorList.rbegin(); it != colorList.rend(); ++it) {
    if (engine::Image* img = it->get()) {
      // The sweep can be stopped at any lamp, so this one may still be fading in.
      engine::KillTweensOf(img);
      engine::FadeTo(img, 0.f, 0.2f);
    }
    co_await WaitHelper::GetWait(0.2f);
  }
  hideRunning_ = false;
}

}  // namespace game

ENGINE_COMPONENT(game::CuringLight) {
  using T = game::CuringLight;
  type.Base<game::Drag>().Field("colorList", &T::colorList).Field("blueLight", &T::blueLight);
}
