/*
 * Builds dialogs and toasts from scene objects in code and closes them again. ShowPopupNormal and
 * ShowPopupCustom only fill in a description; ShowPopup turns it into an overlay whose root holds
 * the KyNativePopup, with the panel, texts and buttons below it. A tap reaches
 * KyNativePopup::Answer through the button's listener, which destroys the root and runs the chosen
 * action. A toast has no buttons: its OnFrame counts real time, fades it and destroys it. Without
 * a current Runtime nothing is built and the caller gets nullptr.
 */
#include "game/services/ky_native_popup_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/services/ky_localization.h"

ENGINE_COMPONENT(kytheon::util::KyNativePopup) {}
ENGINE_COMPONENT(kytheon::util::KyToast) {}

namespace kytheon::util {
namespace {

constexpr glm::vec4 kInk{0.2f, 0.16f, 0.12f, 1.f};

engine::SceneObject* MakeOverlay(const std::string& name, int order) {
  engine::SceneObject* root = engine::SceneObject::Create(name);
  root->Add<engine::Canvas>()->sortingOrder = order;
  root->Add<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  root->KeepAcrossLoads();
  return root;
}

// Both anchors are the parent's centre, so `at` is an offset from there and `size` does not depend
// on the parent's size.
engine::SceneObject* MakeBox(const std::string& name, engine::SceneObject* parent, glm::vec2 size, glm::vec2 at) {
  engine::SceneObject* box = engine::SceneObject::Create(name, parent);
  box->rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  box->rect().SetSizeDelta(size);
  box->rect().SetAnchoredPosition(at);
  return box;
}

engine::Text* MakeText(const std::string& name, engine::SceneObject* parent, const std::string& text, float size,
                       glm::vec2 box, glm::vec2 at) {
  engine::Text* t = MakeBox(name, parent, box, at)->Add<engine::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->align = engine::TextAlign::Center;
  t->verticalAlign = engine::TextVerticalAlign::Middle;
  t->SetColor(kInk);
  // Button labels lie on top of their buttons, so a label that took touches could catch the tap
  // meant for the button.
  t->takesTouches = false;
  return t;
}

void MakeButton(const char* name, engine::SceneObject* parent, const std::string& label, glm::vec2 at,
                engine::Ref<KyNativePopup> popup, bool ok) {
  engine::SceneObject* b = MakeBox(name, parent, {440, 150}, at);
  b->Add<engine::Image>()->SetColor(ok ? glm::vec4{0.99f, 0.78f, 0.3f, 1.f} : glm::vec4{0.86f, 0.86f, 0.86f, 1.f});
  // The listener holds a Ref and tests it at each tap instead of keeping a raw pointer, because
  // the popup may be gone by then.
  b->Add<engine::Button>()->onClick.AddListener([popup, ok] {
    if (KyNativePopup* p = popup.get()) p->Answer(ok);
  });
  MakeText("Label", b, label, 56, {420, 140}, {0, 0});
}

// An empty key gives an empty text without asking KyLocalization.
std::string Translated(const std::string& key) { return key.empty() ? "" : KyLocalization::GetTermTranslation(key); }

}  // namespace

void KyNativePopup::Answer(bool ok) {
  // Only the first answer counts. A second tap, on either button, must not run another action.
  if (answered_) return;
  answered_ = true;
  // The action is moved into a local before Destroy, so running it does not depend on this
  // component's members any more. It runs last, when the dialog is already on its way out, so it
  // may show the next one.
  std::function<void()> action = ok ? std::move(okAction) : std::move(cancelAction);
  object()->Destroy();
  if (action) action();
}

void KyToast::OnFrame(float) {
  engine::Runtime* rt = engine::Runtime::Current();
  // The frame's dt is ignored in favour of the unscaled time. Without a Runtime the toast doesn't
  // age.
  shown_ += rt ? rt->time().unscaledDeltaTime : 0.f;
  const float left = seconds - shown_;
  if (left <= 0) {
    object()->Destroy();
    return;
  }
  // The fade is part of `seconds`, not added to it. A short toast is fully visible until 1.5 s; at
  // 1.75 s, 0.25 s are left and alpha is 0.25 / 0.5 = 0.5.
  const float alpha = std::clamp(left / kFadeSeconds, 0.f, 1.f);
  if (engine::Text* t = text.get()) t->SetAlpha(alpha);
  // 0.75 is the alpha ShowToast gives the background. Change both together, or the background
  // jumps on the first frame.
  if (engine::Image* b = back.get()) b->SetAlpha(0.75f * alpha);
}

KyNativePopup* KyNativePopupController::ShowPopup(KyNativePopupDesc desc) {
  // Each backslash and "n" becomes one line break, and the search goes on from that spot. `desc`
  // is passed by value, so the caller's text stays as it was.
  for (size_t at = 0; (at = desc.msg.find("\\n", at)) != std::string::npos;) desc.msg.replace(at, 2, "\n");
  // This wrapper is never empty, even when the caller gave no ok action; the log line then still
  // appears.
  std::function<void()> ok = [then = std::move(desc.okAction)] {
    if (then) then();
    engine::Log::Info("OK");
  };
  if (!engine::Runtime::Current()) return nullptr;
  engine::SceneObject* root = MakeOverlay("KyNativePopup", kSortingOrder);
  root->Add<engine::Image>()->SetColor({0, 0, 0, 0.55f});  // nothing below takes a touch
  KyNativePopup* popup = root->Add<KyNativePopup>();
  popup->okAction = std::move(ok);
  // Has to be read before the move below, after which the state of desc.cancelAction is
  // unspecified. The cancel action alone decides on the second button; a cancel text without one
  // is ignored.
  const bool twoButtons = bool(desc.cancelAction);
  popup->cancelAction = std::move(desc.cancelAction);
  // The parts are placed from the panel's centre, which leaves 410 above and below. The title
  // spans 230 to 370, the message -150 to 230 and the buttons -365 to -215, so a taller text box
  // would overlap its neighbour.
  engine::SceneObject* panel = MakeBox("Panel", root, {1400, 820}, {0, 0});
  panel->Add<engine::Image>()->SetColor({1.f, 0.98f, 0.94f, 1.f});
  MakeText(KyNativePopup::kTitle, panel, desc.title, 72, {1300, 140}, {0, 300});
  MakeText(KyNativePopup::kMessage, panel, desc.msg, 54, {1300, 380}, {0, 40});
  engine::Ref<KyNativePopup> ref(popup);
  if (twoButtons) {
    // With a width of 440 the two buttons span -490 to -50 and 50 to 490, leaving a gap of 100.
    MakeButton(KyNativePopup::kCancel, panel, desc.btnCancel, {-270, -290}, ref, false);
    MakeButton(KyNativePopup::kOk, panel, desc.btnOk, {270, -290}, ref, true);
  } else {
    MakeButton(KyNativePopup::kOk, panel, desc.btnOk, {0, -290}, ref, true);
  }
  return popup;
}

KyNativePopup* KyNativePopupController::ShowPopupCustom(const std::string& title, const std::string& msg,
                                                        const std::string& okText, const std::string& cancleText,
                                                        std::function<void()> ok, std::function<void()> cancel) {
  KyNativePopupDesc desc;
  desc.title = title;
  desc.msg = msg;
  desc.btnOk = okText.empty() ? KyLocalization::GetTermTranslation("alert_button_ok") : okText;
  desc.btnCancel = cancleText.empty() ? KyLocalization::GetTermTranslation("alert_button_cancel") : cancleText;
  desc.okAction = std::move(ok);
  desc.cancelAction = std::move(cancel);
  return ShowPopup(std::move(desc));
}

KyNativePopup* KyNativePopupController::ShowPopupNormal(const std::string& titleKey, const std::string& msgKey,
                                                        std::function<void()> ok, std::function<void()> cancel) {
  KyNativePopupDesc desc;
  desc.title = Translated(titleKey);
  desc.msg = Translated(msgKey);
  // Both button texts are chosen while `ok` and `cancel` still hold their functions; testing them
  // after the moves below would not be reliable.
  desc.btnOk = ok ? KyLocalization::GetTermTranslation("alert_button_ok") : "";
  desc.btnCancel = cancel ? KyLocalization::GetTermTranslation("alert_button_cancel") : "";
  desc.okAction = std::move(ok);
  desc.cancelAction = std::move(cancel);
  return ShowPopup(std::move(desc));
}

KyToast* KyNativePopupController::ShowToast(const std::string& msg, bool isLong) {
  if (!engine::Runtime::Current()) return nullptr;
  // One above the dialogs' order, so a toast stays readable while a dialog is open.
  engine::SceneObject* root = MakeOverlay("KyToast", kSortingOrder + 1);
  KyToast* toast = root->Add<KyToast>();
  toast->seconds = isLong ? KyToast::kLongSeconds : KyToast::kShortSeconds;
  engine::SceneObject* box = engine::SceneObject::Create("Toast", root);
  // Anchored to the middle of the bottom edge, so the 200 below is a distance from that edge
  // whatever the screen's height.
  box->rect().SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  box->rect().SetSizeDelta({1400, 130});
  box->rect().SetAnchoredPosition({0, 200});
  engine::Image* back = box->Add<engine::Image>();
  back->SetColor({0.1f, 0.1f, 0.1f, 0.75f});
  // The text made by MakeText takes no touches either, so taps go through the toast to the game.
  back->takesTouches = false;
  toast->back = back;
  engine::Text* text = MakeText("Text", box, msg, 50, {1360, 120}, {0, 0});
  // Replaces the dark ink colour MakeText sets, which would be hard to read on this dark
  // background.
  text->SetColor({1, 1, 1, 1});
  toast->text = text;
  return toast;
}

}  // namespace kytheon::util
