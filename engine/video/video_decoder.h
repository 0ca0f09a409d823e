#pragma once
// Decodes one video file with FFmpeg: stream facts and the picture shown at a
// given time, converted in one pass to the size and pixel order asked for
// (by default RGBA at the video's own size). The sound track is read by the sound clip loader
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

// How a picture's pixels are laid out.
enum class VideoPixels {
  Rgba,     // bytes R, G, B, A
  Drawing,  // packed 32-bit words 0xAARRGGBB in native byte order: the drawing
            // targets' own format, copied to them without a conversion
};

// What pictures are converted to. A zero width or height: the video's own size.
struct VideoOutput {
  int width = 0;
  int height = 0;
  VideoPixels pixels = VideoPixels::Rgba;
  bool operator==(const VideoOutput&) const = default;
};

struct VideoFrame {
  int width = 0;
  int height = 0;
  double time = -1;  // presentation time of this picture, seconds
  VideoPixels order = VideoPixels::Rgba;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom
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
  // Pictures from now on are converted to `output` (sides clamped to 1..4096).
  // The picture on screen is converted again from the decoded frame, without
  // decoding anew.
  void SetOutput(const VideoOutput& output);
  const VideoOutput& output() const { return output_; }
  // The size pictures come out at under `output` for a video of `info`.
  static VideoOutput Resolve(const VideoOutput& output, const VideoStreamInfo& info);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  VideoStreamInfo info_;
  VideoOutput output_;
};

}  // namespace engine
