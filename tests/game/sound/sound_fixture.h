#pragma once
// A headless game with a temporary resource root holding tiny WAV files, the
// current patient set, and a record of every clip that starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/resources/resources.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/services/ky_language_manager.h"
#include "game/sound/audio_manager.h"
#include "tests/support/files.h"
#include "tests/support/frames.h"
#include "tests/support/globals.h"

namespace sound_test {

namespace fs = std::filesystem;

using test_support::WavBytes;

class SoundTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    test_support::ResetGlobals();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::StoredSettings::Get().DeleteAll();
    root = folder.path();
    engine::Resources::SetRoots({root.string()});
    SetPatient("elephant");
    audio = game::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
  }
  void TearDown() override {
    engine::StoredSettings::Get().DeleteAll();
    test_support::ResetGlobals();
  }

  // Writes `<root>/<path>.wav`.
  void Put(const std::string& path, double seconds) {
    // A plain write: test files need no atomic replacement (and its syncs are slow).
    ASSERT_TRUE(test_support::WriteText(root / (path + ".wav"), WavBytes(seconds)));
  }
  void PutLine(const std::string& name, double seconds, const std::string& lang = "EN",
               const std::string& patient = "elephant") {
    Put("Audio/Lines/" + lang + "/" + patient + "Patient/" + name, seconds);
  }
  void PutEffect(const std::string& name, double seconds, const std::string& patient = "elephant") {
    Put("Audio/Sound effect/" + patient + "Patient/" + name, seconds);
  }
  void PutCommon(const std::string& name, double seconds) { Put("Audio/Sound effect/Common/" + name, seconds); }

  void SetPatient(const std::string& name) { game::HospitalDataMgr::Instance()->currentPatientName = name; }
  // The game's chosen language, as the settings popup stores it.
  void SetLanguage(engine::SystemLanguage l) { engine::StoredSettings::Get().SetInt("CurLanguage", int(l)); }

  void Run(double seconds) { frames.Seconds(seconds); }
  double now() const { return rt.time().time; }

  // Names of the clips started so far.
  std::vector<std::string> Started() const { return rec.names(); }
  // Game time of the n-th start of `clip`, or -1.
  double StartOf(const std::string& clip, int nth = 0) const {
    for (const engine::SoundStart& s : rec.starts())
      if (s.clip == clip && nth-- == 0) return s.time;
    return -1;
  }
  int Starts(const std::string& clip) const {
    int n = 0;
    for (const engine::SoundStart& s : rec.starts()) n += s.clip == clip;
    return n;
  }

  engine::Runtime rt;
  test_support::FrameDriver frames{rt};
  engine::SoundStartRecorder rec;
  test_support::TempFolder folder{"game-sound"};
  fs::path root;
  game::AudioManager* audio = nullptr;
};

}  // namespace sound_test
