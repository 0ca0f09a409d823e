// The `dentist` program: sets up the device services, then runs the game's
// frame loop in a window or headless.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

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
#include "app/monkey.h"
#include "app/options.h"
#include "app/window_input.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "game/autoplay/auto_player.h"
#include "game/base/app_away.h"
#include "game/base/random_seed.h"
#include "game/services/ky_back_key.h"
#include "game/services/ky_native_manager.h"
#include "game/ui/ui_mgr.h"

namespace {

using Clock = std::chrono::steady_clock;

// When main began: the start figure of --time-start counts from here.
Clock::time_point programStart;

// --time-start gives up on a main page that has not shown after this many frames.
constexpr int kStartFrameLimit = 1200;

bool MainPageShown(engine::Runtime& rt) {
  game::UIMgr* ui = game::UIMgr::Instance();
  engine::SceneObject* page = rt.FindObject("MainPage");
  return ui && ui->currentPage == game::UIInfo::MainPage && page && page->activeInHierarchy();
}

// With --time-start, after a frame was drawn: once it showed the main page,
// prints the figure and asks the game to quit. True when it did.
bool ReportStart(engine::Runtime& rt, int frame) {
  if (!MainPageShown(rt)) {
    if (frame + 1 < kStartFrameLimit) return false;
    std::printf("start: the main page did not show in %d frames\n", kStartFrameLimit);
  } else {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - programStart).count();
    std::printf("start: main page drawn %.0f ms after the program started (frame %d)\n", ms, frame + 1);
  }
  std::fflush(stdout);
  rt.Quit();
  return true;
}

// Resident memory of the program in MiB (0 when unknown).
double ResidentMegabytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const bool ok = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  return ok ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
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

// With --log-sounds: each sound that started this frame, with where in the
// device's output it begins (what a recording of the speakers would show).
void PrintSoundStarts() {
  engine::SoundMixer& mixer = engine::SoundMixer::Shared();
  if (!mixer.recording()) return;
  for (const engine::SoundStart& s : mixer.starts()) {
    char line[96];
    std::snprintf(line, sizeof line, "Sound at %.3f s of output, %.3f s long: ", s.outputTime, s.length);
    engine::Log::Info(line + (s.path.empty() ? s.clip : s.path));
  }
  mixer.ClearStarts();
}

void PrintSoundMoment(const std::string& what) {
  if (!engine::SoundMixer::Shared().recording()) return;
  char line[64];
  std::snprintf(line, sizeof line, "Sound at %.3f s of output: ", engine::SoundMixer::Shared().outputTime());
  engine::Log::Info(line + what);
}

// Headless frames advance a fixed 1/60 s. The picture is drawn only when a
// screenshot is asked for: after the last frame (or at the demo's request),
// by the same drawing code a window uses, of the whole screen with the game
// on its play area. Scripted touches land through the same clamp as a
// window's: a press in a bar touches nothing.
int RunHeadless(app::GameHost& host) {
  engine::Runtime& rt = host.runtime();
  // Frames here run far faster than a video opens its file: each waits for
  // that, so a seed or a demo plays the same on a busy machine.
  rt.SetAwaitsBackgroundWork(true);
  const app::Options& o = host.options();
  const glm::ivec2 screen{o.screenWidth, o.screenHeight};
  std::unique_ptr<engine::Renderer> renderer;
  if (!o.screenshot.empty() || !o.screenshotDir.empty() || o.timeStart) {
    renderer = engine::Renderer::CreateOffscreen(screen.x, screen.y);
    if (!renderer) {
      std::fprintf(stderr, "dentist: no off-screen renderer for the screenshot\n");
      return 1;
    }
  }
  const glm::ivec2 game = host.FitScreen(screen, renderer.get());
  const engine::GameView view = engine::FitGameView(screen, game);
  bool pressed = false;
  const float dt = 1.f / 60.f;
  int frames = o.frames;
  if (frames < 0 && !o.screenshot.empty()) frames = 1;
  for (int frame = 0; frames < 0 || frame < frames; ++frame) {
    bool last = frames >= 0 && frame + 1 == frames;
    for (const app::Options::Touch& t : o.touches) {
      if (t.frame != frame) continue;
      const engine::GamePoint p = engine::WindowToGame({t.x, t.y}, screen, screen, view, game);
      if (t.kind == app::Options::Touch::Press) {
        if (!p.inside || pressed) continue;
        pressed = true;
        rt.pointer().Press(p.at);
      } else if (t.kind == app::Options::Touch::Move) {
        if (pressed || p.inside) rt.pointer().Move(p.at);
      } else if (pressed) {
        pressed = false;
        rt.pointer().Release(p.at);
      }
    }
    rt.UpdateFrame(dt);
    PrintSoundStarts();
    if (o.timeStart) {
      // Every frame drawn, as a window would.
      engine::VideoSurface::RefreshAll();
      renderer->DrawFrame();
      if (ReportStart(rt, frame)) break;
    }
    if (last && renderer && !o.screenshot.empty()) {
      engine::VideoSurface::RefreshAll();
      renderer->DrawFrame();
    }
    if (renderer) TakeDemoScreenshot(*renderer, false);
    rt.FinishFrame();
    if (rt.quitRequested()) break;
  }
  if (renderer && !o.screenshot.empty() && !renderer->SaveScreenshot(o.screenshot)) return 1;
  return 0;
}

