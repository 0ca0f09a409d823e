#pragma once
// UIAdaptor: adapts a layout to the screen's aspect ratio. Each time it
// becomes active it waits until the end of the frame (so the layout of the
// frame is final) and calls ScaleToIpad() on iPad-like screens, else
// ScaleToIphoneX() on screens wider than 16:9. The static tests are shared
// with pages that choose layouts themselves.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class UIAdaptor : public engine::Named<UIAdaptor> {
 public:
  // The object's scale when it started.
  glm::vec3 startScale{1};

  virtual void ScaleToIpad() {}
  virtual void ScaleToIphoneX() {}

  // r = screen width / height of the current runtime, against 16:9:
  // iPad-like: not exactly 1920x1200, not within 0.1 of 16:9, and r <= 1.6.
  static bool IsIpadScale();
  // Within 0.1 of 16:9 (or exactly 16:9).
  static bool IsIphoneScale();
  // Not within 0.1 of 16:9, and wider than 16:9.
  static bool IsIphoneXScale();
  // The same tests for a given screen size.
  static bool IsIpadScale(int width, int height);
  static bool IsIphoneScale(int width, int height);
  static bool IsIphoneXScale(int width, int height);

  void OnEnabled() override;
  void OnStart() override;

 private:
  engine::Routine AdaptAtEndOfFrame();
};

}  // namespace game
