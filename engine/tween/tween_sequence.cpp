/*
 * Plays a timeline of child tweens and callbacks as one tween. While it is being built, additions
 * extend end_, which is copied to duration_ so that the base class knows the length of a loop.
 * Begin then sorts the entries; from there Apply turns progress into a time, and Walk moves the
 * children from time_ to it, in start order going forwards and in reverse going backwards.
 * Entry::last remembers where a child stands, so SeekChild can tell a move from a standstill and
 * notice when the child's end is crossed.
 */
#include "engine/tween/tween_sequence.h"

#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// Linear, so that the children's own eases are not bent by a second curve.
TweenSequence::TweenSequence() : Tween(0.f, nullptr, false) { ease_ = Ease::Linear; }

TweenSequence::~TweenSequence() = default;

TweenSequence& TweenSequence::Create() {
  return static_cast<TweenSequence&>(TweenManager::AdoptNew(std::unique_ptr<Tween>(new TweenSequence())));
}

bool TweenSequence::CanAdd(Tween& tween, const char* what) {
  const char* problem = nullptr;
  // Begin builds order_ from the entries present at that moment, so a later one would never be
  // walked.
  if (begun_)
    problem = "the sequence has already started";
  else if (finished())
    problem = "the sequence is finished";
  else if (tween.parent_)
    problem = "the tween already belongs to a sequence";
  else if (tween.finished())
    problem = "the tween is finished";
  else if (tween.manager_ != manager_)
    problem = "the tween belongs to another runtime";
  // Climbs from this sequence through its parents, which catches both s.Append(s) and adding an
  // outer sequence to one nested inside it.
  for (const Tween* p = this; !problem && p; p = p->parent_)
    if (p == &tween) problem = "a sequence cannot contain itself";
  if (problem) Log::Warning(std::string("TweenSequence::") + what + " refused: " + problem);
  return problem == nullptr;
}

TweenSequence& TweenSequence::Place(double start, Tween& tween) {
  std::unique_ptr<Tween> owned = manager_ ? manager_->Extract(tween) : nullptr;
  if (!owned) {
    Log::Warning("TweenSequence: the tween could not be taken over");
    return *this;
  }
  // The tween now runs on the sequence's clock, from its beginning.
  owned->parent_ = this;
  owned->elapsed_ = 0;
  owned->position_ = 0;
  owned->loop_ = 0;
  // Cleared so that start values are read when the child's turn comes, even if it had already run
  // at top level.
  owned->begun_ = false;
  owned->paused_ = false;
  Entry e;
  e.start = std::max(0.0, start);
  e.length = owned->TimelineLength();
  e.tween = std::move(owned);
  // A child never shortens the timeline: with end_ at 3, a child of length 1 placed at 0.5 leaves
  // it at 3, and one placed at 2.5 moves it to 3.5.
  end_ = std::max(end_, e.start + e.length);
  lastStart_ = e.start;
  entries_.push_back(std::move(e));
  duration_ = end_;
  return *this;
}

TweenSequence& TweenSequence::Append(Tween& tween) { return CanAdd(tween, "Append") ? Place(end_, tween) : *this; }

TweenSequence& TweenSequence::Join(Tween& tween) { return CanAdd(tween, "Join") ? Place(lastStart_, tween) : *this; }

