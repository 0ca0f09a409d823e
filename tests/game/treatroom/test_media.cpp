/*
 * Makes short video and voice clips with the ffmpeg command line and copies them into the Videos
 * folder under a test's resource root. Each clip is built on first request, then shared by later
 * callers until the process exits.
 */
#include "tests/game/treatroom/test_media.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace treatroom_test {
namespace fs = std::filesystem;

namespace {

// The process id keeps test processes running side by side from overwriting or deleting each
// other's clips.
std::string TempFile(const std::string& name) {
  return (fs::temp_directory_path() / ("treatroom-" + std::to_string(::getpid()) + "-" + name)).string();
}

std::string MakeClip(const std::string& name, int seconds) {
  std::string path = TempFile(name);
  // At 30 frames a second, -g 10 puts a keyframe at least every third of a second, so a seek
  // decodes few frames.
  std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i color=c=green:s=64x48:r=30:d=" + std::to_string(seconds) +
                    " -c:v libx264 -g 10 -pix_fmt yuv420p " + path;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return path;
}

// A file made once per test process and removed when the process ends.
struct ProcessFile {
  std::string path;
  ~ProcessFile() {
    // With an error code, remove reports failure without throwing, which in a destructor would end
    // the process.
    std::error_code ec;
    fs::remove(path, ec);
  }
};

}  // namespace

const std::string& TwoSecondClip() {
  static const ProcessFile clip{MakeClip("two.mp4", 2)};
  return clip.path;
}

const std::string& OneSecondClip() {
  static const ProcessFile clip{MakeClip("one.mp4", 1)};
  return clip.path;
}

const std::string& OneSecondVoice() {
  static const ProcessFile voice{[] {
    std::string p = TempFile("voice.wav");
    std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i sine=f=330:d=1 -ac 1 -c:a pcm_s16le " + p;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return p;
  }()};
  return voice.path;
}

void AddVideo(const std::string& root, const std::string& videoKey, const std::string& file) {
  fs::create_directories(fs::path(root) / "Videos");
  // Overwriting lets a test replace a key's video under the same root.
  fs::copy_file(file, fs::path(root) / "Videos" / (videoKey + ".mp4"), fs::copy_options::overwrite_existing);
}

void AddVoice(const std::string& root, const std::string& voiceKey) {
  fs::create_directories(fs::path(root) / "Videos" / "Voices");
  fs::copy_file(OneSecondVoice(), fs::path(root) / "Videos" / "Voices" / (voiceKey + ".wav"),
                fs::copy_options::overwrite_existing);
}

}  // namespace treatroom_test
