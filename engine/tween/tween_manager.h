#pragma once
// The tween manager: owns every top-level tween of a runtime and advances them
// once per frame, after the components' frames and routines (AfterFrame), by
// the frame's scaled time (or real time for tweens that ignore the time scale).
// At a fixed frame time everything it does is repeatable, shakes included (they
// draw from a seeded generator).
//
// Each runtime gets its manager on first use: it lives on a hidden object
// "[TweenManager]" kept across scene loads and ends with the runtime.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenManager final : public FrameSystem {
 public:
  // Registers with `runtime` (when not null) so that it is advanced every frame.
  explicit TweenManager(Runtime* runtime);
  // Deletes every tween without callbacks and leaves the runtime's frame.
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of the current runtime, made on first use; nullptr when no
  // runtime exists.
  static TweenManager* Current();

  void AfterFrame(float dt) override;
  // Advances every playing tween; finished tweens are deleted afterwards.
  // Tweens made during the update wait for the next one.
  void Update(float scaledDt, float unscaledDt);

  // Kills the tweens animating `target`, inside sequences too; returns how many.
  int KillTweensOf(const Object* target, bool complete = false);
  // Pauses / resumes the top-level tweens animating `target`; returns how many.
  int PauseTweensOf(const Object* target);
  int ResumeTweensOf(const Object* target);
  void KillAll(bool complete = false);
  void PauseAll();
  void ResumeAll();
  // True while some unfinished tween (or sequence child) animates `target`.
  bool IsTweening(const Object* target) const;
  // Unfinished top-level tweens (a sequence counts once).
  size_t playingCount() const;

  // Shakes draw their randomness from this generator; a fixed seed at start.
  void SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1; }
  uint32_t NextRandomSeed();

  // Internal: takes a new top-level tween; hands one over to a sequence.
  Tween& Adopt(std::unique_ptr<Tween> tween);
  std::unique_ptr<Tween> Extract(Tween& tween);
  // Gives a newly made tween to the current manager. Without a runtime the
  // tween is logged, killed at once and kept aside until the next such call.
  static Tween& AdoptNew(std::unique_ptr<Tween> tween);

 private:
  void Compact();

  Runtime* runtime_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  bool updating_ = false;
  uint32_t rng_ = 0x9E3779B9u;
};

// Shortcuts to the current manager (nothing happens without a runtime).
int KillTweensOf(const Object* target, bool complete = false);
int PauseTweensOf(const Object* target);
int ResumeTweensOf(const Object* target);
bool IsTweening(const Object* target);

}  // namespace engine
