#pragma once
// A sequence: tweens, intervals and callbacks laid out on one timeline and
// played as a single tween (with its own delay, loops, ease and completion).
//
//   TweenSequence& s = TweenSequence::Create();
//   s.Append(ScaleTo(o, 1.2f, 0.2f)).Append(ScaleTo(o, 1.f, 0.2f)).AppendCallback([] { ... });
//   s.Loop(kLoopForever, LoopMode::Yoyo).UseEase(Ease::Linear);
//
// A tween added to a sequence leaves the manager's list and belongs to the
// sequence: it plays when the sequence's time reaches it, reads its start
// values then, and completes (running its callback) each time the sequence
// passes its end going forwards. Configure a tween before adding it: its
// length (delay + loops) is laid out when it is added. Build the sequence in
// the frame it is made; once it has started, additions are refused.
//
// Restart loops rewind every child to its start values (last child first)
// before the next loop; yoyo loops play the timeline backwards, which also
// brings children back in reverse order. Callbacks run when the timeline
// passes their time going forwards only. Killing a sequence kills its
// children; killing a child (by target, for instance) leaves the rest playing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class TweenSequence final : public Tween {
 public:
  // A new empty sequence owned by the current runtime's tween manager.
  static TweenSequence& Create();

  // Adds `tween` at the end of the timeline.
  TweenSequence& Append(Tween& tween);
  // Adds `tween` at the start time of the element added last (in parallel).
  TweenSequence& Join(Tween& tween);
  // Adds `tween` at `seconds` from the start of the timeline.
  TweenSequence& Insert(float seconds, Tween& tween);
  // Adds an empty stretch at the end / before everything.
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& PrependInterval(float seconds);
  // Adds a call at the end of the timeline / at `seconds`.
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(float seconds, std::function<void()> callback);

  // Length of the timeline, one loop.
  float timelineLength() const { return float(end_); }
  size_t elementCount() const { return entries_.size(); }

  // The settings of Tween, returning the sequence for chaining.
  TweenSequence& UseEase(Ease ease) {
    Tween::UseEase(ease);
    return *this;
  }
  TweenSequence& Loop(int count, LoopMode mode = LoopMode::Restart) {
    Tween::Loop(count, mode);
    return *this;
  }
  TweenSequence& Delay(float seconds) {
    Tween::Delay(seconds);
    return *this;
  }
  TweenSequence& OnDone(std::function<void()> callback) {
    Tween::OnDone(std::move(callback));
    return *this;
  }
  TweenSequence& IgnoreTimeScale(bool ignore = true) {
    Tween::IgnoreTimeScale(ignore);
    return *this;
  }

  // Internal (tween manager): kills / counts the children animating `target`.
  int KillChildrenOf(ObjectHandle target, bool complete);
  bool AnimatesTarget(ObjectHandle target) const;

  ~TweenSequence() override;

 protected:
  void Begin() override;
  void Apply(double t) override;
  void OnLoopForward(bool restart, bool nextForward) override;
  void OnLoopBackward(bool restart) override;

 private:
  TweenSequence();

  struct Entry {
    double start = 0;
    double length = 0;
    std::unique_ptr<Tween> tween;    // null for a callback
    std::function<void()> callback;  // set for a callback
    double last = -1;                // child time last applied; -1 before it first played
  };

  bool CanAdd(Tween& tween, const char* what);
  TweenSequence& Place(double start, Tween& tween);
  // Moves the timeline to `time`, forwards or backwards from where it is.
  void Walk(double time);
  void SeekChild(Entry& e, double t);

  std::vector<Entry> entries_;
  std::vector<size_t> order_;  // entries by start time (stable), made when the sequence starts
  double end_ = 0;
  double lastStart_ = 0;  // start of the element added last, for Join
  double time_ = -1;      // timeline position last applied; -1 at the start of a forward pass
  bool quiet_ = false;    // while set, no callbacks run (silent repositioning)
};

}  // namespace engine
