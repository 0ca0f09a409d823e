#pragma once
// GlowGuide: a glow image that flashes over the place where a tool must go.
// Each flash fades the glow in to full opacity and back down to 0.3, each half
// taking step2_glowTime seconds, with a shine sound at its rise (the dashed
// guideline sound for the patients in patienNameList, played at the peak;
// the yellow-guide sound at once for everyone else). When the last flash is
// over it sends "GlowGuideOver" and fades the glow out.
//
// Bus events (registered when the component first starts):
//   "TipsGlowGuide" (int flicker)        flash `flicker` times with sound
//   "TipsStep2GlowNoAudio" (int flicker) flash without sound
//   "CloseTipsGuide"                     stop at once: the glow vanishes, no "GlowGuideOver"
// Two requests that overlap run side by side on the same image.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace game {

class GlowGuide : public engine::Named<GlowGuide> {
 public:
  static constexpr const char* kDashedGuidelineShine = "dashed guideline shine";
  static constexpr const char* kGumYellowGuideShining = "gum yellow guide shining";

  engine::Ref<engine::Image> step2_glow;
  // Seconds of one fade (half a flash).
  float step2_glowTime = 0.5f;
  // Flash selfFlicker times with sound whenever the component becomes active.
  bool isEnablePlay = false;
  int selfFlicker = 2;
  // Patients whose glows use the dashed-guideline sound.
  std::vector<std::string> patienNameList{"elephant", "seal", "daddyFinko", "sisterFinko", "momFinko"};
  // Set to stop the flashing.
  bool ctrlWhile = false;

  // Starts flashing `flicker` times, with or without sound.
  void Play(int flicker, bool withSound);
  // "CloseTipsGuide": stops every flashing, hides the glow (white, opacity 0,
  // disabled) and stops the yellow-guide sound.
  void CloseTipsGuide();

  void OnEnabled() override;
  void OnStart() override;

 private:
  engine::Routine Flash(int flicker, bool withSound);
  std::vector<engine::RoutineHandle> flashes_;
};

}  // namespace game
