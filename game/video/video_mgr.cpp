#include "game/video/video_mgr.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/video/video_decoder.h"

namespace game {

double VideoMgr::ClipLength(const engine::VideoPlayer& videoPlayer) {
  if (videoPlayer.isPrepared()) return videoPlayer.length();
  const std::string& url = videoPlayer.url();
  if (url.empty()) return 0;
  // Files don't change under a running game; a length read once stays true.
  static std::map<std::string, double> known;
  if (auto it = known.find(url); it != known.end()) return it->second;
  engine::VideoDecoder probe;
  std::string why;
  if (!probe.Open(url, &why)) {
    engine::Log::Warning("VideoMgr: can't read the length of " + url + ": " + why);
    return 0;
  }
  return known[url] = probe.info().duration;
}

void VideoMgr::Arm(engine::VideoPlayer* videoPlayer, float pauseTime, std::function<void()> action) {
  time = pauseTime;
  action1 = std::move(action);
  vp = videoPlayer;
  flag = true;
}

bool VideoMgr::armed() {
  if (flag && !vp) {
    // The watched player is gone with its patient: nothing can reach the
    // pause point any more, and nobody is left to call back.
    engine::Log::Info("VideoMgr: the pause at " + std::to_string(time) + " s went with its player");
    flag = false;
    action1 = nullptr;
    time = 0;
  }
  return flag;
}

void VideoMgr::PauseAtCertainSecond(engine::VideoPlayer* videoPlayer, float pauseTime, std::function<void()> action,
                                    float speed) {
  if (!videoPlayer || armed()) return;
  if (ClipLength(*videoPlayer) < pauseTime) return;
  Arm(videoPlayer, pauseTime, std::move(action));
  videoPlayer->Play();
  videoPlayer->SetPlaybackSpeed(speed);
}

engine::Routine VideoMgr::SetTimePlay(engine::VideoPlayer* videoPlayer, float startTime, float endTime,
                                      std::function<void()> action) {
  if (!videoPlayer || ClipLength(*videoPlayer) < endTime) co_return;
  videoPlayer->SetTime(startTime);
  Arm(videoPlayer, endTime, std::move(action));
  videoPlayer->Play();
  videoPlayer->SetPlaybackSpeed(1.f);
}

void VideoMgr::PlayOnTo(engine::VideoPlayer* videoPlayer, float pauseTime, std::function<void()> action, float speed) {
  if (!videoPlayer || ClipLength(*videoPlayer) < pauseTime) return;
  Arm(videoPlayer, pauseTime, std::move(action));
  videoPlayer->Play();
  videoPlayer->SetPlaybackSpeed(speed);
}

void VideoMgr::DisarmFor(const engine::VideoPlayer* videoPlayer) {
  if (!videoPlayer || vp.get() != videoPlayer) return;
  flag = false;
  action1 = nullptr;
  vp.reset();
  time = 0;
}

void VideoMgr::Stop(engine::VideoPlayer* videoPlayer) {
  ClearCountTime();
  if (videoPlayer) videoPlayer->Stop();
}

void VideoMgr::ClearCountTime() {
  flag = false;
  if (engine::VideoPlayer* watched = vp.get(); watched && !watched->url().empty()) watched->SetUrl("");
  vp.reset();
  time = 0;
}

void VideoMgr::Play(engine::VideoPlayer* videoPlayer) {
  if (videoPlayer) videoPlayer->Play();
}

void VideoMgr::OnAppPause(bool paused) {
  if (away_.Paused(paused)) Hold();
}

void VideoMgr::OnAppFocus(bool focused) {
  if (away_.Focused(focused)) Hold();
}

void VideoMgr::Hold() {
  if (away_.away()) {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    for (engine::VideoPlayer* p : rt->FindAll<engine::VideoPlayer>())
      if (p->isPlaying()) {
        p->Pause();
        heldPlayers_.emplace_back(p);
      }
    return;
  }
  // A video stopped or given another file meanwhile is left alone.
  for (const engine::Ref<engine::VideoPlayer>& ref : heldPlayers_)
    if (engine::VideoPlayer* p = ref.get(); p && p->isPaused()) p->Play();
  heldPlayers_.clear();
}

void VideoMgr::OnFrame(float) {
  if (!armed()) return;
  engine::VideoPlayer* watched = vp.get();
  if (watched->time() < time) return;
  // Only the armed flag goes: the paused video keeps its clip, so the next
  // segment can play on from here.
  flag = false;
  watched->Pause();
  // The action may arm the next pause; take it before calling.
  std::function<void()> action = std::move(action1);
  action1 = nullptr;
  if (action) action();
}

}  // namespace game