TweenSequence& TweenSequence::Insert(float seconds, Tween& tween) {
  return CanAdd(tween, "Insert") ? Place(seconds, tween) : *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (begun_) {
    Log::Warning("TweenSequence::AppendInterval refused: the sequence has already started");
    return *this;
  }
  // lastStart_ stays put, so a Join after an interval still starts beside the element before the
  // interval.
  end_ += std::max(0.f, seconds);
  duration_ = end_;
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
  if (begun_) {
    Log::Warning("TweenSequence::PrependInterval refused: the sequence has already started");
    return *this;
  }
  double s = std::max(0.f, seconds);
  for (Entry& e : entries_) e.start += s;
  end_ += s;
  // Shifted with the entries, so that a later Join still lands beside the same element.
  lastStart_ += s;
  duration_ = end_;
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(float(end_), std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (begun_) {
    Log::Warning("TweenSequence::InsertCallback refused: the sequence has already started");
    return *this;
  }
  // Walk recognises a callback entry by its non-empty function, so an empty one is not stored.
  if (!callback) return *this;
  Entry e;
  e.start = std::max(0.f, seconds);
  e.callback = std::move(callback);
  end_ = std::max(end_, e.start);
  lastStart_ = e.start;
  entries_.push_back(std::move(e));
  duration_ = end_;
  return *this;
}

void TweenSequence::Begin() {
  order_.resize(entries_.size());
  std::iota(order_.begin(), order_.end(), size_t(0));
  // Stable, so entries with equal start times play in the order they were added.
  std::stable_sort(order_.begin(), order_.end(),
                   [this](size_t a, size_t b) { return entries_[a].start < entries_[b].start; });
  time_ = -1;
}

void TweenSequence::Apply(double t) { Walk(t * duration_); }

void TweenSequence::Walk(double time) {
  const bool wasBusy = busy_;
  busy_ = true;
  const double prev = time_;
  if (time >= prev) {
    // A callback may kill this sequence, so killed_ is tested again before each entry.
    for (size_t k = 0; k < order_.size() && !killed_; ++k) {
      Entry& e = entries_[order_[k]];
      if (e.callback) {
        // The range excludes prev and includes time, so a callback at 1.0 runs on the step from
        // 0.9 to 1.0 and not again on the step from 1.0 to 1.1.
        if (!quiet_ && prev < e.start && e.start <= time) {
          std::function<void()> callback = e.callback;
          callback();
        }
        continue;
      }
      if (e.start > time) continue;
      // A long frame that jumps past a child still seeks it to its full length, so it reaches its
      // end value and completes.
      SeekChild(e, std::min(time - e.start, e.length));
    }
  } else {
    for (size_t k = order_.size(); k-- > 0 && !killed_;) {
      Entry& e = entries_[order_[k]];
      // A child that has not played (-1) or already stands at 0 has nothing to undo.
      if (e.callback || e.last <= 0) continue;
      SeekChild(e, std::clamp(time - e.start, 0.0, e.length));
    }
  }
  time_ = time;
  // Put back rather than cleared, because a parent's SeekChild may have set the flag before this
  // walk began.
  busy_ = wasBusy;
}

void TweenSequence::SeekChild(Entry& e, double t) {
  Tween* c = e.tween.get();
  // A child resting at its end is not written again, which leaves the property free for a later
  // child. completed_ is not tested, because another loop may play the child again.
  if (!c || c->killed_ || t == e.last) return;
  if (!c->TargetAlive()) {
    c->killed_ = true;  // its object is gone: it ends quietly, the rest plays on
    return;
  }
  const double before = e.last;
  e.last = t;
  if (t < c->delay_) {
    if (c->begun_) c->Seek(0);  // rewound into its delay: back to its start values
    return;
  }
  c->busy_ = true;
  c->Seek(t - c->delay_);
  c->busy_ = false;
  // With a length of 0.5, a step from 0.4 to 0.5 completes the child, while a step back does not.
  // A child of length 0 completes on its first seek, when before is -1.
  if (!quiet_ && !c->killed_ && t >= e.length && before < e.length) {
    c->completed_ = true;
    c->RunDone();
  }
}

void TweenSequence::OnLoopForward(bool restart, bool nextForward) {
  if (restart) Walk(0);         // rewinds every child, last one first
  if (nextForward) time_ = -1;  // callbacks at time 0 run again
}

void TweenSequence::OnLoopBackward(bool restart) {
  if (!restart) return;
  // Played backwards into the previous loop: that loop stands at its end.
  quiet_ = true;
  // Starting from 0 makes Walk take its forward branch; quiet_ holds back the callbacks and
  // completions passed on the way.
  time_ = 0;
  Walk(end_);
  quiet_ = false;
}

int TweenSequence::KillChildrenOf(ObjectHandle target, bool complete) {
  int n = 0;
  for (Entry& e : entries_) {
    Tween* c = e.tween.get();
    // Completed children are killed and counted too, since a later loop could play them again.
    if (!c || c->killed_) continue;
    if (c->hasTarget_ && c->target_ == target) {
      c->Kill(complete);
      ++n;
    } else if (auto* s = dynamic_cast<TweenSequence*>(c)) {
      n += s->KillChildrenOf(target, complete);
    }
  }
  return n;
}

bool TweenSequence::AnimatesTarget(ObjectHandle target) const {
  for (const Entry& e : entries_) {
    const Tween* c = e.tween.get();
    // As in KillChildrenOf, a completed child still counts.
    if (!c || c->killed_) continue;
    if (c->hasTarget_ && c->target_ == target) return true;
    if (auto* s = dynamic_cast<const TweenSequence*>(c); s && s->AnimatesTarget(target)) return true;
  }
  return false;
}

}  // namespace engine
