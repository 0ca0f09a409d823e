#pragma once
// CustomBtn: every tappable thing of the game's pages. It shrinks while
// pressed and springs back when released, plays a press sound, and acts on
// the click only while the page manager's double-tap lock is free; acting
// sets the lock for 0.5 s, so one click at most runs per 0.5 s across the
// whole game. Variants decide what a click does (Excute).
//
// A button that is disabled (`btnEnable` false) neither animates, sounds nor
// acts. An object that carries a selectable control other than a button (a
// slider, a dropdown) is not wired to clicks at all.
#include <glm/glm.hpp>
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "game/sound/sound_type.h"

namespace game {

// The animation of DoAction.
enum class ActionType { SCALEIN = 0, SCALEOUT = 1, SHAKE = 2, FADE = 3, HOLD = 4 };

class CustomBtn : public engine::Named<CustomBtn>,
                  public engine::PointerPressHandler,
                  public engine::PointerReleaseHandler,
                  public engine::PointerExitHandler {
 public:
  // The button reacts to touches.
  bool btnEnable = true;
  // Shrink on press, spring back on release.
  bool isAction = true;
  ActionType actionType = ActionType::SCALEIN;
  float actionDuration = 0.1f;
  // Scale change of SCALEIN and HOLD, and of SCALEOUT.
  float actionInScale = -0.1f;
  float actionOutScale = 0.1f;
  // Strength and vibration count of SHAKE.
  float actionShakeScale = 1;
  int actionShakeVibro = 2;
  bool isClickSound = true;
  // The press sound when the button has no clip of its own.
  SoundType soundType = SoundType::click1;
  engine::AssetRef<engine::SoundClip> customClip;
  // The platform button that receives the click (found or added at start).
  engine::Ref<engine::Button> btn;
  // The scale at rest, taken when the button starts.
  glm::vec3 startScale{1};
  // True from press until the release animation has ended.
  bool isActionLock = false;
  // Duration of the press and release scaling.
  float animationTime = 0.1f;

  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;
  void OnStart() override;

  virtual void SetBtnEnable(bool enable);
  // The click: acts when enabled, unlocked and active.
  virtual void OnClick();
  // What a click does; the base waits one frame.
  virtual engine::Routine Excute();
  virtual engine::Routine PreAction();
  // The configured animation (actionType); the click itself doesn't run it.
  virtual engine::Routine DoAction();
  virtual engine::Routine OnDown();
  virtual engine::Routine OnUp();

  // Wires the button: a non-button selectable stops it; a missing button is
  // added; the click listener, interactable state and startScale are set.
  void Init();
  // Sets the first text among the button's children, if there is one.
  void SetTitle(const std::string& text);
  // The press sound: customClip, else the clip of soundType.
  void PlaySound();

 private:
  uint32_t clickListener_ = 0;
};

}  // namespace game
