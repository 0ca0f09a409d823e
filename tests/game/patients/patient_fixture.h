#pragma once
// The base of every patient's test: the patient stage (patient_stage.h: the
// game's singletons reset, the real assets and generated media, a
// camera-space "Page" canvas of 2560x1440 on a 1280x720 screen), the touch
// event system, the sounds started and the bus events heard with their game
// times, and the treatment room's side of the bus: placing the patient
// ("MoveIn" masks it), unmasking it and sending "BeginStep" n. Touches go
// through the runtime's one pointer at screen points of world positions;
// frames are 1/60 s. The demo's play script of the patient can play a step
// through the same pointer.
//
//   class HippoTest : public patient_test::PatientTest {
//    protected:
//     HippoTest() : PatientTest("hippo") {}
//     void SetUp() override {
//       PatientTest::SetUp();
//       bus->Listen("SuccessInstallingTooth");
//       ctrl = PlacePatient<game::HippoCtrl>();
//     }
//     game::HippoCtrl* ctrl = nullptr;
//   };
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_player.h"
#include "game/autoplay/patient_play.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/sound/audio_manager.h"
#include "tests/game/patients/patient_stage.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/finger.h"
#include "tests/support/frames.h"

namespace patient_test {

// Hears bus events with the second they came at.
using BusLog = test_support::BusRecorder;

class PatientTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  // `patient`: the patient's name ("elephant"); its prefab is
  // patients/<patient>/<patient>Patient.
  explicit PatientTest(std::string patient) : patientName(std::move(patient)) {}

  void SetUp() override {
    const PatientStage stage = PreparePatientStage(rt, patientName);
    camera = stage.camera;
    page = stage.page;
    frames.SetAfterFrame([this] { LetVideosOpen(); });
    bus = BusLog::Create();
    bus->Listen("FinishStep");
    game::AudioManager::Instance();
  }
  void TearDown() override {
    play.reset();
    ClearPatientStage();
  }

  // Places the patient as the treatment room does, a frame later masks it
  // ("OpenPatientMask"), and returns its controller (`T`); null fails the test.
  template <class T>
  T* PlacePatient() {
    auto op = game::AssetLoader::InstantiateAsync(patientName + "Patient", page);
    EXPECT_TRUE(op->succeeded()) << op->error();
    patient = op->object();
    if (!patient) {
      ADD_FAILURE() << "no " << patientName << "Patient";
      return nullptr;
    }
    T* ctrl = patient->Get<T>();
    EXPECT_NE(ctrl, nullptr) << "the patient's controller";
    play = std::make_unique<game::autoplay::PatientPlay>(rt, patient);
    Frame();
    game::Msg::Send("OpenPatientMask");
    return ctrl;
  }
  // The room's tap on the tool of step n: the patient is unmasked, then the step begins.
  void BeginStep(int n) {
    game::Msg::Send("ClosePatientMask");
    game::Msg::Send("BeginStep", n);
  }
  // Plays step n with the patient's play script (the demo's), through the
  // pointer, until the patient has sent its nth "FinishStep"; `watch` runs
  // every frame. The script ends with the step and lifts the finger.
  void PlayStep(
      int n, const std::function<void()>& watch = [] {}, double limit = 40) {
    game::autoplay::StepPlay script = game::autoplay::FindPatientPlay(patientName);
    ASSERT_NE(script, nullptr) << "no play script for " << patientName;
    engine::RoutineHandle running = bus->StartRoutine(script(*play, n));
    const double end = now() + limit;
    while (bus->Count("FinishStep") < n && now() < end) {
      Frame();
      watch();
    }
    ASSERT_EQ(bus->Count("FinishStep"), n) << "step " << n << " did not finish";
    // The last touch may end the step a few frames before the script has
    // lifted the finger.
    for (int i = 0; i < 60 && running.running(); ++i) Frame();
    EXPECT_FALSE(running.running()) << "the script of step " << n << " ends with the step";
    EXPECT_FALSE(rt.pointer().held()) << "the finger is lifted after step " << n;
  }

  // An object by path below the patient's root (missing: a failure).
  engine::SceneObject* Find(const std::string& path) const {
    engine::SceneObject* o = patient ? patient->FindPath(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool Shown(const std::string& path) const {
    engine::SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  glm::vec3 World(const std::string& path) const { return Find(path)->rect().position(); }
  glm::vec2 LocalOf(const std::string& path) const { return Find(path)->rect().localPosition(); }
  glm::vec2 Screen(glm::vec3 world) const { return camera->WorldToScreen(world); }

  // A frame; a video player's opening thread gets a moment after each one
  // while it prepares.
  void Frame() { frames.Frame(); }
  void Run(double seconds) { frames.Seconds(seconds); }
  // Steps frames until `done` holds, at most `limit` seconds.
  bool RunUntil(const std::function<bool()>& done, double limit = 10) { return frames.Until(done, limit); }
  void LetVideosOpen() { test_support::LetVideosOpen(rt); }
  double now() const { return rt.time().time; }

  // The finger at world points, a frame each.
  void Press(glm::vec3 world) { finger.Press(Screen(world)); }
  void MoveTo(glm::vec3 world) { finger.Move(Screen(world)); }
  void Release() { finger.Release(rt.pointer().position()); }
  // A tap on an object, then time for the buttons' double-tap lock to pass;
  // returns the game time of the release (the click).
  double Tap(const std::string& path) {
    Press(World(path));
    Release();
    const double click = now();
    Run(0.6);
    return click;
  }

  // Game times at which `clip` started.
  std::vector<double> StartsOf(const std::string& clip) const {
    std::vector<double> out;
    for (const engine::SoundStart& s : sounds.starts())
      if (s.clip == clip) out.push_back(s.time);
    return out;
  }
  int SoundCount(const std::string& clip) const { return int(StartsOf(clip).size()); }

  const std::string patientName;
  engine::Runtime rt;
  test_support::FrameDriver frames{rt};
  test_support::Finger finger{frames};
  engine::UiSystem ui{rt};
  engine::SoundStartRecorder sounds;
  engine::Camera* camera = nullptr;
  engine::SceneObject* page = nullptr;
  BusLog* bus = nullptr;
  engine::SceneObject* patient = nullptr;
  std::unique_ptr<game::autoplay::PatientPlay> play;
};

}  // namespace patient_test
