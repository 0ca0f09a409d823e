#pragma once
// Brother Finko headless: the patient prefab placed on a camera-space page
// canvas seen through an orthographic main camera (the game's 2560x1440
// canvas on a 1280x720 screen), the game's real assets and generated media,
// and the treatment room's side of the bus played by the test: it unmasks
// the patient and sends "BeginStep" n, and hears "FinishStep". Touches go
// through the runtime's pointer at screen points computed from objects'
// world positions and the camera; frames are 1/60 s.
#include <gtest/gtest.h>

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
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_player.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/patients/brotherFinko/brother_finko_ctrl.h"
#include "game/patients/brotherFinko/brother_finko_thorn_ctrl.h"
#include "game/patients/brotherFinko/brother_finko_toothbrush_ctrl.h"
#include "game/patients/brotherFinko/brother_finko_tweezer_ctrl.h"
#include "game/patients/brotherFinko/garbages_ctrl.h"
#include "game/patients/brotherFinko/tooth_bubble_ctrl.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_manager.h"
#include "tests/game/patients/patient_stage.h"

namespace finko_test {

using namespace engine;

// Hears bus events with the game time they came at.
class BusLog : public Named<BusLog> {
 public:
  void Listen(const std::string& name) {
    game::Msg::Add(name, game::Callback<>([this, name] {
                     heard.push_back({name, Runtime::Current()->time().time});
                   }),
                   this);
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& h : heard) n += h.first == name;
    return n;
  }
  // Game time of the n-th `name` (from 0), or -1.
  double TimeOf(const std::string& name, int n = 0) const {
    for (auto& h : heard)
      if (h.first == name && n-- == 0) return h.second;
    return -1;
  }
  std::vector<std::pair<std::string, double>> heard;
};

class FinkoTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    const patient_test::PatientStage stage = patient_test::PreparePatientStage(rt, "brotherFinko");
    camera = stage.camera;
    page = stage.page;
    bus = SceneObject::Create("BusLog")->Add<BusLog>();
    for (const char* e : {"FinishStep", "AddGarbage", "ShowBubble", "PickUpTheTweezers"}) bus->Listen(e);
    game::AudioManager::Instance();
  }

  void TearDown() override {
    patient_test::ClearPatientStage();
  }

  // Places the patient as the treatment room does and masks it ("MoveIn").
  void PlacePatient() {
    auto op = game::AssetLoader::InstantiateAsync("brotherFinkoPatient", page);
    ASSERT_TRUE(op->succeeded()) << op->error();
    patient = op->object();
    ASSERT_NE(patient, nullptr);
    ctrl = patient->Get<game::BrotherFinkoCtrl>();
    ASSERT_NE(ctrl, nullptr);
    Frame();
    game::Msg::Send("OpenPatientMask");
  }
  // The room's tap on the tool of step n: the patient is unmasked, then the step begins.
  void BeginStep(int n) {
    game::Msg::Send("ClosePatientMask");
    game::Msg::Send("BeginStep", n);
  }

  SceneObject* Find(const std::string& path) const { return patient->FindPath(path); }
  glm::vec3 World(const std::string& path) const { return Find(path)->rect().position(); }
  glm::vec2 Screen(glm::vec3 world) const { return camera->WorldToScreen(world); }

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
  double now() const { return rt.time().time; }

  game::BrotherFinkoTweezerCtrl* Tweezers() const { return Find("Tweezers")->Get<game::BrotherFinkoTweezerCtrl>(); }
  // One step of aiming the held tweezers: the finger moves so that their
  // centre node goes to `target` (world); presses on the tool first when
  // the finger is up.
  void AimTip(glm::vec3 target) {
    if (!rt.pointer().held()) Press(Find("Tweezers")->rect().position());
    glm::vec3 d = target - World("Tweezers/tweezersCenterNode");
    d.z = 0;
    MoveTo(camera->ScreenToWorld(rt.pointer().position()) + d);
  }
  // Aims until the centre node rests on `target`.
  void PutTipOn(glm::vec3 target) {
    for (int i = 0; i < 120; ++i) {
      glm::vec3 d = target - World("Tweezers/tweezersCenterNode");
      if (glm::length(glm::vec2(d)) < 0.02f) return;
      AimTip(target);
    }
  }
  bool TipTouches(const std::string& piece) const {
    return PhysicsWorld::Current()->InContact(*Find("Tweezers/tweezersCenterNode")->Get<CircleCollider>(),
                                              *Find(piece)->Get<CircleCollider>());
  }
  // Rests the tweezers' centre node on `piece` until the contact has lasted
  // `hold` seconds, then takes it off; returns the whole contact's length.
  double TouchPiece(const std::string& piece, double hold) {
    const glm::vec3 target = World(piece);
    double begin = -1;
    for (int i = 0; i < 600; ++i) {
      AimTip(target);
      if (begin < 0 && TipTouches(piece)) begin = now();
      if (begin >= 0 && now() - begin >= hold - 1e-6) break;
    }
    const glm::vec3 aside = target + glm::vec3(0, -1.2f, 0);
    while (TipTouches(piece)) AimTip(aside);
    return now() - begin;
  }
  // Where the toothbrush must be (local to its step object) for its
  // collider, which it moves by quadrant, to centre on `spot` (local too).
  static glm::vec2 BrushPlaceFor(glm::vec2 spot) {
    using B = game::BrotherFinkoToothbrushCtrl;
    EXPECT_TRUE(spot.x > B::kOffsetRightX || spot.x < B::kOffsetLeftX) << "a spot the brush can't centre on";
    EXPECT_TRUE(spot.y > B::kOffsetUpperY || spot.y < B::kOffsetLowerY) << "a spot the brush can't centre on";
    return {spot.x > B::kOffsetRightX ? spot.x - B::kOffsetRightX : spot.x - B::kOffsetLeftX,
            spot.y > B::kOffsetUpperY ? spot.y - B::kOffsetUpperY : spot.y - B::kOffsetLowerY};
  }
  // Drags the held toothbrush (pressing it first when needed) so that it
  // stands at `local` in its step object, and lets it settle.
  void BrushTo(glm::vec2 local) {
    SceneObject* brush = Find("StepTwo/Step2");
    if (!rt.pointer().held()) Press(brush->rect().position());
    glm::vec3 target = Find("StepTwo")->rect().TransformPoint(glm::vec3(local, 0));
    glm::vec3 grabOffset = camera->ScreenToWorld(rt.pointer().position()) - brush->rect().position();
    MoveTo(target + glm::vec3(grabOffset.x, grabOffset.y, 0));
    RunUntil([&] { return glm::length(glm::vec2(brush->rect().localPosition()) - local) < 1.f; }, 1.5);
  }

  Runtime rt;
  UiSystem ui{rt};
  SoundStartRecorder sounds;
  Camera* camera = nullptr;
  SceneObject* page = nullptr;
  BusLog* bus = nullptr;
  SceneObject* patient = nullptr;
  game::BrotherFinkoCtrl* ctrl = nullptr;
};

}  // namespace finko_test
