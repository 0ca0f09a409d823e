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

namespace kit2 {

namespace fs = std::filesystem;
using namespace engine;

// A 16-bit mono PCM WAV of `seconds` of a quiet tone.
inline std::string WavBytes(double seconds, int rate = 8000) {
  const uint32_t frames = uint32_t(std::lround(seconds * rate));
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
  };
  std::string s = "RIFF";
  u32(s, 36 + frames * 2);
  s += "WAVEfmt ";
  u32(s, 16);
  u16(s, 1);
  u16(s, 1);
  u32(s, uint32_t(rate));
  u32(s, uint32_t(rate * 2));
  u16(s, 2);
  u16(s, 16);
  s += "data";
  u32(s, frames * 2);
  for (uint32_t i = 0; i < frames; ++i) u16(s, uint16_t(int16_t(i % 16 < 8 ? 1000 : -1000)));
  return s;
}

// Hears bus events for the fixture: the game time of every send of a name.
class BusListener : public Named<BusListener> {
 public:
  void Listen(const std::string& name) {
    Ref<BusListener> self(this);
    game::Msg::Add(
        name,
        [self, name] {
          if (BusListener* l = self.get()) l->heard.push_back({name, Runtime::Current()->time().time});
        },
        Ref<Component>(this));
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& h : heard) n += h.first == name;
    return n;
  }
  // Game time of the first send of `name`, or -1.
  double FirstTime(const std::string& name) const {
    for (auto& h : heard)
      if (h.first == name) return h.second;
    return -1;
  }
  std::vector<std::pair<std::string, double>> heard;
};

class KitTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  static constexpr const char* kPatient = "kit";

  explicit KitTest(int screenWidth = 1280, int screenHeight = 720) : width_(screenWidth), height_(screenHeight) {}

  void SetUp() override {
    game::ResetSingletonsForTests();
    game::Msg::Cleanup();
    Application::ResetForTests();
    Application::SetSystemLanguage(SystemLanguage::English);
    StoredSettings::Get().DeleteAll();
    kytheon::util::KyLanguageManager::ResetForTests();
    Log::SetEcho(false);
    Log::Clear();
    SoundMixer::Shared().SetClock(PlaybackClock::GameTime);
    root = fs::temp_directory_path() / ("game_kit2_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Resources::ResetForTests();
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
    bus = SceneObject::Create("BusListener")->Add<BusListener>();
  }
  void TearDown() override {
    game::Msg::Cleanup();
    Resources::ResetForTests();
    StoredSettings::Get().DeleteAll();
    kytheon::util::KyLanguageManager::ResetForTests();
    game::ResetSingletonsForTests();
    fs::remove_all(root);
  }

  // `<root>/Audio/Sound effect/kitPatient/<name>.wav`, `seconds` long.
  void PutEffect(const std::string& name, double seconds) {
    std::string path = (root / ("Audio/Sound effect/" + std::string(kPatient) + "Patient/" + name + ".wav")).string();
    ASSERT_TRUE(WriteFileAtomic(path, WavBytes(seconds)));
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
  void Frame() { rt.Step(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Run(double seconds) { Frames(int(std::lround(seconds * 60))); }
  // Steps frames until `done` holds (at most `limit` seconds); false on time-out.
  bool RunUntil(const std::function<bool()>& done, double limit = 10) {
    for (int i = 0; i < int(limit * 60); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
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
  UiSystem ui{rt};
  SoundStartRecorder rec;
  fs::path root;
  Camera* camera = nullptr;
  SceneObject* page = nullptr;
  Canvas* canvas = nullptr;
  BusListener* bus = nullptr;

 private:
  int width_, height_;
};

}  // namespace kit2
