/*
 * Draws attention to the remaining pieces by blinking their glows, once with sound at the start
 * and then silently whenever the child is idle. OnFrame keeps the idle flag up to date; Hint
 * blinks, and Monitor reads the flag and calls Hint again.
 */
#include "game/treatment/garbages_ctrl.h"

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"
#include "game/sound/sound_names.h"

namespace game {

namespace {
constexpr float kFirstWait = 1.f;
constexpr float kAfterBlinks = 3.f;
constexpr float kMonitorPeriod = 3.f;
}  // namespace

void GarbagesCtrl::OnStart() { StartRoutine(Hint(true, true)); }

void GarbagesCtrl::OnFrame(float dt) {
  engine::Runtime* rt = engine::Runtime::Current();
  if (rt && rt->pointer().anyAction()) {
    elapsedTime = 0;
    isOperaion = true;
    return;
  }
  elapsedTime += dt;
  if (elapsedTime >= operaionTime) isOperaion = false;
}

engine::Routine GarbagesCtrl::Hint(bool withSound, bool thenMonitor) {
  ++hintRuns;
  co_await WaitHelper::GetWait(kFirstWait);
  for (int blink = 0; blink < kBlinks; ++blink) {
    // Checked anew for each fade, so a piece whose glow is switched off during the hint drops out.
    for (const engine::Ref<engine::Image>& glow : lightImgs)
      if (engine::Image* img = glow.get(); img && img->object()->activeSelf()) engine::FadeTo(img, 1.f, kBlinkHalf);
    co_await WaitHelper::GetWait(kBlinkHalf);
    if (withSound)
      if (AudioManager* audio = AudioManager::Instance())
        audio->PlayEffect(CommonSoundNames::SFX_gum_yellow_guide_shining, false, 0.5f);
    for (const engine::Ref<engine::Image>& glow : lightImgs)
      if (engine::Image* img = glow.get(); img && img->object()->activeSelf()) engine::FadeTo(img, 0.f, kBlinkHalf);
    co_await WaitHelper::GetWait(kBlinkHalf);
  }
  co_await WaitHelper::GetWait(kAfterBlinks);
  // Only the first hint asks for this; if the repeats did too, another endless Monitor would start
  // each time.
  if (thenMonitor) StartRoutine(Monitor());
}

engine::Routine GarbagesCtrl::Monitor() {
  for (;;) {
    co_await WaitHelper::GetWait(kMonitorPeriod);
    // Waiting for the hint keeps two from overlapping. A hint lasts 1 + 3 + 3 = 7 s, so an idle
    // child sees one every 10 s.
    if (!isOperaion) co_await Hint(false, false);
  }
}

}  // namespace game

ENGINE_COMPONENT(game::GarbagesCtrl) {
  using T = game::GarbagesCtrl;
  type.Field("lightImgs", &T::lightImgs)
      .Field("elapsedTime", &T::elapsedTime)
      .Field("operaionTime", &T::operaionTime)
      .Field("isOperaion", &T::isOperaion);
}
