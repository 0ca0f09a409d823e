/*
 * Advances animation entries along numbered tracks, crossfades between them and blends the result
 * into a skeleton's pose. `entries_` owns the entries, while the tracks, the queue links and the
 * mixing links are plain pointers into it. Entries that drop out are only marked retired and are
 * freed at the start of a later Update, so pending notices and listeners can still read them.
 * State changes append notices, and Drain delivers them once the tracks are consistent again.
 * Update moves time forward; Apply only reads the entries and writes the pose.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
// A frame that spans more passes of a short loop than this reports only the
// last ones; nothing watches hundreds of completions in one frame.
constexpr int kMaxPassesPerUpdate = 100;
}  // namespace

// --- TrackEntry --------------------------------------------------------------

TrackEntry::TrackEntry(const Animation* a, int track, bool loopFlag)
    : loop(loopFlag), animation_(a), track_(track), end_(a->duration) {}

float TrackEntry::spanLength() const { return std::abs(end_ - start_); }

// Maps the track time to a time in the animation. Looping with length 2 and track time 4.5, the
// position in the pass is 0.5: a span from 1 to 3 gives 1.5, and one from 3 to 1 gives 2.5.
// Negative track time shows the start of the span, and the clamp covers spans set beyond the
// animation.
float TrackEntry::AnimationTime() const {
  float length = spanLength();
  float p = std::max(trackTime_, 0.f);
  if (length <= 0)
    p = 0;
  else if (loop)
    p = std::fmod(p, length);
  else
    p = std::min(p, length);
  float t = end_ >= start_ ? start_ + p : start_ - p;
  return std::clamp(t, 0.f, animation_->duration);
}

// This entry's weight over the one it fades from: 0.1 s into a 0.4 s mix gives 0.25. A result
// below 1 implies `mixingFrom_` is set, which ApplyEntry relies on when it follows that pointer.
float TrackEntry::MixAlpha() const {
  if (!mixingFrom_ || mixDuration <= 0) return 1.f;
  return std::min(1.f, mixTime_ / mixDuration);
}

// --- AnimationState ----------------------------------------------------------

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::NewEntry(int track, const Animation* a, bool loop) {
  // Held by unique_ptr so that entry addresses survive growth of the vector.
  entries_.push_back(std::unique_ptr<TrackEntry>(new TrackEntry(a, track, loop)));
  TrackEntry* e = entries_.back().get();
  e->mixDuration = defaultMix;
  return e;
}

bool AnimationState::CheckTrack(int track, const char* operation) const {
  if (track >= 0) return true;
  Log::Error(std::string(operation) + ": track " + std::to_string(track) + " does not exist");
  return false;
}

const Animation* AnimationState::Find(std::string_view name, const char* operation) const {
  const Animation* a = data_->FindAnimation(name);
  if (!a)
    Log::Error(std::string(operation) + ": animation '" + std::string(name) + "' not found in " +
               (data_->source().empty() ? std::string("the skeleton") : data_->source()));
  return a;
}

void AnimationState::Retire(TrackEntry* e) {
  for (; e; e = e->mixingFrom_) e->retired_ = true;
}

void AnimationState::RetireQueue(TrackEntry* first) {
  for (; first; first = first->next_) first->retired_ = true;
}

// `e` takes over the track from `replaced` (which may be nullptr).
void AnimationState::MakeCurrent(int track, TrackEntry* e, TrackEntry* replaced) {
  // Tracks appear on demand: using track 3 first creates 0 to 3, the lower ones idle as nullptr.
  if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1, nullptr);
  if (replaced) {
    if (replaced->advanced_) {
      e->mixingFrom_ = replaced;
    } else {
      // Never shown: mix from whatever was on screen under it instead.
      e->mixingFrom_ = replaced->mixingFrom_;
      // The chain now belongs to `e`; left linked here, it would hang under two entries.
      replaced->mixingFrom_ = nullptr;
      replaced->retired_ = true;
    }
    replaced->next_ = nullptr;
    // End goes in before Start, so listeners hear the old entry leave before the new one arrives.
    notices_.push_back({NoticeKind::End, replaced, nullptr});
  }
  tracks_[size_t(track)] = e;
  notices_.push_back({NoticeKind::Start, e, nullptr});
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* a = Find(name, "SetAnimation");
  return a ? SetAnimation(track, a, loop) : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
  if (!animation || !CheckTrack(track, "SetAnimation")) return nullptr;
  TrackEntry* old = GetCurrent(track);
  if (old) RetireQueue(old->next_);
  TrackEntry* e = NewEntry(track, animation, loop);
  MakeCurrent(track, e, old);
  // Comes last because listeners may call back into the state and must find the track already
  // switched.
  Drain();
  return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* a = Find(name, "AddAnimation");
  return a ? AddAnimation(track, a, loop, delay) : nullptr;
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation* animation, bool loop, float delay) {
  if (!animation || !CheckTrack(track, "AddAnimation")) return nullptr;
  TrackEntry* e = NewEntry(track, animation, loop);
  e->delay = delay;
  TrackEntry* last = GetCurrent(track);
  if (!last) {
    // A delay of 0.5 starts the track time at -0.5. The entry is current and announces its start
    // at once, but poses nothing until the time reaches 0.
    e->trackTime_ = -std::max(delay, 0.f);
    MakeCurrent(track, e, nullptr);
    Drain();
    return e;
  }
  while (last->next_) last = last->next_;
  last->next_ = e;
  return e;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  TrackEntry* e = SetAnimation(track, &Animation::Empty(), false);
  // Setting this after the call still works, since the duration is read when Update or Apply runs.
  if (e) e->mixDuration = mixDuration;
  return e;
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  TrackEntry* e = AddAnimation(track, &Animation::Empty(), false, delay);
  if (e) e->mixDuration = mixDuration;
  return e;
}

void AnimationState::ClearTrack(int track) {
  TrackEntry* e = GetCurrent(track);
  if (!e) return;
  // The queue and the mixing chain are separate links, so each has to be retired. The End notice
  // below can still use `e`, as its memory stays until a later Update.
  RetireQueue(e->next_);
  Retire(e);
  tracks_[size_t(track)] = nullptr;
  notices_.push_back({NoticeKind::End, e, nullptr});
  Drain();
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < trackCount(); ++i) ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  return track >= 0 && size_t(track) < tracks_.size() ? tracks_[size_t(track)] : nullptr;
}

// Events and completions of `e` passed when its track time went from `from`
// (exclusive; negative on the entry's first update, so time 0 counts) to `to`.
void AnimationState::Passed(TrackEntry& e, float from, float to) {
  const float length = e.spanLength();
  const bool forward = e.end_ >= e.start_;
  // Events inside the span, as positions along the pass, in playing order.
  std::vector<std::pair<float, const AnimationEvent*>> marks;
  for (const AnimationEvent& ev : e.animation_->events) {
    // Position along the pass, measured in playing direction: in a span from 3 to 1, an event at
    // 2.5 sits at 0.5.
    float p = forward ? ev.time - e.start_ : e.start_ - ev.time;
    if (p >= 0 && p <= length) marks.emplace_back(p, &ev);
  }
  if (!forward) std::reverse(marks.begin(), marks.end());

  if (!e.loop || length <= 0) {
    float upTo = std::min(to, length);
    for (auto& [p, ev] : marks)
      if (p > from && p <= upTo) notices_.push_back({NoticeKind::Event, &e, ev});
    // Complete is reported once, even if playback is moved back and reaches the end again. An
    // empty span completes on its first update, when `from` is -1 and `to` is at least 0.
    if (from < length && to >= length && e.completed_ == 0) {
      e.completed_ = 1;
      notices_.push_back({NoticeKind::Complete, &e, nullptr});
    }
    return;
  }
  // A negative `from` must not give pass -1: that pass would end at time 0 and report a completion
  // that never took place.
  long first = from < 0 ? 0 : long(std::floor(from / length));
  long last = long(std::floor(to / length));
  first = std::max(first, last - kMaxPassesPerUpdate);
  // For length 1, going from 0.75 to 2.25 visits passes 0 to 2. With an event at 0.5 this reports
  // a completion at 1, the event at 1.5 and a completion at 2, in that order.
  for (long k = first; k <= last; ++k) {
    float base = float(k) * length;
    for (auto& [p, ev] : marks)
      if (float v = base + p; v > from && v <= to) notices_.push_back({NoticeKind::Event, &e, ev});
    if (float end = base + length; end > from && end <= to) {
      ++e.completed_;
      notices_.push_back({NoticeKind::Complete, &e, nullptr});
    }
  }
}

void AnimationState::Update(float dt) {
  // Before anything else, so that entries retired by this update outlive the notices delivered at
  // its end.
  FreeRetired();
  const float d = dt * timeScale;
  // Listeners run only in Drain below, so the tracks and links can't change under this loop.
  for (size_t t = 0; t < tracks_.size(); ++t) {
    TrackEntry* e = tracks_[t];
    if (!e) continue;

    // Running crossfades move on; a finished one drops the entries below it.
    for (TrackEntry* to = e; to->mixingFrom_;) {
      // With C fading from B and B from A, this advances the mix of C with the time of B, then the
      // mix of B with the time of A. When the mix of C finishes, B and A are retired together.
      TrackEntry* from = to->mixingFrom_;
      to->mixTime_ += d * to->timeScale;
      from->trackTime_ += d * from->timeScale;
      if (to->mixTime_ >= to->mixDuration) {
        Retire(from);
        to->mixingFrom_ = nullptr;
        break;
      }
      to = from;
    }

    const float step = d * e->timeScale;
    // On the entry's first update (or the one ending a delayed start) time 0 counts as passed.
    const float from = (e->jumped_ && e->trackTime_ > 0)      ? e->trackTime_
                       : (!e->advanced_ || e->trackTime_ < 0) ? -1.f
                                                              : e->trackTime_;
    // The jump counts for one update: after SetTrackTime(2) on a fresh entry `from` is 2 rather
    // than -1, so events up to 2 are skipped.
    e->jumped_ = false;
    e->trackTime_ += step;
    e->advanced_ = true;
    if (e->trackTime_ >= 0) Passed(*e, from, e->trackTime_);

    // Queued entries whose time has come take over, carrying the overshoot.
    while (e->next_ && e->trackTime_ >= 0) {
      TrackEntry* n = e->next_;
      float due = e->spanLength() + n->delay;
      if (e->trackTime_ < due) break;
      // With span 1 and delay 0.25, reaching 1.3 overshoots by 0.05. The cap at `step` matters
      // when the due time passed long ago, as when queueing behind a finished entry: the new one
      // must not skip ahead by all that waiting.
      float over = std::min(e->trackTime_ - std::max(due, 0.f), std::max(step, 0.f));
      // Converted from the old entry's time to the state's, then scaled by the new entry's speed:
      // 0.05 at speed 2 becomes 0.025 at speed 1.
      float overState = e->timeScale > 0 ? over / e->timeScale : 0.f;
      e->next_ = nullptr;
      if (n->mixDuration > 0) {
        n->mixingFrom_ = e;
      } else {
        Retire(e);
      }
      notices_.push_back({NoticeKind::End, e, nullptr});
      tracks_[t] = n;
      notices_.push_back({NoticeKind::Start, n, nullptr});
      n->trackTime_ = overState * n->timeScale;
      n->mixTime_ = overState * n->timeScale;
      // Time 0 is reported by the Passed call below; without this flag the next Update would
      // report it again.
      n->advanced_ = true;
      Passed(*n, -1.f, n->trackTime_);
      // The overshoot alone may already cover a short mix.
      if (n->mixingFrom_ && n->mixTime_ >= n->mixDuration) {
        Retire(e);
        n->mixingFrom_ = nullptr;
      }
      // Go round again, since a long frame can run through several short queued entries.
      e = n;
    }
  }
  Drain();
}

void AnimationState::ApplyEntry(const TrackEntry& e, const Skeleton& skeleton, SkeletonPose& pose) const {
  float alpha = e.MixAlpha();
  if (alpha >= 1.f) {
    if (e.trackTime_ >= 0) SampleAnimation(*e.animation_, e.AnimationTime(), skeleton.data(), pose);
    return;
  }
  // Copied before the recursion writes to `pose`, so both sides of the mix start from what the
  // lower tracks left. The recursion then poses the outgoing entry, with its own unfinished mixes,
  // into `pose`.
  SkeletonPose to = pose;
  if (e.trackTime_ >= 0) SampleAnimation(*e.animation_, e.AnimationTime(), skeleton.data(), to);
  ApplyEntry(*e.mixingFrom_, skeleton, pose);
  pose.MixTowards(to, alpha);
}

void AnimationState::Apply(Skeleton& skeleton) const {
  SkeletonPose& pose = skeleton.pose();
  // Starting from the setup pose keeps values that no track sets from lingering from the previous
  // frame.
  skeleton.SetupPose(pose);
  for (TrackEntry* e : tracks_)
    if (e) ApplyEntry(*e, skeleton, pose);
  skeleton.UpdateWorld();
}

int AnimationState::AddListener(AnimationListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void AnimationState::RemoveListener(int id) {
  // An unknown id does nothing. A listener removed during delivery may still get the current
  // notice, because Drain calls a copy of the list.
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                   listeners_.end());
}

void AnimationState::Drain() {
  if (draining_) return;  // the outer delivery picks up what was added
  draining_ = true;
  // By index, with each notice copied, because callbacks may append to `notices_` and move its
  // storage. A SetAnimation made in a callback has its notices delivered after those already
  // waiting.
  for (size_t i = 0; i < notices_.size(); ++i) {
    Notice n = notices_[i];
    TrackEntry& e = *n.entry;
    // Copies: a listener may replace or remove listeners while being called.
    auto call = [&](const TrackEntry::Callback& own, TrackEntry::Callback AnimationListener::*shared) {
      if (TrackEntry::Callback f = own) f(e);
      auto listeners = listeners_;
      for (auto& [id, l] : listeners)
        if (l.*shared) (l.*shared)(e);
    };
    switch (n.kind) {
      case NoticeKind::Start:
        call(e.onStart, &AnimationListener::start);
        break;
      case NoticeKind::Complete:
        call(e.onComplete, &AnimationListener::complete);
        break;
      case NoticeKind::End:
        call(e.onEnd, &AnimationListener::end);
        break;
      case NoticeKind::Event: {
        if (TrackEntry::EventCallback f = e.onEvent) f(e, *n.event);
        auto listeners = listeners_;
        for (auto& [id, l] : listeners)
          if (l.event) l.event(e, *n.event);
        break;
      }
    }
  }
  notices_.clear();
  draining_ = false;
}

void AnimationState::FreeRetired() {
  // An Update called by a listener must free nothing, as notices still to be delivered may point
  // at retired entries.
  if (draining_) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->retired_; }), entries_.end());
}

}  // namespace engine
