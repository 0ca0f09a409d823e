#pragma once
// Everything the game runs on, set up the way the program does it: device
// services, resource roots and asset kinds, stored settings, the runtime
// with its UI and HTTP systems, and the main scene (or a demo). The program
// and the scenario tests both start the game through it.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/ads/ad_network.h"
#include "engine/core/runtime.h"
#include "engine/net/http_client.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace app {

// The folder the game reads its built voices, effects, music and videos from.
std::string BuiltContentDir(const Options& options);
// Empty when `dir` holds the asset build's output; else one line saying what
// is missing and the command that makes it.
std::string MissingBuiltContent(const std::string& dir);
// Tests and tools that boot the game on a fresh data folder: stores there
// the consent a grown-up gave on an earlier first start (and that the
// permission notice was seen).
void StoreConsentForTests(const std::string& dataDir);

class GameHost {
 public:
  // The scene every start of the game begins with.
  static constexpr const char* kFirstScene = "IntroScene";

  // Sets up the device from `options` and starts the main scene or the demo;
  // `error` is set (and ok() false) when the demo does not exist.
  explicit GameHost(const Options& options);
  ~GameHost();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  engine::Runtime& runtime() { return runtime_; }
  const Options& options() const { return options_; }

  // Lays the game out for a screen (or window) of `screen` pixels: its play
  // area (engine::ClampPlayArea, the whole screen unless it is narrower than
  // 4:3 or wider than 21:9) becomes the runtime's screen and, with a
  // renderer, the size it draws the game at, centred between bars. With
  // `maxHeight`, a larger play area is drawn at that height, its shape kept,
  // and scaled up by the renderer (a big window costs no more than the
  // game's own resolution). Pages follow within the frame, without the scene
  // restarting. The game's size in pixels.
  glm::ivec2 FitScreen(glm::ivec2 screen, engine::Renderer* renderer = nullptr, int maxHeight = 0);

  // One headless frame of 1/60 s.
  void Step() { runtime_.Step(1.f / 60.f); }
  // Screen point (pixels, origin bottom-left) of the centre of a UI object.
  static glm::vec2 ScreenPointOf(const engine::SceneObject& object);

 private:
  Options options_;
  engine::Runtime runtime_;
  std::unique_ptr<engine::UiSystem> ui_;
  engine::HttpClient http_;
  std::unique_ptr<engine::AdNetwork> ads_;  // house ads; goes before the client it fetches with
  std::string error_;
};

}  // namespace app
