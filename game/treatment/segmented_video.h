#pragma once
// SegmentedVideo: the treatment video of a video patient (an x-ray, a whole
// visit told on film), played in segments between the child's moves: a
// waiting scene loops, a tap plays on to the next pause point, a choice plays
// its scene and then acts.
//
//   video = SegmentedVideo::On(*this, stepOneVideoPlayer.get(), stepOneVideoName);
//   video->Load();
//   video->PlayTo(0.7f, [this] { OnPausePoint(); });  // waits for the load
//   ...
//   video->Loop(13.33f, 15.33f);                         // until the next request
//   video->PlaySegment(20.6f, 29.f, [this] { WrongChoice(); });
//
// A pause point past the end of the clip is logged and not played.
//
// One request at a time: each replaces the one before (a running loop, a
// request waiting for the load, a pause armed in VideoMgr), so a tool taken
// before the video has loaded, or before its first pause point, starts its
// segment from wherever the video is. Requests made before the video has
// loaded wait for it. Pause points go through VideoMgr, and its callbacks
// come only for the request still current.
//
// Loops pause and seek back; they never stop the player (stopping would
// unprepare it and the next pass would open the file again).
//
// When its object is deactivated or destroyed (the patient goes away) it
// lets go of everything: the loop ends, VideoMgr is disarmed if it watches
// this player, the player stops and loses its clip and its last picture, the
// load is released.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/video/video_player.h"
#include "game/treatment/patient_video_loader.h"

namespace game {

class SegmentedVideo : public engine::Named<SegmentedVideo> {
 public:
  // --- Content fields ----------------------------------------------------------
  engine::Ref<engine::VideoPlayer> videoPlayer;
  // The video's key (PatientVideoLoader).
  std::string videoName;

  // The helper on `owner`'s object (added when missing), set to play
  // `videoName` on `player`.
  static SegmentedVideo* On(engine::Component& owner, engine::VideoPlayer* player, const std::string& videoName);

  // Loads the video one frame later, gives it to the player at frame 0 and
  // prepares it; then runs the request waiting for it. A failed load is
  // logged and the requests never run.
  void Load();
  bool loaded() const { return loaded_; }
  bool failed() const { return failed_; }
  // The video's time now, in seconds (0 before it has loaded).
  double time() const;

  // Plays from `from` to `to` again and again: whenever the time passes
  // `to` (or the video ends), it seeks `from` and plays on. The first pass
  // starts wherever the video is.
  void Loop(float from, float to);
  // Plays on from wherever the video is to `time`, pauses there and calls `then`.
  void PlayTo(float time, std::function<void()> then);
  // Jumps to `from`, plays to `to`, pauses there and calls `then`.
  void PlaySegment(float from, float to, std::function<void()> then);
  // Plays on to the end, with no pause point.
  void PlayOn();
  // Jumps to `time` and stands there paused.
  void PauseAt(float time);
  // Ends the current request (loop, waiting request, armed pause) and pauses.
  void Halt();

  // Lets go of the player, VideoMgr and the load (see the file comment).
  void Release();

  void OnDisabled() override;

 private:
  // A new request: the one before ends (its loop, its armed pause).
  void Begin();
  // Runs the new request now, or once the video has loaded.
  void Run(std::function<void()> run);
  // `then` wrapped so that it runs only while the request now begun is current.
  std::function<void()> Current(std::function<void()> then);
  engine::Routine LoadRoutine();
  engine::Routine LoopRoutine(float from, float to);
  engine::VideoPlayer* Player() const { return videoPlayer.get(); }
  // The clip lasts at least `time` seconds; logged when not (VideoMgr would
  // refuse the pause point, and the patient would wait for ever).
  bool Reaches(float time) const;

  bool loading_ = false;
  bool loaded_ = false;
  bool failed_ = false;
  int request_ = 0;
  std::function<void()> waiting_;
  std::shared_ptr<VideoLoad> load_;
  engine::RoutineHandle loop_;
  engine::RoutineHandle loadRoutine_;
};

// An x-ray's walk through its pause points, for the patient that owns the
// video. Play() plays on to pause point `count` of `times` (both the
// patient's fields); there the counter moves on and `stopped(n)` (n from 0)
// shows what the child is to tap and says whether the walk waits for that
// tap (a pause point may be a mere stop, which may Play() on at once). A tap that Tap() takes, one while
// the walk waits, lets the patient do its part and Play() on. The last pause
// point ends the walk: `ended()`, once, also when End() comes first.
//
//   xray_.Attach(*this, countPauseNum, step1PauseTimeList,
//                [this](int n) { ShowButton(n); return true; }, [this] { EndStepOne(); });
//   xray_.Play(video_.get());
//   ...
//   void Pause() { if (xray_.Tap()) { HideButton(); xray_.Play(video_.get()); } }
class VideoPausePoints {
 public:
  // The patient owns the walk: its hooks run only while `owner` lives, and
  // `count` and `times` are the owner's own fields.
  void Attach(engine::Component& owner, int& count, const std::vector<float>& times, std::function<bool(int n)> stopped,
              std::function<void()> ended);
  // Plays on to pause point `count` (nothing past the last one).
  void Play(SegmentedVideo* video);
  // A tap: taken (true) only while the walk waits for one.
  bool Tap();
  // Ends the walk now (`ended()` once).
  void End();

  bool waiting() const { return waiting_; }
  bool finished() const { return finished_; }

 private:
  void Reached();

  engine::Ref<engine::Component> owner_;
  int* count_ = nullptr;
  const std::vector<float>* times_ = nullptr;
  std::function<bool(int)> stopped_;
  std::function<void()> ended_;
  bool waiting_ = false;
  bool finished_ = false;
};

}  // namespace game
