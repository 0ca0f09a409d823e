#pragma once
// A headless treatment scene for the kit's tools and overlays: a camera-space
// page canvas named "Page" seen through an orthographic main camera (100
// canvas units make one world unit, so UI rectangles and 2D colliders share
// one world), the touch event system, a temporary resource root for effect
// clips, and helpers that script the pointer in canvas units and step whole
// frames of 1/60 s.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_manager.h"
#include "tests/support/bus_recorder.h"
#include "tests/support/files.h"
#include "tests/support/frames.h"
#include "tests/support/globals.h"

namespace kit2 {

namespace fs = std::filesystem;
using namespace engine;

using test_support::WavBytes;
using BusListener = test_support::BusRecorder;

class KitTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  static constexpr const char* kPatient = "kit";

  explicit KitTest(int screenWidth = 1280, int screenHeight = 720) : width_(screenWidth), height_(screenHeight) {}

  void SetUp() override {
    test_support::ResetGlobals();
    Application::SetSystemLanguage(SystemLanguage::English);
    StoredSettings::Get().DeleteAll();
    root = folder.path();
    Resources::SetRoots({root.string()});
    game::HospitalDataMgr::Instance()->currentPatientName = kPatient;

    rt.SetScreenSize(width_, height_);
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->rect().SetPosition({0, 0, -10});
    camera = cam->Add<Camera>();
    page = SceneObject::Create("Page");
    canvas = page->Add<Canvas>();
    canvas->renderMode = CanvasRenderMode::CameraSpace;
    CanvasScaler* scaler = page->Add<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    canvas->Refresh();
    bus = BusListener::Create();
  }
  void TearDown() override {
    StoredSettings::Get().DeleteAll();
    test_support::ResetGlobals();
  }

  // `<root>/Audio/Sound effect/kitPatient/<name>.wav`, `seconds` long.
  void PutEffect(const std::string& name, double seconds) {
    std::string path = (root / ("Audio/Sound effect/" + std::string(kPatient) + "Patient/" + name + ".wav")).string();
    ASSERT_TRUE(test_support::WriteText(path, WavBytes(seconds)));
  }
  // True while some effect source of the sound manager plays the clip `name`.
  bool EffectPlaying(const std::string& name) const {
    game::AudioManager* audio = game::AudioManager::Instance();
    if (!audio) return false;
    for (const Ref<SoundSource>& s : audio->effectSources)
      if (s && s->isPlaying() && s->clip() && s->clip()->name() == name) return true;
    return false;
  }

  // A UI rectangle under `parent` (the page when null), centred at `center`
  // canvas units, with an image when `image`.
  SceneObject* Box(const std::string& name, glm::vec2 center, glm::vec2 size, SceneObject* parent = nullptr,
                   bool image = true) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : page);
    o->rect().SetSizeDelta(size);
    o->rect().SetAnchoredPosition(center);
    if (image) o->Add<Image>();
    return o;
  }

  // Screen pixels of a point in page-canvas units (the canvas fills the screen).
  glm::vec2 Px(glm::vec2 canvasUnits) const {
    float perUnit = float(height_) / 1440.f;
    return canvasUnits * perUnit + glm::vec2(width_, height_) * 0.5f;
  }
  void Frame() { frames.Frame(); }
  void Frames(int n) { frames.Frames(n); }
  void Run(double seconds) { frames.Seconds(seconds); }
  // Steps frames until `done` holds (at most `limit` seconds); false on time-out.
  bool RunUntil(const std::function<bool()>& done, double limit = 10) { return frames.Until(done, limit); }
  void Press(glm::vec2 canvasUnits) {
    rt.pointer().Press(Px(canvasUnits));
    Frame();
  }
  void Move(glm::vec2 canvasUnits) {
    rt.pointer().Move(Px(canvasUnits));
    Frame();
  }
  void Release(glm::vec2 canvasUnits) {
    rt.pointer().Release(Px(canvasUnits));
    Frame();
  }
  double now() const { return rt.time().time; }

  Runtime rt;
  test_support::FrameDriver frames{rt};
  UiSystem ui{rt};
  SoundStartRecorder rec;
  test_support::TempFolder folder{"game-kit2"};
  fs::path root;
  Camera* camera = nullptr;
  SceneObject* page = nullptr;
  Canvas* canvas = nullptr;
  BusListener* bus = nullptr;

 private:
  int width_, height_;
};

}  // namespace kit2
