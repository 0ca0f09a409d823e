// The `dentist` program: sets up the device services, then runs the game's
// frame loop in a window or headless.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.h"
#include "app/options.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "game/autoplay/auto_player.h"

namespace {

bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Window pixels (y down, maybe scaled) to game screen pixels (y up).
glm::vec2 ToScreen(int x, int y, float scale, int screenHeight) {
  return {float(x) / scale, float(screenHeight) - float(y) / scale};
}

// The self-playing demo, when it was asked for.
engine::Ref<game::autoplay::AutoPlayer> autoplayer;

// Saves the screenshot the demo asked for this frame, drawn by `renderer`.
void TakeDemoScreenshot(engine::Renderer& renderer, bool drawn) {
  if (!autoplayer) return;
  std::string path = autoplayer->TakeScreenshotRequest();
  if (path.empty()) return;
  if (!drawn) {
    engine::VideoSurface::RefreshAll();
    renderer.DrawFrame();
  }
  if (!renderer.SaveScreenshot(path)) engine::Log::Warning("No screenshot written to " + path);
}

// A video opening on its worker thread gets a moment between headless
// frames, which otherwise run far faster than it can open the file.
void LetVideosOpen(engine::Runtime& rt) {
  for (engine::VideoPlayer* p : rt.FindAll<engine::VideoPlayer>(false)) {
    if (p->isPreparing()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
  }
}

// Headless frames advance a fixed 1/60 s. The picture is drawn only when a
// screenshot is asked for: after the last frame (or at the demo's request),
// by the same drawing code a window uses.
int RunHeadless(engine::Runtime& rt, const app::Options& o) {
  std::unique_ptr<engine::Renderer> renderer;
  if (!o.screenshot.empty() || !o.screenshotDir.empty()) {
    renderer = engine::Renderer::CreateOffscreen(o.screenWidth, o.screenHeight);
    if (!renderer) {
      std::fprintf(stderr, "dentist: no off-screen renderer for the screenshot\n");
      return 1;
    }
  }
  const float dt = 1.f / 60.f;
  int frames = o.frames;
  if (frames < 0 && !o.screenshot.empty()) frames = 1;
  for (int frame = 0; frames < 0 || frame < frames; ++frame) {
    bool last = frames >= 0 && frame + 1 == frames;
    for (const app::Options::Touch& t : o.touches) {
      if (t.frame != frame) continue;
      glm::vec2 at{t.x, float(o.screenHeight) - t.y};
      if (t.kind == app::Options::Touch::Press)
        rt.pointer().Press(at);
      else if (t.kind == app::Options::Touch::Move)
        rt.pointer().Move(at);
      else
        rt.pointer().Release(at);
    }
    rt.UpdateFrame(dt);
    if (last && renderer && !o.screenshot.empty()) {
      engine::VideoSurface::RefreshAll();
      renderer->DrawFrame();
    }
    if (renderer) TakeDemoScreenshot(*renderer, false);
    rt.FinishFrame();
    if (rt.quitRequested()) break;
    LetVideosOpen(rt);
  }
  if (renderer && !o.screenshot.empty() && !renderer->SaveScreenshot(o.screenshot)) return 1;
  return 0;
}

int RunWindowed(engine::Runtime& rt, const app::Options& o) {
  SDL_DisplayMode desktop;
  float scale = 1.f;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    scale = std::min({1.f, desktop.w * 0.9f / o.screenWidth, desktop.h * 0.9f / o.screenHeight});
  }
  SDL_Window* window = SDL_CreateWindow("Dentist", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        int(o.screenWidth * scale), int(o.screenHeight * scale), SDL_WINDOW_SHOWN);
  if (!window) {
    engine::Log::Warning(std::string("No window (") + SDL_GetError() + "); running headless");
    return RunHeadless(rt, o);
  }
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateForWindow(window);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return RunHeadless(rt, o);
  }
  renderer->SetLogicalSize(o.screenWidth, o.screenHeight);
  engine::Application::SetLinkOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool running = true;
  for (int frame = 0; running && (o.frames < 0 || frame < o.frames); ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          rt.Quit();
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
          // While the demo plays, its finger is the only one: the mouse
          // would pull the tools it drags away.
          if (autoplayer && !autoplayer->done()) break;
          if (e.type == SDL_MOUSEMOTION) {
            rt.pointer().Move(ToScreen(e.motion.x, e.motion.y, scale, o.screenHeight));
            break;
          }
          if (e.button.button != SDL_BUTTON_LEFT) break;
          if (e.type == SDL_MOUSEBUTTONDOWN)
            rt.pointer().Press(ToScreen(e.button.x, e.button.y, scale, o.screenHeight));
          else
            rt.pointer().Release(ToScreen(e.button.x, e.button.y, scale, o.screenHeight));
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt.NotifyFocus(true);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) rt.NotifyFocus(false);
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) rt.NotifyPause(true);
          if (e.window.event == SDL_WINDOWEVENT_RESTORED) rt.NotifyPause(false);
          break;
        default:
          break;
      }
    }
    auto now = Clock::now();
    float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    last = now;
    rt.UpdateFrame(dt);
    renderer->DrawFrame();
    bool last = o.frames >= 0 && frame + 1 == o.frames;
    if (last && !o.screenshot.empty()) renderer->SaveScreenshot(o.screenshot);
    TakeDemoScreenshot(*renderer, true);
    renderer->Present();
    rt.FinishFrame();
    if (rt.quitRequested()) running = false;
    int fps = engine::Application::targetFrameRate();
    if (fps > 0) {
      auto budget = std::chrono::duration<float>(1.f / fps);
      auto spent = Clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  renderer.reset();
  SDL_DestroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "dentist: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  app::Options o = *parsed.options;
  if (o.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  for (const std::string& name : o.autoplayPatients) {
    if (!game::autoplay::FindPatientPlay(name)) {
      std::fprintf(stderr, "dentist: no patient named '%s' can be treated by the demo\n", name.c_str());
      return 2;
    }
  }
  if (!o.headless && !DisplayAvailable()) o.headless = true;
  // Without its built content the game would start and fail page by page.
  if (o.demo.empty()) {
    if (std::string missing = app::MissingBuiltContent(app::BuiltContentDir(o)); !missing.empty()) {
      std::fprintf(stderr, "dentist: %s\n", missing.c_str());
      return 1;
    }
  }
  app::GameHost host(o);
  if (!host.ok()) {
    std::fprintf(stderr, "dentist: %s\n", host.error().c_str());
    return 2;
  }
  engine::Runtime& rt = host.runtime();
  if (o.autoplay) {
    if (!o.screenshotDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(o.screenshotDir, ec);
      if (ec) {
        std::fprintf(stderr, "dentist: no folder %s (%s)\n", o.screenshotDir.c_str(), ec.message().c_str());
        return 2;
      }
    }
    game::autoplay::AutoPlaySettings settings;
    settings.patients = o.autoplayPatients;
    settings.screenshotDir = o.screenshotDir;
    autoplayer = game::autoplay::AutoPlayer::Start(settings);
  }

  int code;
  if (o.headless) {
    code = RunHeadless(rt, o);
  } else if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    engine::Log::Warning(std::string("No display (") + SDL_GetError() + "); running headless");
    code = RunHeadless(rt, o);
  } else {
    code = RunWindowed(rt, o);
    SDL_Quit();
  }
  if (o.autoplay && code == 0) {
    game::autoplay::AutoPlayer* player = autoplayer.get();
    if (!player || !player->done()) {
      std::fprintf(stderr, "autoplay: the game ended before the demo did\n");
      return 1;
    }
    return player->exitCode();
  }
  return code;
}
