// The `dentist` program: sets up the device services, then runs the game's
// frame loop in a window or headless.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dentist";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dentist";
  return "dentist-data";
}

bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void SetUpDevice(const app::Options& o) {
  using engine::Application;
  Application::SetHeadless(o.headless);
  Application::SetPersistentDataPath(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
  Application::SetDataPath(DENTIST_DATA_DIR);
  Application::SetVersion(DENTIST_VERSION);
  if (o.lang == "ko") Application::SetSystemLanguage(engine::SystemLanguage::Korean);
  else if (o.lang == "en") Application::SetSystemLanguage(engine::SystemLanguage::English);
  engine::MakeDirectories(Application::persistentDataPath());
  engine::StoredSettings::Open(Application::persistentDataPath());
}

void BuildBootScene(engine::Runtime& rt) {
  engine::SceneObject* cam = engine::SceneObject::Create("Main Camera");
  cam->rect().SetLocalPosition({0, 0, -10});
  cam->Add<engine::Camera>();
}

// Window pixels (y down, maybe scaled) to game screen pixels (y up).
glm::vec2 ToScreen(int x, int y, float scale, int screenHeight) {
  return {float(x) / scale, float(screenHeight) - float(y) / scale};
}

int RunHeadless(engine::Runtime& rt, const app::Options& o) {
  const float dt = 1.f / 60.f;
  for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
    rt.Step(dt);
    if (rt.quitRequested()) break;
  }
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
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  engine::Application::SetLinkOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool running = true;
  for (int frame = 0; running && (o.frames < 0 || frame < o.frames); ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: rt.Quit(); break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) rt.pointer().Press(ToScreen(e.button.x, e.button.y, scale, o.screenHeight));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT) rt.pointer().Release(ToScreen(e.button.x, e.button.y, scale, o.screenHeight));
          break;
        case SDL_MOUSEMOTION: rt.pointer().Move(ToScreen(e.motion.x, e.motion.y, scale, o.screenHeight)); break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt.NotifyFocus(true);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) rt.NotifyFocus(false);
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) rt.NotifyPause(true);
          if (e.window.event == SDL_WINDOWEVENT_RESTORED) rt.NotifyPause(false);
          break;
        default: break;
      }
    }
    auto now = Clock::now();
    float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    last = now;
    rt.UpdateFrame(dt);
    SDL_SetRenderDrawColor(renderer, 250, 240, 230, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    rt.FinishFrame();
    if (rt.quitRequested()) running = false;
    int fps = engine::Application::targetFrameRate();
    if (fps > 0) {
      auto budget = std::chrono::duration<float>(1.f / fps);
      auto spent = Clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  SDL_DestroyRenderer(renderer);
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
  if (!o.headless && !DisplayAvailable()) o.headless = true;
  SetUpDevice(o);

  engine::Runtime rt;
  rt.SetScreenSize(o.screenWidth, o.screenHeight);
  BuildBootScene(rt);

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
  if (!rt.quitting()) rt.Quit();
  engine::StoredSettings::Get().Save();
  return code;
}