// The window as the game sees it: paused while minimised or hidden, out of
// focus while another window has it. Either way the game holds: no frames
// run (so no game time passes) and, told through the runtime, the sound and
// video managers hold every sound and video.
class WindowPresence {
 public:
  explicit WindowPresence(engine::Runtime& rt) : rt_(rt) {}
  bool held() const { return away_.away(); }

  void Minimised(bool minimised) {
    if (minimised == away_.paused()) return;
    rt_.NotifyPause(minimised);
    if (away_.Paused(minimised)) Report();
  }
  void Focused(bool focused) {
    if (focused == away_.focused()) return;
    rt_.NotifyFocus(focused);
    if (away_.Focused(focused)) Report();
  }

 private:
  void Report() {
    if (held()) {
      engine::Log::Info(away_.paused() ? "The game pauses: its window is minimised"
                                       : "The game pauses: its window is in the background");
      PrintSoundMoment("the game is away");
    } else {
      engine::Log::Info("The game goes on");
      PrintSoundMoment("the game is back");
    }
  }
  engine::Runtime& rt_;
  game::AppAway away_;
};

app::WindowLayout LayoutOf(SDL_Window* window, const engine::Renderer& renderer) {
  app::WindowLayout l;
  SDL_GetWindowSize(window, &l.window.x, &l.window.y);
  l.output = renderer.outputSize();
  l.view = renderer.gameView();
  l.game = renderer.size();
  return l;
}

void ToggleFullscreen(SDL_Window* window) {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    engine::Log::Warning(std::string("No full screen: ") + SDL_GetError());
}

