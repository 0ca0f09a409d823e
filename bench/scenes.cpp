// Drawing, scene by scene: the self-playing demo of Brother Finko (his rinse
// video), the Elephant and Daddy Finko (his x-ray video), every frame drawn
// off-screen at 1920x1080 on one core, the time of each drawn frame (video
// pictures brought up to date included) kept by the scene it shows: the page,
// and in the treatment room the patient's step. The goal is 8 ms for the
// worst frame of every scene; the label names the worst scene.
//
// Each frame is drawn twice on the same renderer, once by our own filler and
// once by SDL alone (in turns, which goes first), so both columns share the
// machine's noise; every 60th frame the two pictures must be identical.
//
// Pictures: the SVG rasterisations of each frame are kept by where they ran,
// in the draw (timed above) or in the frame's update (pictures warmed while
// content loads, not in the drawing time): "raster_worst" is the most one
// frame of the scene spent rasterising in both together, and the causes of
// every missed scene's worst frames are listed below the table.
// DENTIST_BENCH_PATIENTS=elephant,... plays other patients (to iterate).
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.h"
#include "bench/strict_main.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "game/autoplay/auto_player.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/ui/ui_define.h"
#include "game/ui/ui_mgr.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 8.0;

// The pictures rasterised in one frame: "name WxH ms; ...".
struct FramePictures {
  double ms = 0;
  std::string names;
  void Add(const engine::Rasterised& r) {
    ms += r.ms;
    char line[64];
    std::snprintf(line, sizeof line, " %dx%d %.0f ms; ", r.width, r.height, r.ms);
    names += r.name + line;
  }
};

struct SceneTimes {
  int frames = 0;
  double sumMs = 0;
  double worstMs = 0;
  FramePictures worstDrawn;   // rasterised in the draw of the worst frame
  FramePictures worstRaster;  // the frame that rasterised longest (update and draw)
  void Add(double ms, const FramePictures& drawn) {
    ++frames;
    sumMs += ms;
    if (ms > worstMs) worstMs = ms, worstDrawn = drawn;
  }
  void AddRaster(const FramePictures& all) {
    if (all.ms > worstRaster.ms) worstRaster = all;
  }
};

std::vector<std::string> Patients() {
  const char* list = std::getenv("DENTIST_BENCH_PATIENTS");
  if (!list || !*list) return {"brotherFinko", "elephant", "daddyFinko"};
  std::vector<std::string> out;
  std::string name;
  for (const char* c = list;; ++c) {
    if (*c == ',' || *c == 0) {
      if (!name.empty()) out.push_back(name);
      name.clear();
      if (*c == 0) break;
    } else {
      name += *c;
    }
  }
  return out;
}

constexpr int kCompareEvery = 60;

// The scene a frame shows: "MainPage", "ConsultationRoomPage",
// "elephant step 2", ...
std::string SceneNow(int step) {
  game::UIMgr* ui = game::UIMgr::Instance();
  if (!ui) return "loading";
  const std::string page = game::UIInfoName(ui->currentPage);
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  const std::string patient = data ? data->currentPatientName : "";
  if (ui->currentPage == game::UIInfo::TreatmentRoomPage && !patient.empty())
    return patient + (step > 0 ? " step " + std::to_string(step) : " placed");
  if (ui->currentPage == game::UIInfo::PlayPatientVideoPage && !patient.empty()) return patient + "'s video";
  return page;
}

