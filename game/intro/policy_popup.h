#pragma once
// PolicyPopup: the consent a grown-up gives on the first start. Three
// agreements (privacy policy, terms of service, the app's terms) are ticked
// one by one; the confirm button works only while all three are ticked, and
// it asks the parental gate first, so it is a grown-up who consents. Each
// agreement's "read more" also asks the gate, then shows the document as a
// page inside the game (the child never lands in a browser).
//
//   PolicyPopup::Open([](bool agreed) { ... });   // on the first start
//   if (PolicyPopup::Agreed()) ...               // consent was given earlier
//
// The consent is saved to disk ("policy_agree" = 1) before `result` hears of
// it, so nothing that waits for consent can run ahead of the saved flag.
#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

class PolicyPopup : public engine::Named<PolicyPopup> {
 public:
  static constexpr int nMaxCheckCount = 3;
  // The popup's template, in the resources' policy folder (language-aware).
  static constexpr const char* kTemplate = "Policy/PolicyCanvas";
  // The stored consent flag.
  static constexpr const char* kAgreeKey = "policy_agree";

  // One agreement: its object under "checklist", the key of its message, and
  // the document it links to (its path on the maker's short-link host, which
  // names the page shown inside the game).
  struct Agreement {
    const char* item;
    const char* messageKey;
    const char* documentPath;
    const char* document;  // file name of the in-game page
  };
  static constexpr std::array<Agreement, nMaxCheckCount> kAgreements{{
      {"privacy", "agree_policy", "/9397/", "privacy"},
      {"terms", "agree_terms", "/9401/", "terms"},
      {"terms_app", "agree_terms_app", "/9403/", "terms_app"},
  }};

  // The open popup (empty when none is open).
  static engine::Ref<PolicyPopup> Instacne;

  // Told true once the grown-up has confirmed (and the flag is saved).
  std::function<void(bool)> result;
  engine::Ref<engine::SceneObject> rootPopup;
  int nCheckCount = 0;
  engine::Ref<engine::Button> confirmButton;

  // Makes the popup from its template and shows it; nullptr (logged) when the
  // template is missing, in which case `callback` is never called.
  static PolicyPopup* Open(std::function<void(bool)> callback);
  // Whether consent was given on an earlier start (or this one).
  static bool Agreed();
  // The text of `key` in the contents language ("" for an unknown key).
  static std::string Translate(const std::string& key);

  void SetPopup();
  void SetChild();
  void SetCheckList();
  void BindBtnCallback(engine::SceneObject* item, std::function<void()> callback);
  // A tick or untick of agreement `index`, as its check button's click does.
  void OnClickCheck(int index, bool isCheck);
  // The confirm button: with all three ticked, asks the gate; once it is
  // passed, saves the consent, reports it and closes the popup.
  void OnClickConfirm();
  // "Read more" of agreement `index`: the gate, then the document page.
  void OpenDocument(int index);
  void CloseDocument();

  bool checked(int index) const { return index >= 0 && index < nMaxCheckCount && checks_[index]; }
  // The gate is up (asked by confirm or read more).
  bool asking() const { return asking_; }
  // The document page shown, or nullptr.
  engine::SceneObject* documentPage() const;

  void OnDestroyed() override;

 private:
  void Wire();
  void ShowDocument(int index);
  // The confirm button works (and looks it) exactly while all three are ticked.
  void RefreshConfirm();
  void Ask(std::function<void()> onPassed);

  std::array<bool, nMaxCheckCount> checks_{};
  bool asking_ = false;
  bool confirmed_ = false;
};

}  // namespace game
