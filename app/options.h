#pragma once
// Command-line options of the `dentist` program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  // A window: start in full screen (F11 toggles it either way).
  bool fullscreen = false;
  // Log every sound that starts, and the app going away and coming back,
  // with the second of audio output it happens at (to check what is heard).
  bool logSounds = false;
  // Start without the intro video (the consent of a first start still comes).
  bool skipIntro = false;
  int frames = -1;  // -1: run until quit
  int screenWidth = 1920;
  int screenHeight = 1080;
  std::string dataDir;  // empty: the default per-user folder
  // Where the asset build put the voices, effects, music and videos; empty:
  // the folder of the build this program comes from.
  std::string contentDir;
  // --server: the base address of every outside request; "" (from
  // `--server off`) forgets the saved one; unset keeps what was saved.
  std::optional<std::string> server;
  std::string lang;     // "", "ko" or "en"
  std::string country;  // "": the locale's; else two letters ("KR")
  // The link the game is opened with (--link URL, or the link alone).
  std::string link;
  // Headless: the picture of the last frame. In a window: of the last frame
  // when --frames is given, and of the frame on screen whenever F12 is pressed.
  std::string screenshot;
  std::string demo;  // "", "ui", "kit"
  // Scripted touches: at a frame, press / move / release at a screen point
  // (pixels, origin top-left as on a picture of the screen).
  struct Touch {
    int frame = 0;
    enum Kind { Press, Move, Release } kind = Press;
    float x = 0, y = 0;
  };
  std::vector<Touch> touches;
  // The self-playing demo: treat these patients (empty list: every patient
  // that has a play script); off unless `autoplay` is set.
  bool autoplay = false;
  std::vector<std::string> autoplayPatients;
  // With the demo: how many times the list is treated, the game opened
  // afresh before each round after the first.
  int autoplayRounds = 1;
  // Run until the main page is first drawn, print how long that took from
  // the program's start, and quit.
  bool timeStart = false;
  // --monkey SEED[:SECONDS]: random play like a small child's (app/monkey.h)
  // for SECONDS of game time (60 unless given); off unless `monkey` is set.
  bool monkey = false;
  uint64_t monkeySeed = 0;
  int monkeySeconds = 60;
  // With the demo: a screenshot at the start of every step, into this folder.
  std::string screenshotDir;
  bool help = false;
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
