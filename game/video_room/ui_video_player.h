#pragma once
// UIVideoPlayer: the video page's control panel over the player — play and
// pause buttons, the timeline slider with the current and total time, and a
// panel that fades in when the screen is touched and out after 3 s.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/ui_base.h"

namespace game {

class UIVideoPlayer : public engine::Named<UIVideoPlayer, UIBase> {
 public:
  // The fade: steps of kFadeStep every kFadeTick seconds, held kFadeHold s.
  static constexpr float kFadeStep = 0.05f;
  static constexpr float kFadeTick = 0.01f;
  static constexpr float kFadeHold = 3.f;

  // The panel whose opacity fades (every graphic under it follows).
  engine::Ref<engine::SceneObject> m_controllPanel;
  engine::Ref<engine::SceneObject> m_sliderPanel;
  engine::Ref<engine::SceneObject> m_homeBtn;
  engine::Ref<engine::SceneObject> m_playBtn;
  engine::Ref<engine::SceneObject> m_pauseBtn;
  engine::Ref<engine::Slider> m_timelineSlider;
  engine::Ref<engine::Text> m_currentTimeText;
  engine::Ref<engine::Text> m_durationTimeText;
  engine::Ref<engine::SceneObject> scrllPanel;

  // Shows the play button when paused, else the pause button.
  void SetPlayBtnUI(bool isPause);
  // Writes both times ("mm:ss", "HH:mm:ss" from an hour) and moves the slider.
  void UpdateTimeline(float fPlayTime, float fDurationTime);
  // The panel's opacity now (0..1).
  float panelAlpha() const { return alpha_; }

  void Enable() override;
  void OnWake() override;
  void OnStart() override;
  void OnFrame(float dt) override;
  void OnDestroyed() override;

 private:
  engine::Routine PanelFade();
  void RestartFade();
  void ApplyAlpha();
  float alpha_ = 1;
  engine::RoutineHandle fade_;
};

}  // namespace game
