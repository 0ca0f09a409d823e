#pragma once
// ContentsLanguagePopup: the grown-ups' popup of the main page where the
// language of voices, videos and texts is chosen (Korean or English). A
// choice is stored as the contents language and becomes the game's language
// at once. Closing the popup gives the main page its ad strip back: it clears
// GameData::isOpenPop, hides the popup, destroys it 0.5 s later and sends
// "RefrashAd".
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

class ContentsLanguagePopup : public engine::Named<ContentsLanguagePopup> {
 public:
  // Seconds between hiding the popup and destroying it.
  static constexpr float kDestroyDelay = 0.5f;

  engine::Ref<engine::Button> koreanButton;
  engine::Ref<engine::Button> englishButton;
  engine::Ref<engine::Button> closeButton;
  // Marks shown on the language in use.
  engine::Ref<engine::SceneObject> koreanSelected;
  engine::Ref<engine::SceneObject> englishSelected;
  // The title, in the language in use.
  engine::Ref<engine::Text> titleText;

  // Stores `language` (Korean or English) as the contents language and makes
  // it the game's language.
  void Choose(engine::SystemLanguage language);
  void ClosePopup();

  void OnWake() override;
  void OnEnabled() override;

 private:
  void Refresh();
};

}  // namespace game
