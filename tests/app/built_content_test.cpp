// The game refuses to start without the asset build's output, in one line
// that names the folder and the command that makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_host.h"

namespace {

namespace fs = std::filesystem;

// The path depends on the process alone, so two of these must not be alive at once: the second
// would empty the first one's folder.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("dentist-content-" + std::to_string(::getpid()));
  TempDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// The content is a dummy line, so the check under test passes on a file being there, not on what
// it holds.
void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x\n";
}

TEST(BuiltContentTest, SaysWhatIsMissingAndHowToMakeIt) {
  struct Case {
    bool voices, videos;
    const char* missing;  // nullptr: nothing is missing
  };
  // All four combinations: the audio manifest alone stands for voices, effects and music, and a
  // single video for the videos.
  const Case cases[] = {
      {false, false, "(voices, effects, music and videos)"},
      {true, false, "(videos)"},
      {false, true, "(voices, effects and music)"},
      {true, true, nullptr},
  };
  for (const Case& c : cases) {
    // Made inside the loop so that no case sees the files of the one before.
    TempDir dir;
    if (c.voices) Touch(dir.path / "audio-manifest.tsv");
    if (c.videos) Touch(dir.path / "Videos" / "brotherFinko.mp4");
    const std::string message = app::MissingBuiltContent(dir.path.string());
    if (!c.missing) {
      EXPECT_EQ(message, "");
      continue;
    }
    EXPECT_NE(message.find(c.missing), std::string::npos) << message;
    EXPECT_NE(message.find(dir.path.string()), std::string::npos) << message;
    // The end of the quoted build command, with its closing backquote.
    EXPECT_NE(message.find(" assets`"), std::string::npos) << message;
  }
  EXPECT_EQ(app::MissingBuiltContent(DENTIST_GENERATED_DIR), "") << "this build's own content";
}

TEST(BuiltContentTest, TheProgramStopsAtOnceOnAnEmptyContentFolder) {
  TempDir dir;
  const fs::path out = dir.path / "out.txt";
  // Both output streams go into one file, so the line count below covers the log as well. The
  // content folder is named but never created.
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --frames 5 --content-dir " + (dir.path / "content").string() +
                          " --data-dir " + (dir.path / "data").string() + " > " + out.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::stringstream read;
  read << std::ifstream(out).rdbuf();
  const std::string text = read.str();
  const std::string expected =
      "dentist: the game's built content (voices, effects, music and videos) is missing from " +
      (dir.path / "content").string() + ": make it with `ninja -C ";
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // check.
  EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line: " << text;
}

}  // namespace
