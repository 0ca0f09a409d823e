#include "engine/video/video_player.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/sound_stream.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

// One decoding thread per prepared player. It opens the file, then decodes
// the picture for the latest requested time. The main thread only posts
// requests and picks up results under `mutex`; the decoder belongs to the
// thread, and the main thread uses it only under `decodeMutex` once the
// file is open. The player owns the worker: destroying it asks the thread
// to quit and waits for it, so nothing is freed under a running decode.
struct VideoPlayer::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable settled;  // the file's opening ended
  std::thread thread;
  VideoDecoder decoder;  // used by the thread, or by the main thread under decodeMutex
  std::mutex decodeMutex;
  std::string path;
  bool quit = false;
  // Prepare result.
  bool opened = false, failed = false;
  std::string error;
  VideoStreamInfo info;
  SoundClipPtr sound;
  // Picture requests and results.
  double wantTime = -1;
  VideoOutput wantOutput;
  bool havePicture = false;
  VideoFrame picture;

  explicit Worker(std::string p) : path(std::move(p)) {
    thread = std::thread([this] { Run(); });
  }
  ~Worker() {
    {
      std::lock_guard l(mutex);
      quit = true;
    }
    wake.notify_all();
    thread.join();
  }

  void Run() {
    std::string why;
    bool ok;
    {
      std::lock_guard d(decodeMutex);
      ok = decoder.Open(path, &why);
    }
    {
      // A player destroyed while the file opened wants no sound track decoded.
      std::lock_guard l(mutex);
      if (quit) return;
    }
    // The sound track, streamed: a long episode is never held whole.
    SoundClipPtr track;
    if (ok && decoder.info().hasAudio) track = SoundClip::StreamFile(path, std::filesystem::path(path).stem().string());
    {
      std::lock_guard l(mutex);
      opened = ok;
      failed = !ok;
      error = why;
      if (ok) info = decoder.info();
      sound = std::move(track);
    }
    settled.notify_all();
    if (!ok) return;
    std::unique_lock l(mutex);
    while (!quit) {
      wake.wait(l, [&] { return quit || wantTime >= 0; });
      if (quit) break;
      double t = wantTime;
      const VideoOutput output = wantOutput;
      wantTime = -1;
      l.unlock();
      VideoFrame f;
      bool got;
      {
        std::lock_guard d(decodeMutex);
        decoder.SetOutput(output);
        got = decoder.FrameAt(t, f);
      }
      l.lock();
      if (got) {
        picture = std::move(f);
        havePicture = true;
      }
    }
  }

  // Blocks until the file is open or failed to (main thread: `quit` is only
  // ever set by the destructor, on that thread).
  void AwaitOpen() {
    std::unique_lock l(mutex);
    settled.wait(l, [&] { return opened || failed; });
  }

  void Request(double t, const VideoOutput& output) {
    {
      std::lock_guard l(mutex);
      wantTime = t;
      wantOutput = output;
    }
    wake.notify_one();
  }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetUrl(std::string path) {
  if (path == url_) return;
  Unprepare();
  url_ = std::move(path);
}

void VideoPlayer::Unprepare() {
  worker_.reset();
  prepared_ = preparing_ = playing_ = playWhenPrepared_ = startPending_ = false;
  info_ = {};
  sound_.SetClip(nullptr);
  picture_ = {};
  time_ = 0;
}

void VideoPlayer::StartPrepare() {
  if (preparing_ || prepared_) return;
  if (url_.empty()) {
    error_ = "no video to prepare";
    Log::Warning("VideoPlayer: " + error_);
    return;
  }
  error_.clear();
  preparing_ = true;
  worker_ = std::make_unique<Worker>(url_);
}

void VideoPlayer::Prepare() { StartPrepare(); }

void VideoPlayer::Play() {
  if (!prepared_) {
    playWhenPrepared_ = true;
    StartPrepare();
    return;
  }
  if (!playing_) {
    playing_ = true;
    startPending_ = true;
  }
}

void VideoPlayer::Pause() {
  playWhenPrepared_ = false;
  playing_ = false;
  SyncSound();
}

void VideoPlayer::Stop() { Unprepare(); }

void VideoPlayer::SetTime(double seconds) {
  time_ = std::max(0.0, prepared_ ? std::min(seconds, info_.duration) : seconds);
  if (sound_.clip()) sound_.SetTime(time_);
}

int64_t VideoPlayer::frame() const {
  return info_.frameRate > 0 ? int64_t(std::floor(time_ * info_.frameRate + 1e-6)) : 0;
}

void VideoPlayer::SetFrame(int64_t f) {
  if (info_.frameRate > 0) SetTime(double(f) / info_.frameRate);
}

void VideoPlayer::OnWake() {
  if (playOnWake && !url_.empty()) Play();
}

