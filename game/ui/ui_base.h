#pragma once
// UIBase: the base of every page. Each time the page's object becomes active
// the page's Enable() runs (its show-time work); pages call RegisterEventFun()
// and Init() themselves when they start.
#include "engine/core/component.h"

namespace game {

class UIBase : public engine::Named<UIBase> {
 public:
  // Every time the page is shown (its object became active).
  virtual void Enable() {}
  // Registers the page's bus handlers; called by the page when it starts.
  virtual void RegisterEventFun() {}
  // One-time set-up; called by the page when it starts.
  virtual void Init() {}

  void OnEnabled() override { Enable(); }
};

}  // namespace game