void DrawnScenes(benchmark::State& state) {
  // One core, as the goal is set for.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Log::SetEcho(false);
  const fs::path data = fs::temp_directory_path() / ("dentist-scenes-" + std::to_string(::getpid()));
  fs::remove_all(data);

  std::map<std::string, SceneTimes> scenes, sdlScenes;
  int compared = 0, differing = 0;
  FramePictures* rasterInto = nullptr;
  engine::SetRasterObserver([&rasterInto](const engine::Rasterised& r) {
    if (rasterInto) rasterInto->Add(r);
  });
  for (auto _ : state) {
    app::Options options;
    options.headless = true;
    options.dataDir = data.string();
    app::GameHost host(options);
    engine::Runtime& rt = host.runtime();
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateOffscreen(1920, 1080);
    if (!renderer) {
      bench_strict::StopMeasuring(state, "no off-screen renderer");
      return;
    }
    int step = 0;
    game::autoplay::AutoPlaySettings settings;
    settings.patients = Patients();
    settings.quitWhenDone = false;
    settings.print = [](const std::string&) {};
    game::autoplay::AutoPlayer* player = game::autoplay::AutoPlayer::Start(settings);
    engine::Ref<game::autoplay::AutoPlayer> playerRef(player);
    game::Msg::Add("BeginStep", game::Callback<int>([&step](int n) { step = n; }), player);
    game::Msg::Add("FinishStep", game::Callback<>([&step] { step = 0; }), player);
    for (int frame = 0; frame < 60 * 60 * 10 && playerRef && !playerRef->done(); ++frame) {
      FramePictures warmed, drawn[2];
      rasterInto = &warmed;
      rt.UpdateFrame(1.f / 60.f);
      const auto refreshStart = Clock::now();
      engine::VideoSurface::RefreshAll();
      const double refreshMs = std::chrono::duration<double, std::milli>(Clock::now() - refreshStart).count();
      const std::string scene = SceneNow(step);
      const bool compare = frame % kCompareEvery == 0;
      engine::PixelBuffer pictures[2];
      for (int pass = 0; pass < 2; ++pass) {
        const bool ours = (pass == 0) == (frame % 2 == 0);
        renderer->SetDirectFill(ours);
        rasterInto = &drawn[pass];
        const auto start = Clock::now();
        renderer->DrawFrame();
        const double ms = refreshMs + std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        rasterInto = nullptr;
        (ours ? scenes : sdlScenes)[scene].Add(ms, drawn[pass]);
        if (compare) pictures[ours] = renderer->ReadPixels();
      }
      FramePictures all = warmed;
      all.ms += drawn[0].ms + drawn[1].ms;
      all.names += drawn[0].names + drawn[1].names;
      scenes[scene].AddRaster(all);
      if (compare) {
        ++compared;
        const engine::PixelBuffer &a = pictures[0], &b = pictures[1];
        if (a.width() != b.width() || a.height() != b.height() ||
            !std::equal(a.data(), a.data() + size_t(a.width()) * a.height(), b.data()))
          ++differing;
      }
      rt.FinishFrame();
      for (engine::VideoPlayer* p : rt.FindAll<engine::VideoPlayer>(false))
        if (p->isPreparing()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          break;
        }
    }
    if (!playerRef || !playerRef->done() || playerRef->exitCode() != 0) {
      bench_strict::StopMeasuring(state, "the demo did not end well while drawn");
      return;
    }
  }
  engine::SetRasterObserver(nullptr);
  fs::remove_all(data);

  std::string worstScene;
  double worst = 0;
  int missed = 0;
  std::printf("%-34s %7s %9s %9s %9s %9s %12s  goal: worst <= %.0f ms\n", "scene", "frames", "mean_ms", "worst_ms",
              "sdl_mean", "sdl_worst", "raster_worst", kGoalMs);
  for (const auto& [name, t] : scenes) {
    const SceneTimes& sdl = sdlScenes[name];
    std::printf("%-34s %7d %9.2f %9.2f %9.2f %9.2f %12.2f  %s\n", name.c_str(), t.frames, t.sumMs / t.frames, t.worstMs,
                sdl.sumMs / std::max(1, sdl.frames), sdl.worstMs, t.worstRaster.ms,
                t.worstMs <= kGoalMs ? "met" : "MISSED");
    missed += t.worstMs > kGoalMs;
    if (t.worstMs > worst) worst = t.worstMs, worstScene = name;
  }
  for (const auto& [name, t] : scenes) {
    if (t.worstMs <= kGoalMs && t.worstRaster.ms <= kGoalMs) continue;
    std::printf("%s: worst frame drew %s\n", name.c_str(),
                t.worstDrawn.names.empty() ? "no picture" : t.worstDrawn.names.c_str());
    if (!t.worstRaster.names.empty())
      std::printf("%s: longest rasterising %.1f ms: %s\n", name.c_str(), t.worstRaster.ms, t.worstRaster.names.c_str());
  }
  std::printf("frames compared with SDL's own drawing: %d, differing: %d\n", compared, differing);
  if (differing > 0) {
    bench_strict::StopMeasuring(state, "our filler drew frames that differ from SDL's");
    return;
  }
  state.counters["scenes"] = double(scenes.size());
  state.counters["scenes_missed"] = missed;
  state.counters["worst_ms"] = worst;
  char label[160];
  std::snprintf(label, sizeof label, "worst frame %.1f ms in %s (goal <= %.0f ms in every scene, %d missed)", worst,
                worstScene.c_str(), kGoalMs, missed);
  state.SetLabel(label);
}

}  // namespace

BENCHMARK(DrawnScenes)->Iterations(1)->Unit(benchmark::kSecond);
