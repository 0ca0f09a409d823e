/*
 * Keeps two flags, pointer inside and pointer down, from which state() is derived: disabled wins
 * over pressed, and pressed over highlighted.
 */
#include "engine/ui/selectable.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Dropping the press here keeps a control that is made interactable again mid-press from showing
  // as pressed.
  if (!on) down_ = false;
}

SelectionState Selectable::state() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (down_) return SelectionState::Pressed;
  if (inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerEnter(const PointerEvent&) { inside_ = true; }
void Selectable::OnPointerExit(const PointerEvent&) { inside_ = false; }
void Selectable::OnPointerPress(const PointerEvent&) {
  if (IsInteractable()) down_ = true;
}
void Selectable::OnPointerRelease(const PointerEvent&) { down_ = false; }
void Selectable::OnDisabled() { inside_ = down_ = false; }

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
