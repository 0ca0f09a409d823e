#pragma once
// Playback of skeletal animations on numbered tracks.
//
// Each track has a current entry and a queue behind it. Setting an animation
// replaces the track's current entry (crossfading from it over the new entry's
// mix duration) and drops the queue; adding one queues it after the last
// entry. Every frame the state advances each track's current entry, starts
// queued entries whose time has come, and `Apply` poses the skeleton: the
// setup pose first, then the tracks in index order, a higher track's keyed
// values replacing the lower ones'.
//
// Timing of one entry (all in seconds of the entry's own playback):
// - It plays the animation from `animationStart` to `animationEnd` (by
//   default 0 and the duration; when end < start it plays backwards). A
//   looping entry repeats that span; a non-looping one holds its last pose
//   and stays current until something replaces it.
// - A queued entry starts once the entry before it has played its span (its
//   first cycle when looping) plus the queued entry's `delay`; a negative
//   delay starts it earlier. Time overshooting that point in a frame is carried
//   into the new entry, so a chain of queued entries keeps exact time.
// - Advance per frame = dt x state time scale x entry time scale.
//
// Notifications: start (the entry became current), event (an animation event
// of the current entry was passed; events of entries mixing out are not
// reported), complete (the span was played through; each cycle of a loop) and
// end (the entry stopped being current). They are delivered right after the
// call that caused them (SetAnimation, Update...), entry listeners first, then
// the state's; listeners may call back into the state.
//
// TrackEntry pointers stay valid at least until the Update after their end
// notification; do not keep them longer.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeleton.h"

namespace engine {

class AnimationState;

class TrackEntry {
 public:
  using Callback = std::function<void(TrackEntry&)>;
  using EventCallback = std::function<void(TrackEntry&, const AnimationEvent&)>;

  const Animation& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name; }
  bool isEmpty() const { return animation_->empty(); }
  int trackIndex() const { return track_; }

  bool loop = false;
  float timeScale = 1;    // this entry's speed, multiplied with the state's
  float mixDuration = 0;  // seconds of crossfade from the entry it follows
  float delay = 0;        // for queued entries, see the header comment

  // Seconds within the animation where playback begins and ends.
  float animationStart() const { return start_; }
  float animationEnd() const { return end_; }
  void SetAnimationStart(float seconds) { start_ = seconds; }
  void SetAnimationEnd(float seconds) { end_ = seconds; }
  // Length of one pass: |end - start|.
  float spanLength() const;
  // Seconds played so far (negative while a delayed start is pending).
  float trackTime() const { return trackTime_; }
  // Moves playback to `seconds` into the span; events up to there are skipped.
  void SetTrackTime(float seconds) {
    trackTime_ = seconds;
    jumped_ = true;
  }
  // The time within the animation shown now.
  float AnimationTime() const;
  // Number of passes completed (a non-looping entry stops at 1).
  int completedLoops() const { return completed_; }
  bool isComplete() const { return completed_ > 0; }

  float mixTime() const { return mixTime_; }
  // The entry being faded out under this one, if a mix is running.
  TrackEntry* mixingFrom() const { return mixingFrom_; }
  // The entry queued after this one.
  TrackEntry* next() const { return next_; }

  // Listeners of this entry alone.
  Callback onStart, onComplete, onEnd;
  EventCallback onEvent;

 private:
  friend class AnimationState;
  TrackEntry(const Animation* a, int track, bool loopFlag);
  float MixAlpha() const;

  const Animation* animation_;
  int track_;
  float start_ = 0, end_ = 0;
  float trackTime_ = 0;
  float mixTime_ = 0;
  int completed_ = 0;
  bool advanced_ = false;  // has been through an Update while current
  bool jumped_ = false;    // SetTrackTime since the last Update
  bool retired_ = false;   // no longer used by the state; freed at a later Update
  TrackEntry* mixingFrom_ = nullptr;
  TrackEntry* next_ = nullptr;
};

// State-wide listeners, told about every entry after the entry's own.
struct AnimationListener {
  TrackEntry::Callback start, complete, end;
  TrackEntry::EventCallback event;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& data() const { return *data_; }

  // Replaces the track's current entry with `name` (looked up by exact name);
  // the queue is dropped and the new entry mixes from the old over
  // `defaultMix`. Unknown names and negative tracks are logged and give
  // nullptr, leaving the track as it was.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
  // Queues `name` after the track's last entry (see the header comment for
  // `delay`); on an idle track it becomes current at once, `delay` seconds
  // from now.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay);
  // The empty animation: the track lets go of the pose, fading back to what
  // lies below (the setup pose for track 0) over `mixDuration`; 0 is at once.
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay);
  // Ends the track's entries at once; the track no longer poses anything.
  void ClearTrack(int track);
  void ClearTracks();

  // The current entry of a track, or nullptr.
  TrackEntry* GetCurrent(int track) const;
  int trackCount() const { return int(tracks_.size()); }

  // Seconds of crossfade new entries get (changeable per entry).
  float defaultMix = 0;
  // Speed of every track; 0 freezes the state.
  float timeScale = 1;

  // Advances all tracks by `dt` seconds (before the time scales).
  void Update(float dt);
  // Poses the skeleton: setup pose, then each track in order; then updates
  // its world placement.
  void Apply(Skeleton& skeleton) const;

  int AddListener(AnimationListener listener);
  void RemoveListener(int id);
  // True while notifications are being delivered.
  bool busy() const { return draining_; }

 private:
  enum class NoticeKind { Start, Event, Complete, End };
  struct Notice {
    NoticeKind kind;
    TrackEntry* entry;
    const AnimationEvent* event;
  };

  TrackEntry* NewEntry(int track, const Animation* a, bool loop);
  bool CheckTrack(int track, const char* operation) const;
  const Animation* Find(std::string_view name, const char* operation) const;
  void Retire(TrackEntry* e);           // e and its mixing chain
  void RetireQueue(TrackEntry* first);  // first and everything after it
  void MakeCurrent(int track, TrackEntry* e, TrackEntry* replaced);
  void Passed(TrackEntry& e, float from, float to);  // events and completes in (from, to]
  void ApplyEntry(const TrackEntry& e, const Skeleton& skeleton, SkeletonPose& pose) const;
  void Drain();
  void FreeRetired();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<TrackEntry*> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> entries_;
  std::vector<Notice> notices_;
  std::vector<std::pair<int, AnimationListener>> listeners_;
  int nextListener_ = 1;
  bool draining_ = false;
};

}  // namespace engine
