/*
 * Runs a tween along its timeline: one delay, then its loops. Advance adds up frame time and turns
 * it into a position, Seek turns the position into a loop and a time within it, and ApplyAt turns
 * that into eased progress for the Apply hook. Reaching the end calls Complete, which runs the
 * done callback. Kill stops the tween, optionally jumping to the end first.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/tween_sequence.h"

namespace engine {
namespace {

// Loops crossed in one advance beyond this are skipped (a frame far longer
// than the loop); the tween still lands on the right loop and time.
constexpr int64_t kMaxCrossings = 64;
// Float frame times summed in double drift by far less than this.
constexpr double kTimeEpsilon = 1e-6;

class TweenOperation final : public AsyncOperation {
 public:
  explicit TweenOperation(Ref<Tween> t) : tween_(t) {}
  bool IsDone() const override { return !tween_ || tween_->finished(); }

 private:
  Ref<Tween> tween_;
};

}  // namespace

// A negative or non-finite duration becomes 0. hasTarget_ can be true with a null target, so a
// tween whose target was already missing differs from one that never had any.
Tween::Tween(float duration, const Object* target, bool hasTarget)
    : duration_(std::max(0.f, std::isfinite(duration) ? duration : 0.f)),
      target_(target ? target->handle() : ObjectHandle{}),
      hasTarget_(hasTarget || target != nullptr) {}

Tween::~Tween() = default;

Tween& Tween::UseEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::Loop(int count, LoopMode mode) {
  loops_ = count < 0 ? kLoopForever : std::max(count, 1);
  mode_ = mode;
  return *this;
}

Tween& Tween::Delay(float seconds) {
  delay_ = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
  return *this;
}

Tween& Tween::Relative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::OnDone(std::function<void()> callback) {
  onDone_ = std::move(callback);
  return *this;
}

Tween& Tween::IgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}

std::shared_ptr<AsyncOperation> Tween::AsOperation() { return std::make_shared<TweenOperation>(Ref<Tween>(this)); }

int Tween::LoopCount() const {
  // An endless tween counts as one loop inside a parent, which keeps its length there finite.
  if (loops_ < 0) return parent_ ? 1 : kLoopForever;
  return std::max(loops_, 1);
}

double Tween::PlayLength() const {
  int count = LoopCount();
  if (count < 0) return std::numeric_limits<double>::infinity();
  return duration_ * count;
}

double Tween::TimelineLength() const { return delay_ + PlayLength(); }

void Tween::Kill(bool complete) {
  if (killed_) return;
  // An endless tween has no end to jump to and is just killed. With busy_ set, a Kill(true) made
  // from within Seek only marks the tween and cannot seek again.
  if (complete && !completed_ && !busy_ && TargetAlive()) {
    double length = PlayLength();
    if (std::isfinite(length)) {
      busy_ = true;
      Seek(length);
      busy_ = false;
      if (!killed_) Complete();
    }
  }
  killed_ = true;
}

void Tween::Advance(double dt) {
  if (finished()) return;
  busy_ = true;
  elapsed_ += dt;
  if (elapsed_ + kTimeEpsilon < delay_) {
    busy_ = false;
    return;
  }
  // With a delay of 0.5, an elapsed time of 1.2 gives position 0.7. The clamp covers a start let
  // through by the epsilon slightly early.
  double position = std::max(0.0, elapsed_ - delay_);
  double length = PlayLength();
  bool done = position + kTimeEpsilon >= length;
  if (done) position = length;
  Seek(position);
  busy_ = false;
  if (!killed_ && done) Complete();
}

// Begin runs once, on the first seek, so under Advance it waits until the delay has passed.
void Tween::Seek(double position) {
  if (!begun_) {
    begun_ = true;
    loop_ = 0;
    Begin();
  }
  const int count = LoopCount();
  int64_t loop;
  double local;
  if (duration_ <= 0) {
    loop = count < 0 ? 0 : count - 1;
    local = 0;
  } else if (count > 0 && position >= duration_ * count) {
    // The very end belongs to the last loop: with duration 2 and 3 loops, position 6 is loop 2 at
    // time 2, not the start of a loop 3.
    loop = count - 1;
    local = duration_;
  } else {
    loop = int64_t(std::floor(position / duration_));
    local = position - double(loop) * duration_;
    // The float product above can round up, so the division may still reach count.
    if (count > 0 && loop >= count) {
      loop = count - 1;
      local = duration_;
    }
  }

  if (loop - loop_ > kMaxCrossings) loop_ = loop - kMaxCrossings;
  while (loop_ < loop) {
    // Finish each crossed loop at its end value before entering the next. The second flag is false
    // when a yoyo enters an odd loop, which plays backward.
    ApplyAt(loop_, duration_);
    ++loop_;
    OnLoopForward(mode_ == LoopMode::Restart, !(mode_ == LoopMode::Yoyo && (loop_ & 1)));
    if (killed_) return;  // a callback inside a sequence killed it
  }
  if (loop_ - loop > kMaxCrossings) loop_ = loop + kMaxCrossings;
  while (loop_ > loop) {
    ApplyAt(loop_, 0);
    --loop_;
    OnLoopBackward(mode_ == LoopMode::Restart);
  }
  ApplyAt(loop_, local);
  position_ = position;
}

void Tween::ApplyAt(int64_t loop, double local) {
  double p = duration_ > 0 ? std::clamp(local / duration_, 0.0, 1.0) : 1.0;
  // Flipped before easing, so the way back retraces the same curve: 0.25 into an odd loop eases
  // 0.75.
  if (mode_ == LoopMode::Yoyo && (loop & 1)) p = 1.0 - p;
  double t = p;
  if (EasesTime() && ease_ != Ease::Linear) t = EaseValue(ease_, float(p));
  Apply(t);
}

void Tween::Complete() {
  completed_ = true;
  RunDone();
}

void Tween::RunDone() {
  if (!onDone_) return;
  // Runs a copy, so the callback may replace onDone_ without destroying itself mid-call.
  std::function<void()> callback = onDone_;
  callback();
}

WaitTween::WaitTween(Tween& t) : WaitTween(Ref<Tween>(&t)) {}

WaitTween::WaitTween(Ref<Tween> t) : Until([t] { return !t || t->finished(); }), tween(t) {}

}  // namespace engine
