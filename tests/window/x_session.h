#pragma once
// The real program in a real window: an X server (Xvfb) started on a display
// number it picks itself, the `dentist` binary run on it with a log, input
// through xdotool as a person's mouse would give it, and sox to measure what
// the game sent to the speakers. A tool that is missing fails the test with
// a message saying so: `./dev setup` installs them all.
#include <sys/types.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace window_test {

namespace fs = std::filesystem;

// Empty when `tool` can be run; else why not.
std::string Missing(const std::string& tool);

// Runs a shell command; its standard output.
std::string Output(const std::string& command);

class XServer {
 public:
  // Starts Xvfb with one screen of `size` and waits until it takes clients.
  explicit XServer(const fs::path& dir, glm::ivec2 size = {1600, 900});
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // ":N"
  std::string display() const { return ":" + std::to_string(number_); }
  // Runs xdotool on this display; its standard output.
  std::string Xdo(const std::string& args) const;
  // Asks a window to close, as a window manager's close button does.
  bool Close(const std::string& window) const;

 private:
  pid_t pid_ = -1;
  int number_ = -1;
  std::string error_;
};

// A window's size, from the X server.
glm::ivec2 WindowSize(const XServer& x, const std::string& window);

// The `dentist` program on the X server, its standard output and error in a log.
class GameRun {
 public:
  // `env`: NAME=VALUE entries added to this process's environment, without
  // the test suite's SDL_VIDEODRIVER (the window needs the real one).
  GameRun(const XServer& x, const fs::path& log, const std::vector<std::string>& args,
          const std::vector<std::string>& env = {});
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool started() const { return pid_ > 0; }
  // The log's lines so far.
  std::vector<std::string> Lines() const;
  // Index of the first line from `from` on that holds `text`, waiting up to
  // `seconds` for it; -1 when it did not come.
  int WaitForLine(const std::string& text, double seconds, size_t from = 0) const;
  // The exit code once the program has ended, waiting up to `seconds`; -1
  // when it still runs (it is then killed).
  int WaitForExit(double seconds);
  // The game's window ("" when none came within `seconds`).
  std::string FindWindow(double seconds) const;
  std::string log() const;

 private:
  const XServer& x_;
  fs::path log_;
  pid_t pid_ = -1;
};

// Where a game point (pixels of the 1920x1080 game, origin bottom-left) is
// drawn in a window of `window` pixels: scaled whole into the middle.
glm::vec2 WindowPointOf(glm::vec2 game, glm::ivec2 window);

// --- What came out of the speakers ------------------------------------------------
// The disk audio driver's file: interleaved stereo 32-bit floats at 44100 Hz.
struct Level {
  double rms = -1;  // -1: sox could not measure
  double peak = -1;
};
// Measured by sox over `seconds` from `start` (seconds into the file);
// `effects` are sox effects applied first (a band filter).
Level Measure(const fs::path& raw, double start, double seconds, const std::string& effects = "");
// Seconds of sound in the file so far.
double SecondsIn(const fs::path& raw);
// Waits until the file holds `seconds` of sound; false after `timeout`.
bool WaitForSound(const fs::path& raw, double seconds, double timeout);

}  // namespace window_test
