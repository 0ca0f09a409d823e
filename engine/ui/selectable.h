#pragma once
// Controls the child works with: Selectable is the base of every control
// (button, slider, dropdown) and tracks whether the pointer is over it and
// pressing it; Button adds the click. A component that wants to act only on
// plain buttons asks `Selectable::isButton()` of the control on its object.
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Named<Selectable>,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerPressHandler,
                   public PointerReleaseHandler {
 public:
  // A control that is not interactable ignores the pointer (its handlers still
  // run, so derived controls check `IsInteractable()`).
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, enabled and active.
  bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }
  SelectionState state() const;
  bool isPointerInside() const { return inside_; }
  bool isPointerDown() const { return down_; }
  virtual bool isButton() const { return false; }

  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerPress(const PointerEvent& e) override;
  void OnPointerRelease(const PointerEvent& e) override;
  void OnDisabled() override;

 private:
  bool interactable_ = true;
  bool inside_ = false;
  bool down_ = false;
};

class Button : public Named<Button, Selectable>, public PointerClickHandler {
 public:
  UiEvent<> onClick;

  bool isButton() const override { return true; }
  // Clicks as the child would, if the button is interactable.
  void Click();
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine
