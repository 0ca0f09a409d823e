#pragma once
// Decodes one video file with FFmpeg: stream facts and the picture shown at a
// given time (as RGBA). The sound track is read by the sound clip loader
// (SoundClip::LoadFile). Not thread-safe: one thread at a time uses a decoder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoStreamInfo {
  int width = 0;
  int height = 0;
  double duration = 0;   // seconds
  double frameRate = 0;  // frames per second
  int64_t frameCount = 0;
  bool hasAudio = false;
};

struct VideoFrame {
  int width = 0;
  int height = 0;
  double time = -1;           // presentation time of this picture, seconds
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens a file; false with a reason on failure.
  bool Open(const std::string& path, std::string* error);
  bool isOpen() const;
  const VideoStreamInfo& info() const { return info_; }
  // The picture on screen at `seconds` (clamped to the stream). Decodes forward
  // from the last picture when it can, else seeks to the keyframe before.
  bool FrameAt(double seconds, VideoFrame& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  VideoStreamInfo info_;
};

}  // namespace engine
