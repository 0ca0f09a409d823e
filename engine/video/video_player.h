#pragma once
// The video player component: a file to play, prepared in the background,
// played with game time, seekable, with prepared / started / end-reached
// notifications delivered on the main thread.
//
// Pictures are decoded off the main thread when a picture is wanted (a
// window shows it); headless runs decode only when someone asks for the
// current picture (a screenshot), so long videos cost nothing to "play".
//
// A file's sound track is opened when the player is prepared, streamed (a
// few seconds decoded at a time) and plays through the sound mixer like every
// other sound, following the picture:
// it starts, pauses and jumps with it, its pitch is the playback speed, and
// it is put back on the picture's time whenever the two drift apart.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/sound_playback.h"
#include "engine/core/component.h"
#include "engine/video/video_decoder.h"

namespace engine {

// How the picture is fitted into the target.
enum class VideoFit { NoScaling, FitVertically, FitHorizontally, FitInside, FitOutside, Stretch };

class VideoPlayer : public Named<VideoPlayer> {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // The file to play. Changing it unprepares the player.
  const std::string& url() const { return url_; }
  void SetUrl(std::string path);

  bool isLooping = false;
  bool playOnWake = false;
  VideoFit fit = VideoFit::FitInside;
  // When true, pictures are decoded while playing (set by whatever draws them).
  bool decodePictures = false;
  // What pictures are converted to: whatever draws them asks for the size it
  // draws them at, in the drawing targets' pixel order, so drawing is a plain
  // copy. By default RGBA at the video's own size. A change converts the
  // picture on screen again at the next ask.
  void SetPictureOutput(const VideoOutput& output) { output_ = output; }
  const VideoOutput& pictureOutput() const { return output_; }

  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Opening on its worker thread.
  bool isPreparing() const { return preparing_; }
  // Plays from the current time; prepares first when needed.
  void Play();
  void Pause();
  // Stops, rewinds and unprepares.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return prepared_ && !playing_; }

  double time() const { return time_; }
  void SetTime(double seconds);
  int64_t frame() const;
  void SetFrame(int64_t frame);
  double length() const { return prepared_ ? info_.duration : 0; }
  int64_t frameCount() const { return prepared_ ? info_.frameCount : 0; }
  double frameRate() const { return info_.frameRate; }
  int width() const { return info_.width; }
  int height() const { return info_.height; }
  float playbackSpeed() const { return speed_; }
  void SetPlaybackSpeed(float s) { speed_ = s < 0 ? 0 : s; }
  // The reason of the last failed prepare; empty when none.
  const std::string& error() const { return error_; }

  std::function<void(VideoPlayer&)> onPrepared;
  std::function<void(VideoPlayer&)> onStarted;
  std::function<void(VideoPlayer&)> onEndReached;
  std::function<void(VideoPlayer&, const std::string&)> onError;
  // Called on the main thread with each new picture (uploads happen here).
  std::function<void(const VideoFrame&)> onPicture;

  // The picture for the current time. With wait, decodes it now if needed.
  const VideoFrame* CurrentPicture(bool wait);

  // The sound track: a streamed clip opened when the player is prepared (none
  // without a track); read-only, the player drives it.
  const SoundPlayback& sound() const { return sound_; }
  // Seconds the sound track may drift from the picture before it is put back.
  static constexpr double kSoundSlack = 0.25;

  void OnWake() override;
  void OnFrame(float dt) override;
  void OnLateFrame(float dt) override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct Worker;
  // The sound track, recorded under the player's object name.
  class Sound : public SoundPlayback {
   public:
    explicit Sound(const VideoPlayer& owner) : owner_(owner) {}

   protected:
    std::string RecordedName() const override;

   private:
    const VideoPlayer& owner_;
  };
  void StartPrepare();
  void Unprepare();
  // True when the picture held is not the one for the current time, or not
  // converted as asked.
  bool Stale() const;
  // True when `picture` is converted as pictureOutput() asks.
  bool Converted(const VideoFrame& picture) const;
  // Brings the sound track in line with the picture's state and time.
  void SyncSound();

  std::string url_;
  bool prepared_ = false;
  bool preparing_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  bool startPending_ = false;
  double time_ = 0;
  float speed_ = 1;
  std::string error_;
  VideoStreamInfo info_;
  Sound sound_{*this};
  VideoFrame picture_;
  VideoOutput output_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine
