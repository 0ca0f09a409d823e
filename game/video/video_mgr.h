#pragma once
// VideoMgr: plays a video up to a given second, pauses it there and calls
// back. Patients use it to play one segment of their treatment video at a
// time; the patient video page and the ending room use it to play and stop.
//
//   VideoMgr::Instance()->PauseAtCertainSecond(player, 3.5f, [this] { ShowTools(); });
//
// At most one pause is armed at a time: PauseAtCertainSecond is refused while
// one is armed, SetTimePlay and PlayOnTo replace it, reaching the point,
// ClearCountTime or DisarmFor disarm it. A pause point beyond the clip's
// length is refused (no callback ever comes). A pause armed on a player that
// has since been destroyed (its patient went away) counts as disarmed: it is
// dropped without a callback, so it never blocks the next patient's pauses.
//
// The "clip" of a player is its file (url): taking the clip off a player
// clears its url. A player's length is known once it is prepared; before
// that the file is opened once to read its length (and remembered).
//
// While the app is paused or has lost the focus, every playing video of the
// game pauses (picture and sound); they play on when the app is back.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/video/video_player.h"
#include "game/base/app_away.h"
#include "game/base/singleton.h"

namespace game {

class VideoMgr : public Singleton<VideoMgr> {
 public:
  // The player being watched for the armed pause.
  engine::Ref<engine::VideoPlayer> vp;
  // Called once the pause point is reached.
  std::function<void()> action1;
  // The pause point, in seconds of the video.
  float time = 0;
  // A pause is armed.
  bool flag = false;

  // Arms a pause at `time` on `videoPlayer`, plays it at `speed`. Refused
  // while a pause is armed or when the clip is shorter than `time`.
  void PauseAtCertainSecond(engine::VideoPlayer* videoPlayer, float time, std::function<void()> action,
                            float speed = 1.f);
  // Jumps to `startTime`, arms the pause at `endTime` with `action` (replacing
  // any armed pause) and plays at speed 1. Refused when the clip is shorter
  // than `endTime`.
  engine::Routine SetTimePlay(engine::VideoPlayer* videoPlayer, float startTime, float endTime,
                              std::function<void()> action);
  // Plays on from wherever the video is to `time`, pauses there and calls
  // `action`, replacing any armed pause. Refused when the clip is shorter
  // than `time`. A video already at or past `time` pauses on the next frame.
  void PlayOnTo(engine::VideoPlayer* videoPlayer, float time, std::function<void()> action, float speed = 1.f);
  // Disarms a pause armed on `videoPlayer` without a callback, leaving its
  // clip on; nothing when another player (or none) is watched.
  void DisarmFor(const engine::VideoPlayer* videoPlayer);
  // A pause is armed on a player that still exists.
  bool armed();

  // Disarms, then stops the player.
  void Stop(engine::VideoPlayer* videoPlayer);
  // Disarms: no pause armed, the watched player's clip taken off, no player
  // watched, pause point 0.
  void ClearCountTime();
  void Play(engine::VideoPlayer* videoPlayer);

  // The clip's length in seconds: the prepared length, else read from the
  // file; 0 without a clip or when the file can't be read.
  static double ClipLength(const engine::VideoPlayer& videoPlayer);

  // Every frame while armed: once the watched player's time has reached the
  // pause point, disarm, pause the video and call the action.
  void OnFrame(float dt) override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;

 private:
  void Arm(engine::VideoPlayer* videoPlayer, float time, std::function<void()> action);
  // Pauses the playing videos when the app has gone away, plays them when it is back.
  void Hold();

  AppAway away_;
  std::vector<engine::Ref<engine::VideoPlayer>> heldPlayers_;
};

}  // namespace game
