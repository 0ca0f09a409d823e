#pragma once
// Daddy Finko headless: the patient prefab on a camera-space page canvas seen
// through an orthographic main camera (the 2560x1440 canvas on a 1280x720
// screen), the real assets and the generated x-ray video; the test plays the
// treatment room's side of the bus ("ClosePatientMask", "BeginStep" n) and
// hears "FinishStep". Touches go through the runtime's pointer at screen
// points of objects' world positions; frames are 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_kinds.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/daddyFinko/daddy_finko_ctrl.h"
#include "game/patients/daddyFinko/forceps_kit.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_manager.h"
#include "tests/game/patients/patient_stage.h"

namespace daddy_test {

using namespace engine;

// Hears bus events (without arguments, or with one the test ignores) with
// the game time they came at.
class BusLog : public Named<BusLog> {
 public:
  void Listen(const std::string& name) {
    game::Msg::Add(name, game::Callback<>([this, name] { Note(name); }), this);
  }
  void ListenInt(const std::string& name) {
    game::Msg::Add(name, game::Callback<int>([this, name](int) { Note(name); }), this);
  }
  int Count(const std::string& name) const {
    return int(std::count_if(heard.begin(), heard.end(), [&](auto& h) { return h.first == name; }));
  }
  std::vector<std::pair<std::string, double>> heard;

 private:
  void Note(const std::string& name) { heard.push_back({name, Runtime::Current()->time().time}); }
};

class DaddyTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    const patient_test::PatientStage stage = patient_test::PreparePatientStage(rt, "daddyFinko");
    camera = stage.camera;
    page = stage.page;
    bus = SceneObject::Create("BusLog")->Add<BusLog>();
    for (const char* e : {"FinishStep", "ToothExtraction", "OpenDentalForceps", "CloseTipsGuide"}) bus->Listen(e);
    bus->ListenInt("TipsGlowGuide");
    game::AudioManager::Instance();
  }

  void TearDown() override {
    patient_test::ClearPatientStage();
  }

  // Places the patient as the treatment room does and masks it ("MoveIn").
  void PlacePatient() {
    auto op = game::AssetLoader::InstantiateAsync("daddyFinkoPatient", page);
    ASSERT_TRUE(op->succeeded()) << op->error();
    patient = op->object();
    ASSERT_NE(patient, nullptr);
    ctrl = patient->Get<game::DaddyFinkoCtrl>();
    ASSERT_NE(ctrl, nullptr);
    Frame();
    game::Msg::Send("OpenPatientMask");
  }
  void BeginStep(int n) {
    game::Msg::Send("ClosePatientMask");
    game::Msg::Send("BeginStep", n);
  }

  SceneObject* Find(const std::string& path) const { return patient->FindPath(path); }
  bool Shown(const std::string& path) const { return Find(path)->activeInHierarchy(); }
  glm::vec3 World(const std::string& path) const { return Find(path)->rect().position(); }
  glm::vec2 Screen(glm::vec3 world) const { return camera->WorldToScreen(world); }
  VideoPlayer* Player() const { return Find("StepOne/Video")->Get<VideoPlayer>(); }

  void Frame() { rt.Step(kFrame); }
  void Run(double seconds) {
    const double end = now() + seconds - 1e-6;
    while (now() < end) Frame();
  }
  // Steps frames until `done` holds, at most `limit` seconds of game time;
  // gives the video player's opening thread a moment while it prepares.
  bool RunUntil(const std::function<bool()>& done, double limit = 10) {
    const double end = now() + limit;
    while (now() < end) {
      if (done()) return true;
      Frame();
      for (VideoPlayer* p : rt.FindAll<VideoPlayer>(false))
        if (!p->url().empty() && !p->isPrepared() && p->error().empty()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          break;
        }
    }
    return done();
  }
  void Press(glm::vec3 world) {
    rt.pointer().Press(Screen(world));
    Frame();
  }
  void MoveTo(glm::vec3 world) {
    rt.pointer().Move(Screen(world));
    Frame();
  }
  void Release() {
    rt.pointer().Release(rt.pointer().position());
    Frame();
  }
  // A tap on an object, then time for the buttons' double-tap lock to pass;
  // returns the game time of the release (the click).
  double Tap(const std::string& path) {
    Press(World(path));
    Release();
    const double click = now();
    Run(0.6);
    return click;
  }
  double now() const { return rt.time().time; }
  // Game times at which `clip` started.
  std::vector<double> StartsOf(const std::string& clip) const {
    std::vector<double> out;
    for (const SoundStart& s : sounds.starts())
      if (s.clip == clip) out.push_back(s.time);
    return out;
  }

  // Drags the forceps (pressing them first when the finger is up) towards
  // `local` in StepTwo, until `done` holds or they stand there.
  bool DragForcepsTo(glm::vec2 local, const std::function<bool()>& done = nullptr) {
    SceneObject* forceps = Find("StepTwo/Forceps");
    if (!rt.pointer().held()) Press(forceps->rect().position());
    const glm::vec3 grab = camera->ScreenToWorld(rt.pointer().position()) - forceps->rect().position();
    const glm::vec3 target = Find("StepTwo")->rect().TransformPoint(glm::vec3(local, 0));
    MoveTo(target + glm::vec3(grab.x, grab.y, 0));
    return RunUntil(
        [&] {
          if (done && done()) return true;
          return glm::length(glm::vec2(forceps->rect().localPosition()) - local) < 1.f;
        },
        3);
  }
  glm::vec2 LocalOf(const std::string& path) const { return Find(path)->rect().localPosition(); }

  Runtime rt;
  UiSystem ui{rt};
  SoundStartRecorder sounds;
  Camera* camera = nullptr;
  SceneObject* page = nullptr;
  BusLog* bus = nullptr;
  SceneObject* patient = nullptr;
  game::DaddyFinkoCtrl* ctrl = nullptr;
};

}  // namespace daddy_test
