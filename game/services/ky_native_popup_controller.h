#pragma once
// KyNativePopupController: the kit's alert dialogs and toasts. On the desktop
// they are drawn over the game (canvas order kSortingOrder): a dialog with
// its title, message and an OK button, plus a cancel button when the dialog
// has a cancel action; a toast is a line of text near the bottom that fades
// after a short (2 s) or long (3.5 s) time. Buttons are tapped like any other:
// a tap closes the dialog and runs its action.
//
//   KyNativePopupController::ShowPopupNormal("patch_title", "patch_msg", [] { Retry(); }, nullptr);
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace kytheon::util {

struct KyNativePopupDesc {
  std::string title, msg, btnOk, btnCancel, btnNeutral;
  std::function<void()> okAction, cancelAction, neutralAction;  // the neutral button is never shown
};

// The dialog on screen; goes away when one of its buttons is tapped.
class KyNativePopup : public engine::Named<KyNativePopup> {
 public:
  // Object names of the parts (tests and the back key find them by these).
  static constexpr const char* kTitle = "Title";
  static constexpr const char* kMessage = "Message";
  static constexpr const char* kOk = "KyPopupOk";
  static constexpr const char* kCancel = "KyPopupCancel";

  std::function<void()> okAction, cancelAction;
  // Closes the dialog, then runs the action of the button.
  void Answer(bool ok);

 private:
  bool answered_ = false;
};

// A toast; fades out over its last half second, by real time (a toast shows
// while game time stands still too).
class KyToast : public engine::Named<KyToast> {
 public:
  static constexpr float kShortSeconds = 2.f;
  static constexpr float kLongSeconds = 3.5f;
  static constexpr float kFadeSeconds = 0.5f;
  float seconds = kShortSeconds;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> back;
  void OnFrame(float dt) override;

 private:
  float shown_ = 0;
};

class KyNativePopupController {
 public:
  static constexpr int kSortingOrder = 7000;

  // Turns "\n" written as two characters into line breaks, adds a log line
  // "OK" after the ok action, and shows a two-button dialog when there is a
  // cancel action, else a one-button one.
  static KyNativePopup* ShowPopup(KyNativePopupDesc desc);
  // Missing button texts read "alert_button_ok" / "alert_button_cancel" translated.
  static KyNativePopup* ShowPopupCustom(const std::string& title, const std::string& msg, const std::string& okText,
                                        const std::string& cancleText, std::function<void()> ok,
                                        std::function<void()> cancel);
  // Title and message are the translations of their keys ("" for an empty key).
  static KyNativePopup* ShowPopupNormal(const std::string& titleKey, const std::string& msgKey,
                                        std::function<void()> ok, std::function<void()> cancel);
  static KyToast* ShowToast(const std::string& msg, bool isLong);
};

}  // namespace kytheon::util