int RunWindowed(app::GameHost& host) {
  engine::Runtime& rt = host.runtime();
  const app::Options& o = host.options();
  SDL_DisplayMode desktop;
  float scale = 1.f;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    scale = std::min({1.f, desktop.w * 0.9f / o.screenWidth, desktop.h * 0.9f / o.screenHeight});
  }
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Dentist", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        int(o.screenWidth * scale), int(o.screenHeight * scale), flags);
  if (!window) {
    engine::Log::Warning(std::string("No window (") + SDL_GetError() + "); running headless");
    return RunHeadless(host);
  }
  SDL_SetWindowMinimumSize(window, 320, 180);
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateForWindow(window);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return RunHeadless(host);
  }
  // The game is laid out at the window's shape, and again whenever it
  // changes; it draws at most as tall as --screen says, scaled up beyond.
  host.FitScreen(renderer->outputSize(), renderer.get(), o.screenHeight);
  engine::Application::SetLinkOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  // Half a centimetre of drag and the like follow the real screen.
  if (float dpi = 0; SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0)
    kytheon::util::KyNativeManager::SetScreenDpi(dpi);
  // The speakers: from now on sounds play by the device's clock. Without a
  // device (logged once) they play silently by game time.
  engine::SoundMixer::Shared().OpenDevice();

  app::WindowPointer pointer(rt.pointer());
  WindowPresence presence(rt);
  bool screenshotAsked = false;
  auto last = Clock::now();
  int frame = 0;
  while (o.frames < 0 || frame < o.frames) {
    pointer.SetLayout(LayoutOf(window, *renderer));
    bool redraw = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          rt.Quit();
          break;
        case SDL_KEYDOWN:
          switch (app::KeyActionOf(e, SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
            case app::KeyAction::ToggleFullscreen:
            case app::KeyAction::LeaveFullscreen:
              ToggleFullscreen(window);
              break;
            case app::KeyAction::Back:
              // The demo's finger is the only one while it plays.
              if (!(autoplayer && !autoplayer->done()) && !o.monkey && !pointer.held())
                kytheon::util::KyBackKey::Press();
              break;
            case app::KeyAction::Screenshot:
              screenshotAsked = true;
              break;
            case app::KeyAction::None:
              break;
          }
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              presence.Focused(true);
              break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              pointer.Cancel();
              presence.Focused(false);
              break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: {
              // The window's state now, not the event's: a window that is
              // hidden and shown again while it opens never went away.
              const bool away = SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
              if (away) pointer.Cancel();
              presence.Minimised(away);
              redraw = true;
              break;
            }
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
              const glm::ivec2 game = host.FitScreen(renderer->outputSize(), renderer.get(), o.screenHeight);
              const engine::GameView v = renderer->gameView();
              engine::Log::Info("Window is now " + std::to_string(e.window.data1) + "x" +
                                std::to_string(e.window.data2) + ", the game laid out at " + std::to_string(game.x) +
                                "x" + std::to_string(game.y) + " and drawn at " + std::to_string(v.x) + "," +
                                std::to_string(v.y) + " " + std::to_string(v.w) + "x" + std::to_string(v.h) +
                                " pixels");
              redraw = true;
              break;
            }
            case SDL_WINDOWEVENT_EXPOSED:
              redraw = true;
              break;
            default:
              break;
          }
          // Events after a resize in this batch land by the new size.
          pointer.SetLayout(LayoutOf(window, *renderer));
          break;
        default:
          // While the demo plays, its finger is the only one: the mouse
          // would pull the tools it drags away.
          if (!(autoplayer && !autoplayer->done()) && !o.monkey) pointer.Handle(e);
          break;
      }
    }
    if (rt.quitRequested()) break;
    if (presence.held()) {
      // No game time passes while the game is away; the picture is only
      // redrawn when the window asks for it.
      if (redraw) {
        renderer->DrawFrame();
        renderer->Present();
      }
      SDL_WaitEventTimeout(nullptr, 100);
      last = Clock::now();
      continue;
    }
    auto now = Clock::now();
    float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    last = now;
    rt.UpdateFrame(dt);
    PrintSoundStarts();
    renderer->DrawFrame();
    ++frame;
    const bool lastFrame = o.frames >= 0 && frame == o.frames;
    if ((lastFrame || screenshotAsked) && !o.screenshot.empty()) {
      if (renderer->SaveScreenshot(o.screenshot)) engine::Log::Info("Screenshot written to " + o.screenshot);
    } else if (screenshotAsked) {
      engine::Log::Warning("F12 writes the picture to the file given with --screenshot, and none was given");
    }
    screenshotAsked = false;
    TakeDemoScreenshot(*renderer, true);
    renderer->Present();
    if (o.timeStart) ReportStart(rt, frame - 1);
    rt.FinishFrame();
    if (rt.quitRequested()) break;
    int fps = engine::Application::targetFrameRate();
    if (fps > 0) {
      auto budget = std::chrono::duration<float>(1.f / fps);
      auto spent = Clock::now() - now;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  engine::SoundMixer::Shared().CloseDevice();
  renderer.reset();
  SDL_DestroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  programStart = Clock::now();
  // Big blocks (decoded sounds, pictures, video frames) come and go with every
  // patient: give each its own mapping, returned whole when freed, instead of
  // letting the allocator raise its threshold and leave holes in the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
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
    if (name != game::autoplay::kVideoRoomLeg && !game::autoplay::FindPatientPlay(name)) {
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
  // The monkey's seed decides the game's own random choices too (the gate's
  // sums, voice variants, which patient calls), so that the seed replays.
  if (o.monkey) game::FixRandomSeeds(o.monkeySeed);
  app::GameHost host(o);
  if (!host.ok()) {
    std::fprintf(stderr, "dentist: %s\n", host.error().c_str());
    return 2;
  }
  if (o.logSounds) engine::SoundMixer::Shared().RecordStarts(true);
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
    settings.rounds = o.autoplayRounds;
    // Several rounds: the memory after each, to see that visits leave nothing behind.
    if (o.autoplayRounds > 1)
      settings.roundDone = [rounds = o.autoplayRounds](int round) {
        std::printf("autoplay: round %d of %d done, %.1f MB resident\n", round, rounds, ResidentMegabytes());
        std::fflush(stdout);
      };
    settings.wallClock = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    autoplayer = game::autoplay::AutoPlayer::Start(settings);
  }

  engine::Ref<app::Monkey> monkey;
  if (o.monkey) {
    app::MonkeySettings settings;
    settings.seed = o.monkeySeed;
    settings.seconds = float(o.monkeySeconds);
    monkey = app::Monkey::Start(settings);
  }

  int code;
  if (o.headless) {
    code = RunHeadless(host);
  } else if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    engine::Log::Warning(std::string("No display (") + SDL_GetError() + "); running headless");
    code = RunHeadless(host);
  } else {
    code = RunWindowed(host);
    SDL_Quit();
  }
  if (o.monkey && code == 0 && !(monkey && monkey->done())) {
    std::fprintf(stderr, "monkey: the game ended before the monkey's time was up\n");
    return 1;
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
