#pragma once
// SoundStream: a sound file too long to hold whole (a video's sound track),
// decoded on its own thread a few seconds at a time around where it plays.
// The mixer reads it through a streamed SoundClip (SoundClip::StreamFile);
// whoever drives the playback tells it where playback is after a jump.
//
// At most kWindowFrames frames are held at once. Reading frames that are not
// decoded yet gives silence and moves the decoding there, so a jump is heard
// as a moment of silence, never as the old position's sound.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace engine {

class SoundStream {
 public:
  // Frames held at most: four seconds of the mix format.
  static constexpr size_t kWindowFrames = size_t(4) * kMixRate;

  // Opens the first sound track of `path`; nullptr with a reason when the
  // file has none or cannot be read.
  static std::shared_ptr<SoundStream> Open(const std::string& path, std::string* error);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // Length of the track in frames of the mix format (from the file's header).
  size_t frames() const { return frames_; }

  // Copies frames [first, first + count) as interleaved stereo into `out`,
  // zero where they are not decoded, and notes `first` as the play position.
  // Any thread (the mixer calls it under its lock).
  void Read(size_t first, size_t count, float* out);
  // Playback is at `frame` now: decoding follows it there.
  void Want(size_t frame);
  // True when frames [first, first + count) are decoded and held.
  bool Holds(size_t first, size_t count) const;
  // Frames held now (never more than kWindowFrames).
  size_t heldFrames() const;

 private:
  struct Decoder;
  SoundStream() = default;
  void Run();
  // True when the decoder should work: a jump, or room ahead of the position.
  bool NeedsWork() const;

  size_t frames_ = 0;
  std::unique_ptr<Decoder> decoder_;  // the worker's alone
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<float> held_;  // stereo frames from `base_` on
  size_t base_ = 0;
  size_t want_ = 0;
  uint64_t jumps_ = 0;  // counts repositions, so a chunk decoded for an old place is dropped
  bool atEnd_ = false;  // the decoder reached the end of the file from `base_`
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace engine
