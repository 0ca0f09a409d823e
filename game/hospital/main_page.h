#pragma once
// MainPage: the home screen. Three hospitals sit on a carousel (the Finko
// family hospital, the animal hospital and the video room); choosing one
// starts a visit behind the "BrushTeeth" transition, or opens the cinema
// panel. The page also carries a more-apps button and a settings button, both
// behind the parental gate, and the ad strip with the banner.
//
// Bus (registered when the page starts, owner the page):
//   "EnterHospitalFinkoFamily", "EnterHospitalAnimal", "EnterHospitalVideo",
//   "MoveMoreApps", "OpenSettingPopup", "RefrashAd" (no arguments).
//
// A choice is final until the page is shown again (`isSelect`), so a double
// tap can't start two visits.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/asset_resolver.h"
#include "game/ui/ui_base.h"

namespace game {

class ParentalGate;

class MainPage : public engine::Named<MainPage, UIBase> {
 public:
  // Anchored positions of the more-apps button: beside a notch, or at the edge.
  static constexpr float kMoreAppsNotchX = 170;
  static constexpr float kMoreAppsEdgeX = 48;

  // The bottom decoration, hidden while the ad strip shows.
  engine::Ref<engine::SceneObject> downbObj;
  // The ad strip (backdrop of the banner).
  engine::Ref<engine::SceneObject> adObj;
  // The more-apps button.
  engine::Ref<engine::SceneObject> moreAppTransform;
  // [0] the carousel's move-left sound, [1] its move-right sound.
  std::vector<engine::AssetRef<engine::SoundClip>> moveClips;
  // A hospital has been chosen; cleared each time the page is shown.
  bool isSelect = false;

  // The gate an adult must pass before the settings and the more-apps page.
  engine::Ref<ParentalGate> parentalGate;
  // The settings popup's asset and the layer canvas it opens on. SEAM: the
  // kit's settings popup ("PopupLoginInfo_landscape") is not in the build;
  // until it is, the popup is the contents-language popup.
  std::string settingPopupKey = "MainPageLanguagePopup";
  std::string settingPopupLayer = "Pop";

  void OnStart() override;
  // Each time the page is shown: the more-apps button's place, isSelect
  // cleared, the ad strip, the music "main bgm".
  void Enable() override;
  void RegisterEventFun() override;
  // When the page is created: keeps the screen on, preloads an interstitial.
  void Init() override;

  // Makes `roomName` the room to visit and starts the "BrushTeeth"
  // transition with Function as its action.
  void EnterHospital(const std::string& roomName);
  // The transition's action: the visit begins with the consultation room.
  void Function();
  // Shows the ad strip and asks for the banner, unless the settings popup is open.
  void RefrashAd();
  void PlayMoveLeftAudio();
  void PlayMoveRightAudio();

  // The settings popup opened by the last passed gate (empty when none).
  engine::Ref<engine::SceneObject> settingPopup;

 private:
  void EnterHospitalFinkoFamily();
  void EnterHospitalAnimal();
  void EnterHospitalVideo();
  void MoveMoreApps();
  void OpenSettingPopup();
  void OnSettingGate(bool passed);
  // Asks the gate; without one the answer is "not passed".
  void AskGate(std::function<void(bool)> then);
  engine::Routine OpenCinema();
  engine::Routine OpenSettingPopupRoutine();
  void PlayMoveClip(size_t index);
};

}  // namespace game
