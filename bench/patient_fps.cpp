// How much faster than real time the headless game runs its frames in two of
// the heaviest moments of a treatment, each with the logic only and with the
// frame also drawn off-screen at 1920x1080 (as a screenshot run draws it):
//   - the elephant's first step, the drill held by the pointer on the big
//     tartar lumps with debris coming out;
//   - Brother Finko's rinse video playing (its looped first seconds while the
//     rinse tool waits, and the rinse played on to its end).
// One iteration is one frame of 1/60 s. `x_realtime` is 1/60 s divided by the
// measured wall time of a frame; `ms_per_frame` is that wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/strict_main.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/patients/brotherFinko/brother_finko_ctrl.h"
#include "game/patients/elephant/elephant_tools.h"
#include "game/sound/audio_manager.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/patients/patient_stage.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Counts the "FinishStep" events the patient sends.
class StepCounter : public Named<StepCounter> {
 public:
  void OnWake() override {
    game::Msg::Add("FinishStep", game::Callback<>([this] { ++finished; }), this);
  }
  int finished = 0;
};

// A headless game with one patient on the stage the patient tests use, at the
// size the drawn frames have (so pointer pixels mean the same in both
// variants), with an off-screen renderer when frames are drawn.
class Game {
 public:
  Game(const std::string& patient, bool draw) {
    // The benchmark's main is the library's: make SDL headless here.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    stage_ = patient_test::PreparePatientStage(rt, patient);
    InstallUiLayers();
    // As the game's headless run: video pictures are decoded only when drawn.
    Application::SetHeadless(true);
    rt.SetScreenSize(kWidth, kHeight);
    stage_.page->Get<Canvas>()->Refresh();
    steps = SceneObject::Create("StepCounter")->Add<StepCounter>();
    game::AudioManager::Instance();
    if (draw) renderer_ = Renderer::CreateOffscreen(kWidth, kHeight);
  }
  ~Game() {
    renderer_.reset();
    patient_test::ClearPatientStage();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // What the last drawn frame cost the renderer, as counters (drawn runs only).
  void ReportDrawing(benchmark::State& state) const {
    if (!renderer_) return;
    const FrameStats& s = renderer_->lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["mask_passes"] = s.maskPasses;
  }
  Camera& camera() const { return *stage_.camera; }

  // Instantiates the patient's prefab on the page; null (with `error`) on failure.
  SceneObject* Place(const std::string& key, std::string& error) {
    auto op = game::AssetLoader::InstantiateAsync(key, stage_.page);
    if (!op->succeeded()) {
      error = op->error();
      return nullptr;
    }
    return op->object();
  }

  // One frame; drawn (every video surface refreshed first) when drawing, in
  // the place the game's own loop draws it: after the update, before the
  // frame is finished.
  void Frame() {
    if (!renderer_) {
      rt.Step(kFrame);
      return;
    }
    rt.UpdateFrame(kFrame);
    VideoSurface::RefreshAll();
    renderer_->DrawFrame();
    rt.FinishFrame();
  }
  // Logic frames for `seconds` of game time (setting up, never timed).
  void Run(double seconds) {
    const double end = rt.time().time + seconds - 1e-6;
    while (rt.time().time < end) rt.Step(kFrame);
  }
  // Logic frames until `done`, at most `limit` seconds of game time; gives a
  // preparing video player's thread a moment.
  bool RunUntil(const std::function<bool()>& done, double limit) {
    const double end = rt.time().time + limit;
    while (rt.time().time < end) {
      if (done()) return true;
      rt.Step(kFrame);
      for (VideoPlayer* p : rt.FindAll<VideoPlayer>(false))
        if (!p->url().empty() && !p->isPrepared() && p->error().empty()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          break;
        }
    }
    return done();
  }
  void BeginStep(int n) {
    game::Msg::Send("ClosePatientMask");
    game::Msg::Send("BeginStep", n);
  }
  int LoggedErrors() const {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.level == LogLevel::Error;
    return n;
  }

  Runtime rt;
  UiSystem ui{rt};
  StepCounter* steps = nullptr;

 private:
  // The main scene's layer canvases above the patient's page, known to the
  // UI manager as the game's loading does, so that pages the patient opens
  // (Brother Finko's loading transition) are placed, drawn and closed as in
  // the game instead of left unparented over the picture.
  void InstallUiLayers() {
    const std::pair<const char*, int> layers[] = {{"SubPage", 2000}, {"Pop", 3000}, {"Pop2", 4000}};
    stage_.page->Get<Canvas>()->sortingOrder = 1000;
    for (const auto& [name, order] : layers) {
      SceneObject* o = SceneObject::Create(name);
      o->rect().SetSizeDelta({2560, 1440});
      Canvas* canvas = o->Add<Canvas>();
      canvas->sortingOrder = order;
      o->Add<CanvasScaler>()->matchWidthOrHeight = 1;
      canvas->Refresh();
    }
    if (game::UIMgr* ui = game::UIMgr::Instance()) ui->Init();
  }

  patient_test::PatientStage stage_;
  std::unique_ptr<Renderer> renderer_;
};

// Times the frames of the loop; the figures go into the counters.
class FrameTimer {
 public:
  void Start() { start_ = Clock::now(); }
  void Stop() { seconds_ = std::chrono::duration<double>(Clock::now() - start_).count(); }
  void Report(benchmark::State& state) const {
    const double perFrame = state.iterations() > 0 ? seconds_ / double(state.iterations()) : 0;
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["x_realtime"] = perFrame > 0 ? kFrame / perFrame : 0;
  }