void VideoPlayer::OnFrame(float dt) {
  if (preparing_ && worker_) {
    if (Runtime* rt = Runtime::Current(); rt && rt->awaitsBackgroundWork()) worker_->AwaitOpen();
    bool opened, failed;
    std::string why;
    {
      std::lock_guard l(worker_->mutex);
      opened = worker_->opened;
      failed = worker_->failed;
      if (opened) {
        info_ = worker_->info;
        sound_.SetClip(std::move(worker_->sound));
      }
      why = worker_->error;
    }
    if (failed) {
      preparing_ = false;
      playWhenPrepared_ = false;
      worker_.reset();
      error_ = why;
      Log::Error("VideoPlayer: " + why);
      if (onError) onError(*this, why);
      return;
    }
    if (opened) {
      preparing_ = false;
      prepared_ = true;
      time_ = std::min(time_, info_.duration);
      if (onPrepared) onPrepared(*this);
      if (playWhenPrepared_ && prepared_) {
        playWhenPrepared_ = false;
        playing_ = true;
        startPending_ = true;
      }
    }
    return;  // playback begins on the next frame
  }
  if (!prepared_ || !playing_) return;
  if (startPending_) {
    startPending_ = false;
    if (onStarted) onStarted(*this);
    if (!playing_) return;
  }
  time_ += double(dt) * speed_;
  if (time_ >= info_.duration) {
    if (isLooping) {
      time_ = info_.duration > 0 ? std::fmod(time_, info_.duration) : 0;
    } else {
      time_ = info_.duration;
      playing_ = false;
    }
    if (onEndReached) onEndReached(*this);
  }
  SyncSound();
}

void VideoPlayer::SyncSound() {
  const SoundClipPtr track = sound_.clip();
  if (!track) return;
  // Silent while the picture stands still, and past the end of a track
  // shorter than the picture.
  if (!prepared_ || !playing_ || startPending_ || speed_ <= 0 || time_ >= track->length() || !IsActiveAndEnabled()) {
    if (sound_.isPlaying()) sound_.Pause();
    return;
  }
  if (sound_.loop() != isLooping) sound_.SetLoop(isLooping);
  if (sound_.pitch() != speed_) sound_.SetPitch(speed_);
  if (sound_.isPaused()) {
    sound_.SetTime(time_);
    sound_.Resume();
  } else if (!sound_.isPlaying()) {
    sound_.SetTime(time_);
    sound_.Play();
  } else if (std::abs(sound_.time() - time_) > kSoundSlack) {
    sound_.SetTime(time_);
  }
  // Decoding follows the sound, also when no device pulls it (headless).
  if (SoundStream* stream = track->stream()) stream->Want(size_t(sound_.time() * kMixRate));
}

std::string VideoPlayer::Sound::RecordedName() const {
  return owner_.object() ? owner_.object()->name() : std::string();
}

void VideoPlayer::OnDisabled() {
  if (sound_.isPlaying()) sound_.Pause();
}

void VideoPlayer::OnLateFrame(float) {
  if (!prepared_ || !worker_) return;
  // Only when the picture shown is not the one of the time (a 30 fps video
  // in a 60 fps game is decoded, converted and uploaded once per picture).
  if (decodePictures && Stale()) worker_->Request(time_, output_);
  bool fresh = false;
  {
    std::lock_guard l(worker_->mutex);
    if (worker_->havePicture) {
      picture_ = std::move(worker_->picture);
      worker_->havePicture = false;
      fresh = true;
    }
  }
  if (fresh && onPicture) onPicture(picture_);
}

const VideoFrame* VideoPlayer::CurrentPicture(bool wait) {
  if (!prepared_ || !worker_) return picture_.time >= 0 ? &picture_ : nullptr;
  if (wait && Stale()) {
    std::lock_guard d(worker_->decodeMutex);
    VideoFrame f;
    worker_->decoder.SetOutput(output_);
    if (worker_->decoder.FrameAt(time_, f)) {
      picture_ = std::move(f);
      if (onPicture) onPicture(picture_);
    }
  }
  return picture_.time >= 0 ? &picture_ : nullptr;
}

bool VideoPlayer::Stale() const {
  const double step = 1.0 / std::max(1.0, info_.frameRate);
  return picture_.time < 0 || time_ < picture_.time - 1e-6 || time_ >= picture_.time + step || !Converted(picture_);
}

bool VideoPlayer::Converted(const VideoFrame& picture) const {
  const VideoOutput want = VideoDecoder::Resolve(output_, info_);
  return picture.width == want.width && picture.height == want.height && picture.order == want.pixels;
}

void VideoPlayer::OnDestroyed() {
  worker_.reset();
  sound_.SetClip(nullptr);
}

}  // namespace engine
