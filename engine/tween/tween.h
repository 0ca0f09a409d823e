#pragma once
// Tweens: a value of an engine object (a position, a scale, a colour...) that
// changes smoothly over a number of seconds of game time.
//
//   MoveLocalTo(panel, {0, 0, 0}, 1.5f).UseEase(Ease::InOutExpo).OnDone([&] { ... });
//   co_await WaitTween(ScaleTo(button, 0.9f, 0.1f));
//
// The tween manager (tween_manager.h) owns every tween and advances them once
// per frame, after the components' frames and routines. A tween is deleted
// once it has finished (completed or killed); keep a Ref<Tween> rather than a
// reference to ask about it later. A tween whose target object is destroyed
// ends quietly: it is killed without its completion callback.
//
// Timing: every tween alive when the manager runs is advanced by that frame's
// time, including tweens made earlier in the same frame (in a hook or a
// routine), so a tween of d seconds made during a frame has finished when a
// WaitSeconds(d) started beside it ends. Start values are read when the tween
// starts (after its delay), not when it is made.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenSequence;
class TweenManager;

enum class LoopMode {
  Restart,  // every loop plays from the start
  Yoyo,     // every other loop plays backwards
};

// Loop count meaning "until killed".
inline constexpr int kLoopForever = -1;

class Tween : public Object {
 public:
  ~Tween() override;

  // --- Settings: chainable, meant to be set in the frame the tween is made --
  // The curve (kDefaultEase unless set). Punch and shake tweens shape each
  // swing with it; sequences apply it to their whole timeline (linear unless set).
  Tween& UseEase(Ease ease);
  // Plays `count` times in all: 1 = once, kLoopForever (any negative) = until
  // killed; 0 counts as 1. Inside a sequence, a forever tween plays once.
  Tween& Loop(int count, LoopMode mode = LoopMode::Restart);
  // Waits `seconds` before starting; the delay is not repeated by loops.
  Tween& Delay(float seconds);
  // Takes the end value as an offset from the value found at the start.
  Tween& Relative(bool relative = true);
  // Runs when the tween completes; not when it is killed or its target dies.
  Tween& OnDone(std::function<void()> callback);
  // Advances by real frame time, ignoring the runtime's time scale.
  Tween& IgnoreTimeScale(bool ignore = true);

  // --- Control ---------------------------------------------------------
  // A paused tween keeps its place. Pausing a tween inside a sequence has no
  // effect: pause the sequence.
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  // Stops the tween where it is. With `complete`, it first jumps to its end
  // and completes (callback included); a forever tween just stops.
  void Kill(bool complete = false);

  // --- State -----------------------------------------------------------
  bool paused() const { return paused_; }
  bool completed() const { return completed_; }
  bool killed() const { return killed_; }
  // Completed or killed: a routine waiting for it goes on.
  bool finished() const { return completed_ || killed_; }
  // True once the delay has passed and the start values were read.
  bool started() const { return begun_; }
  float duration() const { return float(duration_); }  // of one loop
  int loops() const { return loops_; }
  LoopMode loopMode() const { return mode_; }
  float delay() const { return float(delay_); }
  Ease ease() const { return ease_; }
  // Seconds this top-level tween has been advanced by, delay included.
  double elapsed() const { return elapsed_; }
  // The object animated, whose destruction ends the tween; empty for value
  // tweens made without an owner.
  ObjectHandle target() const { return target_; }
  bool hasTarget() const { return hasTarget_; }
  // The sequence this tween was added to, if any.
  TweenSequence* sequence() const { return parent_; }
  // An operation that is done once this tween is finished (or deleted), for
  // `co_await WaitOperation(tween.AsOperation())`.
  std::shared_ptr<AsyncOperation> AsOperation();

 protected:
  // `target`: the object whose destruction ends the tween (nullptr: none;
  // pass hasTarget with a null target for a target that was missing).
  Tween(float duration, const Object* target, bool hasTarget);

  // Reads the start values; called once, when the tween starts.
  virtual void Begin() {}
  // Writes the value for `t`: the eased progress of the current loop, 0 at
  // its start and 1 at its end (for yoyo loops, already mirrored).
  virtual void Apply(double t) = 0;
  // False for tweens that shape their motion themselves (punch, shake): they
  // get the linear progress and use the ease as they see fit.
  virtual bool EasesTime() const { return true; }
  // Called between two loops, going forwards (`restart`: the loop mode is
  // Restart; `nextForward`: the next loop plays forwards) or backwards.
  virtual void OnLoopForward(bool restart, bool nextForward) {}
  virtual void OnLoopBackward(bool restart) {}

  bool relative_ = false;
  Ease ease_ = kDefaultEase;
  double duration_ = 0;

 private:
  friend class TweenManager;
  friend class TweenSequence;

  // Loops played in all; a forever tween counts as one loop inside a sequence.
  int LoopCount() const;
  // Seconds of play after the delay (infinite for forever tweens at top level).
  double PlayLength() const;
  // Delay plus play length, as a sequence lays it out.
  double TimelineLength() const;
  bool TargetAlive() const { return !hasTarget_ || Object::Resolve(target_) != nullptr; }
  // Top level: advance by `dt` seconds.
  void Advance(double dt);
  // Puts the tween at `position` seconds of play (delay excluded).
  void Seek(double position);
  void ApplyAt(int64_t loop, double local);
  void Complete();
  // Runs the completion callback (a copy: the callback may change the tween).
  void RunDone();

  double delay_ = 0;
  int loops_ = 1;
  LoopMode mode_ = LoopMode::Restart;
  bool ignoreTimeScale_ = false;
  std::function<void()> onDone_;

  ObjectHandle target_;
  bool hasTarget_ = false;

  TweenSequence* parent_ = nullptr;
  TweenManager* manager_ = nullptr;
  size_t slot_ = 0;  // index in the manager's list while top level

  double elapsed_ = 0;
  double position_ = 0;
  int64_t loop_ = 0;
  bool begun_ = false;
  bool paused_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool busy_ = false;  // inside Advance or a sequence's walk
};

// Waits inside a routine until a tween is finished (completed, killed, or
// ended by its target's destruction). Ready at once for a finished tween.
struct WaitTween : Until {
  explicit WaitTween(Tween& tween);
  explicit WaitTween(Ref<Tween> tween);
  bool await_ready() const noexcept { return !tween || tween->finished(); }
  Ref<Tween> tween;
};

}  // namespace engine
