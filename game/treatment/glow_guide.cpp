/*
 * Runs every flash request as its own routine on one shared glow image. Bus messages and
 * activation both go through Play, which starts Flash and keeps its handle, so that closing can
 * stop routines that are still waiting. ctrlWhile is a second stop signal, read between flashes
 * and cleared by each new request.
 */
#include "game/treatment/glow_guide.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/current_patient.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"

namespace game {

void GlowGuide::OnEnabled() {
  if (isEnablePlay) Play(selfFlicker, true);
}

void GlowGuide::OnStart() {
  Msg::Add("TipsGlowGuide", Callback<int>([this](int flicker) { Play(flicker, true); }), this);
  Msg::Add("TipsStep2GlowNoAudio", Callback<int>([this](int flicker) { Play(flicker, false); }), this);
  Msg::Add("CloseTipsGuide", this, &GlowGuide::CloseTipsGuide);
}

void GlowGuide::Play(int flicker, bool withSound) {
  // Handles of flashes that have ended are dropped here, so the list does not grow with every
  // request.
  std::erase_if(flashes_, [](const engine::RoutineHandle& h) { return !h.running(); });
  engine::RoutineHandle h = StartRoutine(Flash(flicker, withSound));
  if (h.running()) flashes_.push_back(h);
}

engine::Routine GlowGuide::Flash(int flicker, bool withSound) {
  int count = 0;
  // Clears the stop left by an earlier close; otherwise the loop would end before its first flash.
  ctrlWhile = false;
  engine::Image* glow = step2_glow.get();
  if (!glow) co_return;
  glow->SetEnabled(true);
  while (count < flicker && !ctrlWhile) {
    const float t = step2_glowTime;
    if ((glow = step2_glow.get()) == nullptr) co_return;
    engine::FadeTo(glow, 1.f, t);
    if (withSound) {
      if (AudioManager* audio = AudioManager::Instance()) {
        const std::string& patient = CurrentPatient::Name();
        if (std::find(patienNameList.begin(), patienNameList.end(), patient) != patienNameList.end())
          audio->PlayCommoneEffect(kDashedGuidelineShine, t, false);
        else
          audio->PlayCommoneEffect(kGumYellowGuideShining, false);
      }
    }
    co_await WaitHelper::GetWait(t);
    // The image is fetched again after a wait, since it may have gone while the routine was
    // suspended.
    if ((glow = step2_glow.get()) == nullptr) co_return;
    engine::FadeTo(glow, 0.3f, t);
    co_await WaitHelper::GetWait(t);
    ++count;
    // With flicker 2 and 0.5 s fades the message goes out after 4 x 0.5 = 2 s, as the last fade to
    // 0 begins. With flicker 0 the loop never runs, so nothing is announced.
    if (count >= flicker) {
      Msg::Send("GlowGuideOver");
      if ((glow = step2_glow.get()) != nullptr) engine::FadeTo(glow, 0.f, t);
    }
  }
}

void GlowGuide::CloseTipsGuide() {
  ctrlWhile = true;
  // The flashes stop here rather than at their next check: a flash cut short
  // must not come back to announce "GlowGuideOver" or fade the glow in again.
  std::vector<engine::RoutineHandle> running;
  // The member list is emptied first, so the loop walks a local copy that a new Play cannot
  // change.
  running.swap(flashes_);
  for (const engine::RoutineHandle& h : running) StopRoutine(h);
  if (engine::Image* glow = step2_glow.get()) {
    // Fades are killed before the colour is set, or one in progress would write its own opacity
    // over it.
    engine::KillTweensOf(glow);
    glow->SetColor(glm::vec4(1, 1, 1, 0));
    glow->SetEnabled(false);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->StopCommonEffect(kGumYellowGuideShining);
}

}  // namespace game

ENGINE_COMPONENT(game::GlowGuide) {
  type.Field("step2_glow", &game::GlowGuide::step2_glow)
      .Field("step2_glowTime", &game::GlowGuide::step2_glowTime)
      .Field("isEnablePlay", &game::GlowGuide::isEnablePlay)
      .Field("selfFlicker", &game::GlowGuide::selfFlicker)
      .Field("patienNameList", &game::GlowGuide::patienNameList)
      .Field("ctrlWhile", &game::GlowGuide::ctrlWhile);
}
