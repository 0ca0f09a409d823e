/*
 * The player drives this panel through SetPlayBtnUI and UpdateTimeline, while the panel handles
 * its own fading. A touch or drag seen in OnFrame restarts the single PanelFade routine, which
 * raises the opacity, holds it and lowers it again. The opacity lives in alpha_, not in the
 * routine, so a restart carries on from what is on screen.
 */
#include "game/video_room/ui_video_player.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/render/graphic.h"
#include "game/base/wait_helper.h"
#include "game/sound/audio_manager.h"
#include "game/util/date_time_utils.h"

ENGINE_COMPONENT(game::UIVideoPlayer) {
  using game::UIVideoPlayer;
  type.Field("m_controllPanel", &UIVideoPlayer::m_controllPanel)
      .Field("m_sliderPanel", &UIVideoPlayer::m_sliderPanel)
      .Field("m_homeBtn", &UIVideoPlayer::m_homeBtn)
      .Field("m_playBtn", &UIVideoPlayer::m_playBtn)
      .Field("m_pauseBtn", &UIVideoPlayer::m_pauseBtn)
      .Field("m_timelineSlider", &UIVideoPlayer::m_timelineSlider)
      .Field("m_currentTimeText", &UIVideoPlayer::m_currentTimeText)
      .Field("m_durationTimeText", &UIVideoPlayer::m_durationTimeText)
      .Field("scrllPanel", &UIVideoPlayer::scrllPanel);
}

namespace game {

void UIVideoPlayer::OnWake() {
  if (engine::Slider* s = m_timelineSlider.get()) s->SetValueWithoutNotify(0);
  if (engine::Text* t = m_currentTimeText.get()) t->text = "00:00";
  if (engine::Text* t = m_durationTimeText.get()) t->text = "00:00";
}

void UIVideoPlayer::Enable() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PauseBGM();
}

void UIVideoPlayer::OnStart() { RestartFade(); }

void UIVideoPlayer::SetPlayBtnUI(bool isPause) {
  if (engine::SceneObject* b = m_pauseBtn.get()) b->SetActive(!isPause);
  if (engine::SceneObject* b = m_playBtn.get()) b->SetActive(isPause);
}

void UIVideoPlayer::UpdateTimeline(float fPlayTime, float fDurationTime) {
  using kytheon::util::DateTimeUtils;
  if (engine::Text* t = m_durationTimeText.get()) t->text = DateTimeUtils::ConvertTimeSecondsToText(fDurationTime);
  if (engine::Text* t = m_currentTimeText.get()) t->text = DateTimeUtils::ConvertTimeSecondsToText(fPlayTime);
  // An unknown length of 0 leaves the slider alone and avoids dividing by zero; 30 s of 120 s puts
  // it at 0.25. Setting it without notifying keeps playback from looking like a seek.
  if (fDurationTime > 0)
    if (engine::Slider* s = m_timelineSlider.get()) s->SetValueWithoutNotify(fPlayTime / fDurationTime);
}

// Checked every frame: a press lasts one frame, and a frame may have no fixed step.
void UIVideoPlayer::OnFrame(float) {
  const engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return;
  const engine::Pointer& p = const_cast<engine::Runtime*>(rt)->pointer();
  // A finger held still does not count, so the panel can fade under it; moving it starts the hold
  // time afresh.
  if (p.pressedThisFrame() || (p.held() && p.phase() == engine::PointerPhase::Moved)) RestartFade();
}

void UIVideoPlayer::RestartFade() {
  // Two routines would pull alpha_ in opposite directions.
  if (fade_) StopRoutine(fade_);
  fade_ = StartRoutine(PanelFade());
}

engine::Routine UIVideoPlayer::PanelFade() {
  // Starting at 1, one step takes alpha_ to about 1.05 and ends the loop, so an opaque panel goes
  // almost straight to the hold. The loop below likewise ends slightly under 0.
  while (alpha_ <= 1) {
    alpha_ += kFadeStep;
    ApplyAlpha();
    co_await WaitHelper::GetWait(kFadeTick);
  }
  co_await WaitHelper::GetWait(kFadeHold);
  while (alpha_ >= 0) {
    alpha_ -= kFadeStep;
    ApplyAlpha();
    co_await WaitHelper::GetWait(kFadeTick);
  }
}

void UIVideoPlayer::ApplyAlpha() {
  engine::SceneObject* panel = m_controllPanel.get();
  if (!panel) return;
  // alpha_ overshoots both ends by up to about a step, hence the clamp.
  const float a = std::clamp(alpha_, 0.f, 1.f);
  if (auto* g = panel->Get<engine::Graphic>()) g->SetAlpha(a);
  for (engine::Graphic* g : panel->FindAllInChildren<engine::Graphic>(true)) g->SetAlpha(a);
}

void UIVideoPlayer::OnDestroyed() {
  if (fade_) StopRoutine(fade_);
  // Leaves the graphics opaque, wherever the fade was stopped.
  alpha_ = 1;
  ApplyAlpha();
}

}  // namespace game