 private:
  Clock::time_point start_;
  double seconds_ = 0;
};

// --- Elephant, step 1: drilling with debris ---------------------------------------

// The finger on the drill: presses it, then each frame moves so that the
// drill's collider (which the drill moves by quadrant) goes to the lump
// drilled now. After half a second of contact with a lump (it crumbles at
// three quarters) the lumps' drilled time is reset and the next lump is
// drilled, so none ever crumbles and the step never ends. When much debris
// is out the drill rests just outside the mouth beyond its lump, touching no
// lump, until it has given some of it back: the amount out stays what a child
// drilling lump after lump sees.
class DrillFinger {
 public:
  static constexpr int kLumps = 10;
  static constexpr double kContactPerLump = 0.5;
  static constexpr size_t kRestAbove = 12;   // debris out that sends the drill to rest
  static constexpr size_t kResumeAt = 10;    // and the amount it drills again at
  static constexpr float kRestOffset = 150;  // how far beyond the lump it rests (canvas units)

  DrillFinger(Game& g, SceneObject* patient) : g_(g) {
    drill_ = patient->FindPath("drillObj");
    if (!drill_) return;
    ctrl_ = drill_->Get<game::DrillDragElephant>();
    collider_ = drill_->Get<PolygonCollider>();
    for (int i = 1; i <= kLumps; ++i) {
      SceneObject* hit = patient->FindPath("MouthCavity/StepOne/BigTartar" + std::to_string(i) + "/Hit");
      if (!hit) return;
      lumps_.push_back(hit->Get<game::BigTartarCtrlElephant>());
      lumpColliders_.push_back(hit->Get<CircleCollider>());
    }
  }

  bool ready() const {
    return drill_ && ctrl_ && collider_ && lumps_.size() == size_t(kLumps) &&
           std::all_of(lumps_.begin(), lumps_.end(), [](auto* l) { return l != nullptr; }) &&
           std::all_of(lumpColliders_.begin(), lumpColliders_.end(), [](auto* c) { return c != nullptr; });
  }
  game::DrillDragElephant& drill() const { return *ctrl_; }
  bool AnyLumpCrumbled() const {
    return std::any_of(lumps_.begin(), lumps_.end(), [](auto* l) { return l->isFirst; });
  }
  bool inContact() const { return inContact_; }

  void Press() { g_.rt.pointer().Press(g_.camera().WorldToScreen(drill_->rect().position())); }

