/*
 * Shows the consent popup, keeps count of the ticked agreements and stores the consent once all
 * are ticked and a grown-up has passed the parental gate. Open makes the popup from its template
 * and SetPopup wires the buttons; from then on clicks drive it. Ticks change checks_ and
 * nCheckCount, from which RefreshConfirm derives the confirm button's state. Confirming and
 * opening a document both go through Ask, and only a passed confirm answers the caller and
 * destroys the popup.
 */
#include "game/intro/policy_popup.h"

#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "game/ads/ads_parental_gate.h"
#include "game/base/resource_loader.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_resource_manager.h"

// Registers no fields: the popup finds its parts by path in the template, so renaming an object
// there breaks the lookup.
ENGINE_COMPONENT(game::PolicyPopup) {}

namespace game {
namespace {

constexpr const char* kButtonSound = "_common/sounds/btn";
constexpr float kButtonVolume = 0.7f;
constexpr const char* kDocumentFolder = "Policy/Documents/";
// The confirm button's colour while it works, and while it waits for the ticks.
constexpr glm::vec4 kConfirmReady{1.f, 0.62f, 0.24f, 1.f};
constexpr glm::vec4 kConfirmWaiting{0.79f, 0.76f, 0.72f, 1.f};

struct Phrase {
  const char* ko;
  const char* en;
};
// Built on first use and kept for the run. The entries point to string literals, so the pointers
// stay valid.
const std::map<std::string, Phrase>& Phrases() {
  static const std::map<std::string, Phrase> table = {
      {"terms_and_policy", {"약관 및 개인정보 처리방침", "Terms and privacy policy"}},
      {"check", {"확인", "OK"}},
      {"read_more", {"자세히 보기", "Read more"}},
      {"agree_policy", {"개인정보 처리방침에 동의합니다", "I agree to the privacy policy"}},
      {"agree_terms", {"서비스 이용약관에 동의합니다", "I agree to the terms of service"}},
      {"agree_terms_app", {"앱 이용약관에 동의합니다", "I agree to the app's terms"}},
      {"close", {"닫기", "Close"}},
  };
  return table;
}

void PlayButtonSound() {
  if (auto* audio = kytheon::util::AudioResourceManager::Instance()) audio->PlaySound(kButtonSound, kButtonVolume);
}

// A missing object or one without a Text is passed over silently, so a template may leave out a
// label.
void SetTextOf(engine::SceneObject* under, const std::string& path, const std::string& text) {
  engine::SceneObject* o = under ? under->FindPath(path) : nullptr;
  if (engine::Text* t = o ? o->Get<engine::Text>() : nullptr) t->SetText(text);
}

}  // namespace

engine::Ref<PolicyPopup> PolicyPopup::Instacne;

// Korean gets the first text and every other language the second: "check" gives "확인" in Korean and
// "OK" in French. An unknown key gives an empty string, which blanks the label.
std::string PolicyPopup::Translate(const std::string& key) {
  auto it = Phrases().find(key);
  if (it == Phrases().end()) return "";
  return kytheon::util::KyLanguageManager::ContentsLanguage() == engine::SystemLanguage::Korean ? it->second.ko
                                                                                                : it->second.en;
}

// A key that was never stored reads as 0, so a fresh install counts as not agreed.
bool PolicyPopup::Agreed() { return engine::StoredSettings::Get().GetInt(kAgreeKey, 0) != 0; }

// On failure returns nullptr and drops the callback without calling it, so a caller must check the
// result before waiting for an answer.
PolicyPopup* PolicyPopup::Open(std::function<void(bool)> callback) {
  // The kit's sound player starts a frame after it is made: make it before the first tick.
  kytheon::util::AudioResourceManager::Instance();
  const engine::SystemLanguage lang = kytheon::util::KyLanguageManager::ContentsLanguage();
  std::string key = ResourceLoader::CombineResourcePath(kTemplate, lang);
  // Falls back to the plain template when there is none for this language.
  if (!engine::Resources::Exists(key)) key = kTemplate;
  engine::LoadResult<engine::SceneObject*> made = engine::InstantiatePrefab(key);
  PolicyPopup* popup = made ? made.value()->Get<PolicyPopup>() : nullptr;
  if (!popup) {
    engine::Log::Error(std::string("No policy popup: ") +
                       (made ? std::string(kTemplate) + " has no PolicyPopup" : made.error().message()));
    // The prefab was made but lacks the component; it is destroyed so that no dead popup stays on
    // screen.
    if (made) made.value()->Destroy();
    return nullptr;
  }
  Instacne = popup;
  popup->SetPopup();
  popup->result = std::move(callback);
  return popup;
}

// SetChild comes first because it sets rootPopup, under which SetCheckList looks for the
// agreements. The document page is hidden last, whatever state the template has it in.
void PolicyPopup::SetPopup() {
  SetChild();
  SetCheckList();
  CloseDocument();
}

void PolicyPopup::SetChild() {
  rootPopup = object()->FindPath("root");
  engine::SceneObject* root = rootPopup.get();
  engine::SceneObject* ok = root ? root->FindPath("ok_btn") : nullptr;
  confirmButton = ok ? ok->Get<engine::Button>() : nullptr;
  // Puts the button in its waiting state before the first tick, rather than trusting the
  // template's look.
  RefreshConfirm();
  if (engine::Button* b = confirmButton.get()) {
    // The listeners hold a Ref, not a bare pointer, so a click or a gate answer after the popup is
    // gone does nothing.
    engine::Ref<PolicyPopup> self(this);
    b->onClick.AddListener([self] {
      if (PolicyPopup* p = self.get()) p->OnClickConfirm();
    });
  }
  SetTextOf(root, "txt_title", Translate("terms_and_policy"));
  SetTextOf(root, "ok_btn/txt_ok", Translate("check"));
}

void PolicyPopup::BindBtnCallback(engine::SceneObject* item, std::function<void()> callback) {
  engine::Button* b = item ? item->Get<engine::Button>() : nullptr;
  if (!b) {
    engine::Log::Error("Policy popup: no button " + (item ? item->name() : std::string("(missing)")));
    return;
  }
  b->onClick.AddListener(std::move(callback));
}

// An agreement whose item is missing is logged and skipped. It then has no button to tick it, and
// since confirming needs all of them, the confirm button stays disabled.
void PolicyPopup::SetCheckList() {
  engine::SceneObject* root = rootPopup.get();
  engine::SceneObject* list = root ? root->FindPath("checklist") : nullptr;
  engine::Ref<PolicyPopup> self(this);
  for (int i = 0; i < nMaxCheckCount; ++i) {
    const Agreement& a = kAgreements[i];
    engine::SceneObject* item = list ? list->FindPath(a.item) : nullptr;
    if (!item) {
      engine::Log::Error(std::string("Policy popup: no agreement ") + a.item);
      continue;
    }
    SetTextOf(item, "message", Translate(a.messageKey));
    SetTextOf(item, "link_btn/txt", Translate("read_more"));
    BindBtnCallback(item->FindPath("link_btn"), [self, i] {
      if (PolicyPopup* p = self.get()) p->OpenDocument(i);
    });
    // Reads the tick at the moment of the click, so one listener serves both for setting and for
    // clearing it.
    BindBtnCallback(item->FindPath("check_btn"), [self, i] {
      if (PolicyPopup* p = self.get()) p->OnClickCheck(i, !p->checked(i));
    });
    if (engine::SceneObject* mark = item->FindPath("check_btn/mark")) mark->SetActive(false);
  }
}

// A call that changes nothing returns early; without that, ticking an agreement twice would count
// it twice and nCheckCount would no longer match the ticks in checks_.
void PolicyPopup::OnClickCheck(int index, bool isCheck) {
  if (index < 0 || index >= nMaxCheckCount || checks_[index] == isCheck) return;
  PlayButtonSound();
  checks_[index] = isCheck;
  nCheckCount += isCheck ? 1 : -1;
  engine::SceneObject* root = rootPopup.get();
  const std::string path = std::string("checklist/") + kAgreements[index].item + "/check_btn/mark";
  if (engine::SceneObject* mark = root ? root->FindPath(path) : nullptr) mark->SetActive(isCheck);
  RefreshConfirm();
}

void PolicyPopup::RefreshConfirm() {
  engine::Button* b = confirmButton.get();
  if (!b) return;
  // The same as nCheckCount >= nMaxCheckCount. If the maximum were 3, two ticks give 2 > 2, not
  // ready, and three give 3 > 2, ready.
  const bool ready = nCheckCount > nMaxCheckCount - 1;
  b->SetInteractable(ready);
  if (engine::Image* look = b->object()->Get<engine::Image>()) look->SetColor(ready ? kConfirmReady : kConfirmWaiting);
}

// Lets one gate run at a time: requests made while one is open are dropped, not queued. asking_ is
// cleared before onPassed runs, so onPassed may ask again. After a failed gate the popup simply
// stays as it was and can be used again.
void PolicyPopup::Ask(std::function<void()> onPassed) {
  if (asking_) return;
  asking_ = true;
  engine::Ref<PolicyPopup> self(this);
  AdsParentalGate::Ask(object(), [self, onPassed = std::move(onPassed)](bool passed) {
    PolicyPopup* p = self.get();
    if (!p) return;
    p->asking_ = false;
    if (passed) onPassed();
  });
}

void PolicyPopup::OnClickConfirm() {
  if (confirmed_ || nCheckCount < nMaxCheckCount) return;
  PlayButtonSound();
  engine::Ref<PolicyPopup> self(this);
  Ask([self] {
    PolicyPopup* p = self.get();
    // Checked again because the gate answers later, and the ticks or the popup itself may have
    // changed since the click.
    if (!p || p->confirmed_ || p->nCheckCount < nMaxCheckCount) return;
    p->confirmed_ = true;
    // On disk first: whatever the answer starts may rely on it.
    engine::StoredSettings& settings = engine::StoredSettings::Get();
    settings.SetInt(kAgreeKey, 1);
    if (!settings.Save()) engine::Log::Error("Policy popup: the consent could not be saved; it holds for this run");
    // The callback is moved to a local first, so it no longer depends on the popup, which is
    // destroyed before the call. It is the last step because it lets the caller go on.
    std::function<void(bool)> answer = std::move(p->result);
    p->result = nullptr;
    p->object()->Destroy();
    if (answer) answer(true);
  });
}

// Reading a document needs the gate as well; the index is checked here, and ShowDocument relies on
// that.
void PolicyPopup::OpenDocument(int index) {
  if (index < 0 || index >= nMaxCheckCount) return;
  PlayButtonSound();
  engine::Ref<PolicyPopup> self(this);
  Ask([self, index] {
    if (PolicyPopup* p = self.get()) p->ShowDocument(index);
  });
}

void PolicyPopup::ShowDocument(int index) {
  engine::SceneObject* page = object()->FindPath("document");
  if (!page) {
    engine::Log::Error("Policy popup: no document page");
    return;
  }
  const Agreement& a = kAgreements[index];
  const engine::SystemLanguage lang = kytheon::util::KyLanguageManager::ContentsLanguage();
  std::shared_ptr<engine::TextAsset> text =
      ResourceLoader::Load<engine::TextAsset>(std::string(kDocumentFolder) + a.document, lang);
  // A document that cannot be loaded still opens the page, with an empty title and body.
  std::string body = text ? text->text : std::string();
  // The first line is the document's title.
  std::string title = body.substr(0, body.find('\n'));
  // Skips the title and its line break: "Terms\nText" has a title of 5 characters, so the body
  // starts at 6, "Text". Without a line break the title is the whole text, the sizes are equal and
  // the body becomes empty.
  body = body.size() > title.size() ? body.substr(title.size() + 1) : std::string();
  SetTextOf(page, "txt_title", title);
  SetTextOf(page, "txt_body", body);
  SetTextOf(page, "close_btn/txt", Translate("close"));
  engine::SceneObject* closeObject = page->FindPath("close_btn");
  // The page is hidden and reused, not rebuilt, so the listener is added only while there is none;
  // otherwise each opening would add another.
  if (engine::Button* close = closeObject ? closeObject->Get<engine::Button>() : nullptr;
      close && close->onClick.listenerCount() == 0) {
    engine::Ref<PolicyPopup> self(this);
    close->onClick.AddListener([self] {
      if (PolicyPopup* p = self.get()) p->CloseDocument();
    });
  }
  page->SetActive(true);
  page->SetAsLastSibling();
}

void PolicyPopup::CloseDocument() {
  if (engine::SceneObject* page = object()->FindPath("document")) page->SetActive(false);
}

// Gives the page only while it is really visible, so a hidden page and a missing one both read as
// nullptr.
engine::SceneObject* PolicyPopup::documentPage() const {
  engine::SceneObject* page = object()->FindPath("document");
  return page && page->activeInHierarchy() ? page : nullptr;
}

void PolicyPopup::OnDestroyed() {
  // Cleared only if it still refers to this popup; a newer one opened in the meantime keeps its
  // place.
  if (Instacne.get() == this) Instacne = nullptr;
}

}  // namespace game
