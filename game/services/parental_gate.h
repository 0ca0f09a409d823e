#pragma once
// ParentalGate: the question a grown-up answers before the game leaves the
// child's pages (settings, the more-apps page). It asks for the sum of two
// two-digit numbers, typed on a keypad of ten digit buttons: a child who
// cannot add such numbers gets through by tapping at random once in a
// hundred tries, and a wrong answer closes the gate at once, so tapping
// around gives one guess per opening. The close button gives up.
//
//   gate->Show([](bool passed) { if (passed) OpenSettings(); });
//
// The answer arrives exactly once per Show: true for the right sum, false
// for a wrong one or for closing. The gate is an object of its own page
// asset, hidden until shown; its backdrop takes every touch meanwhile.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/base/random_seed.h"

namespace game {

class ParentalGate : public engine::Named<ParentalGate> {
 public:
  // Digits of the answer (every sum has exactly this many).
  static constexpr int kAnswerDigits = 2;

  // "Ask a grown-up" in the contents language.
  engine::Ref<engine::Text> titleText;
  // The question, "23 + 45 = ?".
  engine::Ref<engine::Text> questionText;
  // The digits typed so far, with a place holder for each one still missing.
  engine::Ref<engine::Text> answerText;
  // The keypad: entry d types the digit d.
  std::vector<engine::Ref<engine::Button>> digitButtons;
  engine::Ref<engine::Button> closeButton;

  // Asks a new question and shows the gate. A gate already showing gives its
  // previous caller "not passed" first.
  void Show(std::function<void(bool passed)> onResult);
  bool showing() const { return bool(onResult_); }

  // The question on screen (first + second, both 10..49) and what was typed.
  int first() const { return first_; }
  int second() const { return second_; }
  const std::string& typed() const { return typed_; }

  // Makes the questions from now on a fixed series (the same seed asks the
  // same questions in the same order), for scripted runs.
  void SeedQuestions(uint32_t seed) { rng_.seed(seed); }

  // The keypad and the close button, as their clicks call them.
  void TypeDigit(int digit);
  void Close();

  void OnDestroyed() override;

 private:
  void Wire();
  void Refresh();
  void Finish(bool passed);

  std::function<void(bool)> onResult_;
  int first_ = 0;
  int second_ = 0;
  std::string typed_;
  bool wired_ = false;
  std::mt19937 rng_{RandomSeed("parental gate")};
};

}  // namespace game
