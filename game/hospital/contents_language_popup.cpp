/*
 * Lets a grown-up choose the contents language and closes the popup. OnWake ties the three buttons
 * to Choose and ClosePopup; Choose stores the language, passes it to GameData and calls Refresh,
 * which redraws the marks and title from the stored value. ClosePopup hides the popup at once and
 * leaves its destruction to a routine on a separate object.
 */
#include "game/hospital/contents_language_popup.h"

#include "engine/prefab/type_registry.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/base/routine_host.h"
#include "game/services/ky_language_manager.h"

ENGINE_COMPONENT(game::ContentsLanguagePopup) {
  using game::ContentsLanguagePopup;
  type.Field("koreanButton", &ContentsLanguagePopup::koreanButton)
      .Field("englishButton", &ContentsLanguagePopup::englishButton)
      .Field("closeButton", &ContentsLanguagePopup::closeButton)
      .Field("koreanSelected", &ContentsLanguagePopup::koreanSelected)
      .Field("englishSelected", &ContentsLanguagePopup::englishSelected)
      .Field("titleText", &ContentsLanguagePopup::titleText);
}

namespace game {

using kytheon::util::KyLanguageManager;

namespace {
// Holds a reference, not a raw pointer, so a popup already destroyed during the wait is simply
// skipped.
engine::Routine DestroyLater(engine::Ref<engine::SceneObject> popup, float delay) {
  co_await engine::WaitSeconds(delay);
  if (engine::SceneObject* o = popup.get()) o->Destroy();
}
}  // namespace

void ContentsLanguagePopup::OnWake() {
  engine::Ref<ContentsLanguagePopup> self(this);
  // Wraps an action so that it runs only while the popup still exists; the listeners keep a
  // testable reference instead of `this`.
  auto on = [self](auto action) {
    return [self, action] {
      if (ContentsLanguagePopup* p = self.get()) action(*p);
    };
  };
  if (engine::Button* b = koreanButton.get())
    b->onClick.AddListener(on([](ContentsLanguagePopup& p) { p.Choose(engine::SystemLanguage::Korean); }));
  if (engine::Button* b = englishButton.get())
    b->onClick.AddListener(on([](ContentsLanguagePopup& p) { p.Choose(engine::SystemLanguage::English); }));
  if (engine::Button* b = closeButton.get())
    b->onClick.AddListener(on([](ContentsLanguagePopup& p) { p.ClosePopup(); }));
}

void ContentsLanguagePopup::OnEnabled() { Refresh(); }

void ContentsLanguagePopup::Choose(engine::SystemLanguage language) {
  // An unusable language changes nothing: neither the stored value, the game's language nor the
  // marks.
  if (!KyLanguageManager::IsUsableLanguage(language)) return;
  // Must come before Refresh, which reads the language back from KyLanguageManager and would
  // otherwise mark the old choice.
  KyLanguageManager::SetContentsLanguage(language);
  if (GameData* data = GameData::Instance()) data->ChangeLanguage(language);
  Refresh();
}

// Also run each time the popup is enabled, so it opens on the stored choice. Any language other
// than Korean counts as English, which keeps exactly one of the two marks on.
void ContentsLanguagePopup::Refresh() {
  const bool korean = KyLanguageManager::ContentsLanguage() == engine::SystemLanguage::Korean;
  if (engine::SceneObject* mark = koreanSelected.get()) mark->SetActive(korean);
  if (engine::SceneObject* mark = englishSelected.get()) mark->SetActive(!korean);
  if (engine::Text* title = titleText.get()) title->SetText(korean ? "언어" : "Language");
}

void ContentsLanguagePopup::ClosePopup() {
  // Cleared before "RefrashAd" is sent at the end, so a receiver that checks the flag finds the
  // popup closed.
  if (GameData* data = GameData::Instance()) data->isOpenPop = false;
  object()->SetActive(false);
  // The popup is inactive now and can't run the wait itself.
  engine::SceneObject* hostObject = engine::SceneObject::Create("ContentsLanguagePopupCloser");
  hostObject->Add<RoutineHost>()->DestroyWhenComplete(DestroyLater(object(), kDestroyDelay), false);
  Msg::Send("RefrashAd");
}

}  // namespace game