  // Moves the finger for the coming frame.
  void Aim() {
    PhysicsWorld* world = PhysicsWorld::Current();
    const size_t out = ctrl_->list.size();
    inContact_ = false;
    if (resting_) {
      if (out <= kResumeAt) resting_ = false;
    } else {
      inContact_ = world && world->InContact(*collider_, *lumpColliders_[lump_]);
      if (inContact_) contact_ += kFrame;
      if (contact_ >= kContactPerLump - 1e-6) {
        for (auto* l : lumps_) l->triggerTimeCount = 0;
        lump_ = (lump_ + 1) % kLumps;
        contact_ = 0;
      }
      if (out >= kRestAbove) resting_ = true;
    }
    // The drill's collider goes onto the lump, or when resting a little
    // outside the mouth beyond it, where the drill keeps the quadrant (and so
    // the collider's place) it drills the lump from.
    SceneObject* hit = lumpColliders_[lump_]->object();
    const float outward = hit->parent()->rect().localPosition().y > 0 ? kRestOffset : -kRestOffset;
    const glm::vec3 target = resting_ ? hit->rect().TransformPoint(glm::vec3(0, outward, 0)) : hit->rect().position();
    // The drill's point: the middle of its collider as the physics sees it.
    const Bounds2 b = collider_->WorldBounds();
    glm::vec3 d = target - glm::vec3((b.min + b.max) * 0.5f, target.z);
    d.z = 0;
    // The finger goes where the drill's grab point must be (not a step from
    // where the finger is, which the drill, following it at its own pace,
    // would overshoot across the quadrants).
    const glm::vec3 grab = drill_->rect().TransformPoint(glm::vec3(ctrl_->anchor, 0));
    g_.rt.pointer().Move(g_.camera().WorldToScreen(grab + d));
  }

