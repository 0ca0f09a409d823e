/*
 * Asks an addition question and reports through a callback whether it was answered. Show stores
 * the callback and draws the numbers, TypeDigit collects digits until the answer is full, and
 * Finish hides the gate and delivers the result. The stored callback doubles as the "showing"
 * state, so Show needs a non-empty one and every ending must clear it.
 */
#include "game/services/parental_gate.h"

#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "game/services/ky_language_manager.h"

ENGINE_COMPONENT(game::ParentalGate) {
  using game::ParentalGate;
  type.Field("titleText", &ParentalGate::titleText)
      .Field("questionText", &ParentalGate::questionText)
      .Field("answerText", &ParentalGate::answerText)
      .Field("digitButtons", &ParentalGate::digitButtons)
      .Field("closeButton", &ParentalGate::closeButton);
}

namespace game {

void ParentalGate::Wire() {
  // Show calls this each time; without the flag a second opening would type every digit twice.
  if (wired_) return;
  wired_ = true;
  engine::Ref<ParentalGate> self(this);
  for (size_t d = 0; d < digitButtons.size(); ++d)
    if (engine::Button* b = digitButtons[d].get())
      b->onClick.AddListener([self, d] {
        if (ParentalGate* gate = self.get()) gate->TypeDigit(int(d));
      });
  if (engine::Button* b = closeButton.get())
    b->onClick.AddListener([self] {
      if (ParentalGate* gate = self.get()) gate->Close();
    });
}

void ParentalGate::Show(std::function<void(bool)> onResult) {
  Wire();
  if (showing()) Finish(false);
  // The sums run from 20 to 98, so the answer has exactly two digits.
  std::uniform_int_distribution<int> number(10, 49);
  first_ = number(rng_);
  second_ = number(rng_);
  typed_.clear();
  onResult_ = std::move(onResult);
  if (engine::Text* title = titleText.get())
    title->SetText(kytheon::util::KyLanguageManager::ContentsLanguage() == engine::SystemLanguage::Korean
                       ? "어른에게 물어보세요"
                       : "Ask a grown-up");
  Refresh();
  object()->SetActive(true);
  object()->SetAsLastSibling();
}

void ParentalGate::Refresh() {
  if (engine::Text* q = questionText.get())
    q->SetText(std::to_string(first_) + " + " + std::to_string(second_) + " = ?");
  if (engine::Text* a = answerText.get()) {
    std::string shown = typed_;
    // With "4" typed this builds "4_", which is then spaced out to "4 _".
    for (size_t i = typed_.size(); i < size_t(kAnswerDigits); ++i) shown += "_";
    std::string spaced;
    for (char c : shown) spaced += spaced.empty() ? std::string(1, c) : std::string(" ") + c;
    a->SetText(spaced);
  }
}

void ParentalGate::TypeDigit(int digit) {
  if (!showing() || digit < 0 || digit > 9) return;
  typed_ += char('0' + digit);
  Refresh();
  if (typed_.size() < size_t(kAnswerDigits)) return;
  // The last digit submits by itself: for 23 + 45, "68" passes and "67" fails.
  Finish(std::stoi(typed_) == first_ + second_);
}

void ParentalGate::Close() {
  if (showing()) Finish(false);
}

void ParentalGate::Finish(bool passed) {
  // The callback is moved out and the state cleared before the call, so a callback may open the
  // gate again without its new question being wiped.
  std::function<void(bool)> answer = std::move(onResult_);
  onResult_ = nullptr;
  typed_.clear();
  object()->SetActive(false);
  if (answer) answer(passed);
}

void ParentalGate::OnDestroyed() {
  // A caller waiting on a gate that goes away hears "not passed", never nothing.
  std::function<void(bool)> answer = std::move(onResult_);
  onResult_ = nullptr;
  if (answer) answer(false);
}

}  // namespace game
