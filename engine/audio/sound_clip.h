#pragma once
// Sound clips: a decoded sound asset with a name and a length. Every clip is
// held in the mixer's own format (interleaved float stereo at kMixRate), so
// playing one never converts anything on the audio thread. Clips are immutable
// once made and shared by the sources that play them (the loader caches them,
// a source keeps the one it holds alive while the mixer reads it).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kMixRate = 44100;  // frames per second of every clip and of the output
inline constexpr int kMixChannels = 2;  // interleaved left, right

// File name endings the decoder is used with, in the order a loader should try them.
inline constexpr const char* kSoundFileExtensions[] = {".wav", ".ogg"};

class SoundClip;
class SoundStream;
// Clips have no mutating operations, so a plain shared pointer is safe to share.
using SoundClipPtr = std::shared_ptr<SoundClip>;

class SoundClip {
 public:
  // The asset kind content names clips by ("sound").
  static constexpr const char* kAssetType = "sound";

  // Decodes a sound file (WAV, OGG and anything else the decoder reads) and
  // converts it to the mix format. The clip's name is `name`, or the file name
  // without its extension when `name` is empty. A missing file gives nullptr
  // quietly (loaders probe paths); a file that exists but cannot be decoded
  // gives nullptr and a warning naming the file.
  static SoundClipPtr LoadFile(const std::string& path, std::string name = {});
  // Loads `base` + the first of kSoundFileExtensions that exists (or `base`
  // itself when it names a file). The name is the last part of `base`, so a
  // clip named "a.b" keeps its whole name. nullptr when no file exists.
  static SoundClipPtr LoadWithoutExtension(const std::string& base);
  // The same from bytes in memory (a downloaded bundle); `path` is only kept
  // for messages and records.
  static SoundClipPtr LoadMemory(std::string_view bytes, std::string name, std::string path = {});
  // A clip made from samples already in the mix format (interleaved stereo
  // floats at kMixRate); an odd sample count drops the last sample.
  static SoundClipPtr FromSamples(std::string name, std::vector<float> stereoSamples, std::string path = {});
  // The sound track of a long file (a video), decoded a few seconds at a time
  // while it plays instead of whole (see SoundStream). nullptr quietly for a
  // missing file, with a warning for one without a readable track.
  static SoundClipPtr StreamFile(const std::string& path, std::string name = {});
  // A mono signal at kMixRate, copied to both channels.
  static SoundClipPtr FromMono(std::string name, const std::vector<float>& monoSamples, std::string path = {});

  const std::string& name() const { return name_; }
  // Where the clip was loaded from ("" when made in memory).
  const std::string& path() const { return path_; }
  // Length in seconds at normal pitch.
  double length() const { return double(frames_) / kMixRate; }
  size_t frames() const { return frames_; }
  // Interleaved stereo samples, 2 * frames() of them; empty for a streamed clip.
  const std::vector<float>& samples() const { return samples_; }
  // The stream a streamed clip plays from; null for a clip held whole.
  SoundStream* stream() const { return stream_.get(); }

 private:
  SoundClip(std::string name, std::string path, std::vector<float> samples);
  std::string name_;
  std::string path_;
  std::vector<float> samples_;
  size_t frames_ = 0;
  std::shared_ptr<SoundStream> stream_;
};

}  // namespace engine
