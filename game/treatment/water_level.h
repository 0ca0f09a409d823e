#pragma once
// WaterLevel: the water a jet fills into the mouth, one part per piece it
// washes. The water is a skeletal graphic whose animation (by default "big")
// shows it rising; the level is a time of that animation. Each washed piece
// raises the target by one equal part, from `emptyTime` to `fullTime`, and
// the water plays on to the target and pauses there.
//
//   level->parts = 3;      // three flakes to wash
//   level->RiseOnePart();  // the first flake: the water rises to 1.33 s
//   ...
//   co_await engine::Until([&] { return level->arrived(); });
//
// Targets are computed, never summed or divided in integers: with three
// parts of four seconds the water reaches 4 s, not 3. The last part is the
// full level exactly. The full level is capped at the animation's length (a
// target beyond it could never be reached), and arriving is judged with a
// margin of kArriveMargin, so a level the animation can only just reach
// still counts.
//
// The first rise starts the animation (once, from `emptyTime`); later rises
// resume it. At the target it is paused (the graphic's own time scale 0) and
// set exactly to the target, so a frame's overshoot doesn't show.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_image.h"

namespace game {

class WaterLevel : public engine::Named<WaterLevel> {
 public:
  static constexpr float kArriveMargin = 1e-3f;

  // --- Content fields ------------------------------------------------------
  // The water's graphic; the one on this object when not set.
  engine::Ref<engine::SkeletonImage> water;
  std::string animationName = "big";
  float emptyTime = 0;  // the level before the first part, seconds of the animation
  float fullTime = 4;   // the level after the last part (capped at the animation's length)
  int parts = 1;        // pieces to wash

  // Called each time the water reaches its target.
  std::function<void()> onArrived;

  // The level after `k` of `n` parts from `empty` to `full`: empty + (full -
  // empty) * k / n in floats; k >= n gives `full` exactly, k <= 0 `empty`.
  static float LevelAfter(int k, int n, float empty, float full);

  // The full level: `fullTime`, no further than the animation's length.
  float full() const;
  // The level after `k` parts.
  float Target(int k) const { return LevelAfter(k, parts, emptyTime, full()); }
  int risen() const { return risen_; }
  float target() const { return target_; }
  // The animation time the water shows now (`emptyTime` before the first rise).
  float level() const;
  bool rising() const { return rising_; }
  // The water stands at its target.
  bool arrived() const { return started_ && !rising_ && !held_; }

  // One more part (never past `parts`): the water rises to Target(risen + 1).
  void RiseOnePart();
  // The water rises to `seconds` (capped at full). A target at or below the
  // level only counts as arrived: water doesn't sink.
  void RiseTo(float seconds);
  // The water rises to the full level (the last piece is washed).
  void Fill() { RiseTo(full()); }
  // The water stops where it is, short of its target (the jet has left the
  // piece); Resume, or the next rise, carries it on.
  void Hold();
  void Resume();

  void OnFrame(float dt) override;

 private:
  engine::SkeletonImage* Graphic() const;
  engine::TrackEntry* Entry() const;
  void Arrive();

  bool started_ = false;
  bool rising_ = false;
  bool held_ = false;
  int risen_ = 0;
  float target_ = 0;
};

}  // namespace game
