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

namespace sound_test {

namespace fs = std::filesystem;

// A 16-bit mono PCM WAV file of `seconds` of a quiet tone.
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

class SoundTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    game::ResetSingletonsForTests();
    engine::Application::ResetForTests();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::StoredSettings::Get().DeleteAll();
    kytheon::util::KyLanguageManager::ResetForTests();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::SoundMixer::Shared().SetClock(engine::PlaybackClock::GameTime);
    root = fs::temp_directory_path() / ("game_sound_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    engine::Resources::ResetForTests();
    engine::Resources::SetRoots({root.string()});
    SetPatient("elephant");
    audio = game::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
  }
  void TearDown() override {
    engine::Resources::ResetForTests();
    engine::StoredSettings::Get().DeleteAll();
    kytheon::util::KyLanguageManager::ResetForTests();
    game::ResetSingletonsForTests();
    fs::remove_all(root);
  }

  // Writes `<root>/<path>.wav`.
  void Put(const std::string& path, double seconds) {
    // A plain write: test files need no atomic replacement (and its syncs are slow).
    const fs::path file = root / (path + ".wav");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << WavBytes(seconds);
    ASSERT_TRUE(fs::exists(file));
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

  void Run(double seconds) {
    const int frames = int(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) rt.Step(kFrame);
  }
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
  engine::SoundStartRecorder rec;
  fs::path root;
  game::AudioManager* audio = nullptr;
};

}  // namespace sound_test
