#pragma once
// GarbagesCtrl: the blinking yellow glow over the dirt pieces of step 1.
//
// When it starts: wait 1 s, blink every glow whose own object is active three
// times (up to opaque over 0.5 s, "gum yellow guide shining" at volume 0.5,
// down over 0.5 s), wait 3 s, then watch for idleness: every 3 s, if the
// screen has not been touched for `operaionTime` seconds, the hint runs again
// without sound (wait 1 s, three silent blinks, wait 3 s).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace game {

class GarbagesCtrl : public engine::Named<GarbagesCtrl> {
 public:
  static constexpr float kBlinkHalf = 0.5f;  // seconds of one fade
  static constexpr int kBlinks = 3;

  // The glow images.
  std::vector<engine::Ref<engine::Image>> lightImgs;
  // Seconds since the screen was last touched.
  float elapsedTime = 0;
  // Idle seconds after which the child counts as inactive.
  float operaionTime = 3;
  // Touched within the last operaionTime seconds.
  bool isOperaion = false;
  // Hint runs started (the first with sound), for tests and tools.
  int hintRuns = 0;

  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  engine::Routine Hint(bool withSound, bool thenMonitor);
  engine::Routine Monitor();
};

}  // namespace game
