// Drawing, scene by scene: the self-playing demo of Brother Finko (his rinse
// video), the Elephant and Daddy Finko (his x-ray video), every frame drawn
// off-screen at 1920x1080 on one core, the time of each drawn frame (video
// pictures brought up to date included) kept by the scene it shows: the page,
// and in the treatment room the patient's step. The goal is 8 ms for the
// worst frame of every scene; the label names the worst scene.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

struct SceneTimes {
  int frames = 0;
  double sumMs = 0;
  double worstMs = 0;
};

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

  std::map<std::string, SceneTimes> scenes;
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
    settings.patients = {"brotherFinko", "elephant", "daddyFinko"};
    settings.quitWhenDone = false;
    settings.print = [](const std::string&) {};
    game::autoplay::AutoPlayer* player = game::autoplay::AutoPlayer::Start(settings);
    engine::Ref<game::autoplay::AutoPlayer> playerRef(player);
    game::Msg::Add("BeginStep", game::Callback<int>([&step](int n) { step = n; }), player);
    game::Msg::Add("FinishStep", game::Callback<>([&step] { step = 0; }), player);
    for (int frame = 0; frame < 60 * 60 * 10 && playerRef && !playerRef->done(); ++frame) {
      rt.UpdateFrame(1.f / 60.f);
      const auto start = Clock::now();
      engine::VideoSurface::RefreshAll();
      renderer->DrawFrame();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      SceneTimes& t = scenes[SceneNow(step)];
      ++t.frames;
      t.sumMs += ms;
      t.worstMs = std::max(t.worstMs, ms);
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
  fs::remove_all(data);

  std::string worstScene;
  double worst = 0;
  int missed = 0;
  std::printf("%-34s %7s %9s %9s  goal: worst <= %.0f ms\n", "scene", "frames", "mean_ms", "worst_ms", kGoalMs);
  for (const auto& [name, t] : scenes) {
    std::printf("%-34s %7d %9.2f %9.2f  %s\n", name.c_str(), t.frames, t.sumMs / t.frames, t.worstMs,
                t.worstMs <= kGoalMs ? "met" : "MISSED");
    missed += t.worstMs > kGoalMs;
    if (t.worstMs > worst) worst = t.worstMs, worstScene = name;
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