 private:
  Game& g_;
  SceneObject* drill_ = nullptr;
  game::DrillDragElephant* ctrl_ = nullptr;
  PolygonCollider* collider_ = nullptr;
  std::vector<game::BigTartarCtrlElephant*> lumps_;
  std::vector<CircleCollider*> lumpColliders_;
  int lump_ = 0;
  double contact_ = 0;
  bool resting_ = false;
  bool inContact_ = false;
};

void ElephantDrilling(benchmark::State& state, bool draw) {
  Game g("elephant", draw);
  std::string error;
  SceneObject* patient = g.Place("elephantPatient", error);
  if (!patient) {
    bench_strict::StopMeasuring(state, "the elephant could not be placed: " + error);
    return;
  }
  g.rt.Step(kFrame);
  g.Run(1.2);
  g.BeginStep(1);
  g.Run(1.1);
  DrillFinger finger(g, patient);
  if (!finger.ready() || !patient->FindPath("drillObj")->activeSelf()) {
    bench_strict::StopMeasuring(state, "the drill or the lumps are missing, or the drill did not show");
    return;
  }
  finger.Press();
  g.rt.Step(kFrame);
  // Two seconds of drilling (drawn when drawing), so debris is out and the
  // renderer has its textures before the first timed frame.
  for (int i = 0; i < 120; ++i) {
    finger.Aim();
    g.Frame();
  }
  if (finger.drill().list.empty()) {
    bench_strict::StopMeasuring(state, "no debris after two seconds of drilling");
    return;
  }

  int64_t emptyFrames = 0, contactFrames = 0;
  size_t debrisSum = 0, debrisMax = 0;
  FrameTimer timer;
  timer.Start();
  for (auto _ : state) {
    finger.Aim();
    g.Frame();
    const size_t out = finger.drill().list.size();
    emptyFrames += out == 0;
    contactFrames += finger.inContact();
    debrisSum += out;
    debrisMax = std::max(debrisMax, out);
  }
  timer.Stop();

  if (emptyFrames > 0) {
    bench_strict::StopMeasuring(state, "no debris out in " + std::to_string(emptyFrames) + " timed frames");
    return;
  }
  if (contactFrames == 0) {
    bench_strict::StopMeasuring(state, "the drill never touched a lump while timing");
    return;
  }
  if (finger.AnyLumpCrumbled() || g.steps->finished != 0) {
    bench_strict::StopMeasuring(state, "a lump crumbled while timing: the frames were not all step 1 drilling");
    return;
  }
  timer.Report(state);
  g.ReportDrawing(state);
  const double frames = double(std::max<int64_t>(1, state.iterations()));
  state.counters["debris_avg"] = double(debrisSum) / frames;
  state.counters["debris_max"] = double(debrisMax);
  state.counters["on_lump"] = double(contactFrames) / frames;
  state.SetLabel(std::string(draw ? "drawn 1920x1080" : "logic only") +
                 (g.LoggedErrors() ? ", " + std::to_string(g.LoggedErrors()) + " errors logged" : ""));
}

// --- Brother Finko, step 3: the rinse video --------------------------------------

enum class RinsePart {
  Loop,   // the first three seconds looped while the rinse tool waits
  ToEnd,  // the rinse tool taken: from three seconds to the video's end
};

// Frames of the rinse played on to its end, a little short of its seven seconds
// so every timed frame has the video playing.
constexpr int kToEndFrames = 400;

void FinkoRinse(benchmark::State& state, bool draw, RinsePart part) {
  Game g("brotherFinko", draw);
  std::string error;
  SceneObject* patient = g.Place("brotherFinkoPatient", error);
  if (!patient) {
    bench_strict::StopMeasuring(state, "Brother Finko could not be placed: " + error);
    return;
  }
  auto* ctrl = patient->Get<game::BrotherFinkoCtrl>();
  if (!ctrl) {
    bench_strict::StopMeasuring(state, "no BrotherFinkoCtrl on the patient");
    return;
  }
  g.rt.Step(kFrame);
  game::Msg::Send("OpenPatientMask");
  // Steps 1 and 2 played through their bus events: the seven pieces picked,
  // the nine bubble spots foamed; the last spot loads the rinse video.
  g.BeginStep(1);
  for (int i = 0; i < 7; ++i) game::Msg::Send("AddGarbage");
  g.BeginStep(2);
  for (int i = 0; i < 9; ++i) game::Msg::Send("ShowBubble");
  if (!g.RunUntil([&] { return g.steps->finished == 2; }, 3)) {
    bench_strict::StopMeasuring(state, "step 2 did not end");
    return;
  }
  VideoPlayer* player = ctrl->stepThreeVideoPlayer.get();
  if (!player || !g.RunUntil([&] { return player->isPlaying(); }, 10)) {
    bench_strict::StopMeasuring(state, "the rinse video does not play: " + (player ? player->error() : "no player"));
    return;
  }
  if (part == RinsePart::ToEnd) {
    game::Msg::Send("OpenPatientMask");
    g.BeginStep(3);
  }
  // A few frames (drawn when drawing) before timing, so the renderer has
  // its textures and the video's picture.
  for (int i = 0; i < 10; ++i) g.Frame();

  int64_t notPlaying = 0;
  double highest = 0;
  FrameTimer timer;
  timer.Start();
  for (auto _ : state) {
    g.Frame();
    notPlaying += !player->isPlaying();
    highest = std::max(highest, player->time());
  }
  timer.Stop();

  if (notPlaying > 0) {
    bench_strict::StopMeasuring(state, "the video was not playing in " + std::to_string(notPlaying) + " timed frames");
    return;
  }
  if (part == RinsePart::ToEnd && highest < game::BrotherFinkoCtrl::kLoopSeconds + 0.5) {
    bench_strict::StopMeasuring(state, "the rinse did not play on past the loop");
    return;
  }
  timer.Report(state);
  g.ReportDrawing(state);
  state.counters["video_s"] = highest;
  state.SetLabel(std::string(draw ? "drawn 1920x1080" : "logic only") +
                 (g.LoggedErrors() ? ", " + std::to_string(g.LoggedErrors()) + " errors logged" : ""));
}

void BM_ElephantDrilling(benchmark::State& s) { ElephantDrilling(s, false); }
void BM_ElephantDrillingDrawn(benchmark::State& s) { ElephantDrilling(s, true); }
void BM_FinkoRinseLoop(benchmark::State& s) { FinkoRinse(s, false, RinsePart::Loop); }
void BM_FinkoRinseLoopDrawn(benchmark::State& s) { FinkoRinse(s, true, RinsePart::Loop); }
void BM_FinkoRinseToEnd(benchmark::State& s) { FinkoRinse(s, false, RinsePart::ToEnd); }
void BM_FinkoRinseToEndDrawn(benchmark::State& s) { FinkoRinse(s, true, RinsePart::ToEnd); }

// Wall time, the time real time is compared with (the video player also
// prepares on a thread of its own).
BENCHMARK(BM_ElephantDrilling)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3600);
BENCHMARK(BM_ElephantDrillingDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);
BENCHMARK(BM_FinkoRinseLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3600);
BENCHMARK(BM_FinkoRinseLoopDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);
BENCHMARK(BM_FinkoRinseToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kToEndFrames);
BENCHMARK(BM_FinkoRinseToEndDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kToEndFrames);

}  // namespace
