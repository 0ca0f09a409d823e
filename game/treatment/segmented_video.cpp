/*
 * Plays one video in pieces on request and steps through a list of pause times. A request calls
 * Begin, which raises request_ and ends the previous loop and armed pause, then passes its action
 * to Run, which executes it now or keeps it until LoadRoutine is done. Callbacks meant for
 * VideoMgr are wrapped by Current, so those of a replaced request do nothing. VideoPausePoints
 * builds on this: Play requests the next pause time, and Reached moves the counter on or ends the
 * walk.
 */
#include "game/treatment/segmented_video.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "game/video/video_mgr.h"

namespace game {

SegmentedVideo* SegmentedVideo::On(engine::Component& owner, engine::VideoPlayer* player,
                                   const std::string& videoName) {
  SegmentedVideo* video = owner.object()->Get<SegmentedVideo>();
  if (!video) video = owner.object()->Add<SegmentedVideo>();
  video->videoPlayer = player;
  video->videoName = videoName;
  return video;
}

double SegmentedVideo::time() const {
  engine::VideoPlayer* player = Player();
  return player && loaded_ ? player->time() : 0.0;
}

void SegmentedVideo::Load() {
  // A failed load leaves both flags false, so Load may be called again after a failure.
  if (loading_ || loaded_) return;
  if (!Player()) {
    engine::Log::Error("SegmentedVideo '" + name() + "': no video player for \"" + videoName + "\"");
    failed_ = true;
    return;
  }
  loading_ = true;
  loadRoutine_ = StartRoutine(LoadRoutine());
}

engine::Routine SegmentedVideo::LoadRoutine() {
  co_await engine::NextFrame{};
  std::shared_ptr<VideoLoad> load = PatientVideoLoader::LoadVideoAsync(videoName);
  load_ = load;
  co_await engine::WaitOperation(load);
  loading_ = false;
  // Fetched again after the wait, since the player may have been destroyed meanwhile.
  engine::VideoPlayer* player = Player();
  if (!load->succeeded() || !player) {
    engine::Log::Error("SegmentedVideo '" + name() + "': the video \"" + videoName + "\" could not be loaded");
    failed_ = true;
    waiting_ = nullptr;
    co_return;
  }
  player->SetUrl(load->file);
  player->SetFrame(0);
  player->Prepare();
  // Set before the waiting action runs, so a request made from inside that action executes at once
  // instead of being queued. The action is moved into a local first, because such a request clears
  // waiting_.
  loaded_ = true;
  if (std::function<void()> run = std::move(waiting_)) {
    waiting_ = nullptr;
    run();
  }
}

void SegmentedVideo::Begin() {
  ++request_;
  if (loop_) StopRoutine(loop_);
  loop_ = {};
  if (VideoMgr* mgr = VideoMgr::Instance()) mgr->DisarmFor(Player());
}

// Only one action can wait: PlayTo followed by Loop before the load ends leaves just the loop.
void SegmentedVideo::Run(std::function<void()> run) {
  if (loaded_) {
    waiting_ = nullptr;
    run();
  } else {
    waiting_ = std::move(run);
  }
}

// Must be called after Begin, because it stores the number of the request now current. If PlayTo
// got number 4 and a later Loop raised it to 5, the PlayTo callback sees the difference and does
// nothing. The Ref covers a component destroyed in between.
std::function<void()> SegmentedVideo::Current(std::function<void()> then) {
  engine::Ref<SegmentedVideo> self(this);
  const int id = request_;
  return [self, id, then = std::move(then)] {
    if (SegmentedVideo* video = self.get(); video && video->request_ == id && then) then();
  };
}

void SegmentedVideo::Loop(float from, float to) {
  Begin();
  Run([this, from, to] {
    if (IsActiveAndEnabled()) loop_ = StartRoutine(LoopRoutine(from, to));
  });
}

engine::Routine SegmentedVideo::LoopRoutine(float from, float to) {
  for (;;) {
    engine::VideoPlayer* player = Player();
    if (!player) co_return;
    player->Play();
    player->SetPlaybackSpeed(1.f);
    engine::Ref<engine::VideoPlayer> watched(player);
    // Playback may not have begun right after Play; without this wait the next one would take that
    // for the end of the clip.
    co_await engine::Until([watched] { return !watched || watched->isPlaying(); });
    // The end of the clip counts as the end of the span (a span past it would
    // otherwise wait for ever).
    co_await engine::Until([watched, to] { return !watched || watched->time() > to || !watched->isPlaying(); });
    if (!watched) co_return;
    watched->Pause();
    watched->SetTime(from);
  }
}

bool SegmentedVideo::Reaches(float time) const {
  engine::VideoPlayer* player = Player();
  if (player && VideoMgr::ClipLength(*player) >= time) return true;
  std::ostringstream line;
  line << "SegmentedVideo '" << name() << "': \"" << videoName << "\" is shorter than " << time
       << " s; that segment can't be played";
  engine::Log::Error(line.str());
  return false;
}

void SegmentedVideo::PlayTo(float time, std::function<void()> then) {
  Begin();
  // Current runs while the lambda is being built, right after Begin, so the number is right even
  // if the action has to wait for the load.
  Run([this, time, then = Current(std::move(then))]() mutable {
    VideoMgr* mgr = VideoMgr::Instance();
    if (mgr && Reaches(time)) mgr->PlayOnTo(Player(), time, std::move(then));
  });
}

void SegmentedVideo::PlaySegment(float from, float to, std::function<void()> then) {
  Begin();
  Run([this, from, to, then = Current(std::move(then))]() mutable {
    VideoMgr* mgr = VideoMgr::Instance();
    // The routine runs on VideoMgr and no handle is kept here, so Current is what silences a late
    // callback.
    if (mgr && Reaches(to)) mgr->StartRoutine(mgr->SetTimePlay(Player(), from, to, std::move(then)));
  });
}

void SegmentedVideo::PlayOn() {
  Begin();
  Run([this] {
    if (engine::VideoPlayer* player = Player()) {
      player->Play();
      player->SetPlaybackSpeed(1.f);
    }
  });
}

void SegmentedVideo::PauseAt(float time) {
  Begin();
  Run([this, time] {
    if (engine::VideoPlayer* player = Player()) {
      player->Pause();
      player->SetTime(time);
    }
  });
}

void SegmentedVideo::Halt() {
  Begin();
  Run([this] {
    if (engine::VideoPlayer* player = Player()) player->Pause();
  });
}

void SegmentedVideo::Release() {
  // Makes callbacks still held by VideoMgr stale, so none acts after the release.
  ++request_;
  waiting_ = nullptr;
  if (loop_) StopRoutine(loop_);
  if (loadRoutine_) StopRoutine(loadRoutine_);
  loop_ = {};
  loadRoutine_ = {};
  loading_ = false;
  loaded_ = false;
  if (engine::VideoPlayer* player = Player()) {
    // VideoMgr may be watching another player, whose pause time must stay.
    if (VideoMgr* mgr = VideoMgr::Instance(); mgr && mgr->vp.get() == player) mgr->ClearCountTime();
    player->Stop();
    player->SetUrl("");
    PatientVideoLoader::ReleasePicture(player);
  }
  load_.reset();
}

void SegmentedVideo::OnDisabled() { Release(); }

// --- VideoPausePoints ------------------------------------------------------------

void VideoPausePoints::Attach(engine::Component& owner, int& count, const std::vector<float>& times,
                              std::function<bool(int)> stopped, std::function<void()> ended) {
  // count and times are kept by address, so both must outlive the walk. Attach doesn't reset
  // finished_, so a walk that has ended stays ended.
  owner_ = &owner;
  count_ = &count;
  times_ = &times;
  stopped_ = std::move(stopped);
  ended_ = std::move(ended);
}

void VideoPausePoints::Play(SegmentedVideo* video) {
  // owner_ is empty until Attach, so testing it first keeps count_ and times_ from being
  // dereferenced while null.
  if (!video || !owner_ || *count_ >= int(times_->size())) return;
  engine::Ref<engine::Component> owner = owner_;
  // The captured this is a plain pointer; the owner check protects it only if the walk lives as
  // long as its owner, for instance as a member.
  video->PlayTo((*times_)[*count_], [owner, this] {
    if (owner) Reached();
  });
}

void VideoPausePoints::Reached() {
  if (finished_) return;
  const int n = *count_;
  // With three times, the first two arrivals raise the counter to 1 and 2, and the third ends the
  // walk with the counter still at 2.
  if (n >= int(times_->size()) - 1) {
    End();
    return;
  }
  // The counter moves on first: a pause point that is a mere stop may play on at once.
  ++*count_;
  // Without a hook, the walk waits for a tap. The hook may call End before this assignment, which
  // is why Tap tests finished_ as well.
  waiting_ = stopped_ ? stopped_(n) : true;
}

bool VideoPausePoints::Tap() {
  if (!waiting_ || finished_) return false;
  waiting_ = false;
  return true;
}

void VideoPausePoints::End() {
  if (finished_) return;
  // Set before ended_ runs, so a hook that calls End again isn't run twice.
  finished_ = true;
  waiting_ = false;
  if (ended_ && owner_) ended_();
}

}  // namespace game

ENGINE_COMPONENT(game::SegmentedVideo) {
  using T = game::SegmentedVideo;
  type.Field("videoPlayer", &T::videoPlayer).Field("videoName", &T::videoName);
}
