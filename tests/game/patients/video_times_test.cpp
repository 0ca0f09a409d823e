// Content check over the video patients: every time a patient's prefab (and
// its controller's fixed segments) plays to, pauses or seeks at lies inside
// the rendered clip, so no pause point is refused and no segment waits for
// ever; pause points come in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/video/video_decoder.h"
#include "game/patients/flytrap/flytrap_ctrl.h"
#include "game/patients/grandmaFinko/grandma_finko_ctrl.h"
#include "game/patients/seal/seal_patient_ctrl.h"

namespace {

// Ties a patient's name to the prefab and clip checked for it. The test opens the prefab by
// `patient`, finds the component whose type equals `controller`, takes the clip's key from
// `videoField`, and puts the points of `timeLists` together with `fixedTimes` for one bounds
// check.
struct VideoPatient {
  // Serves as folder name, file name prefix and test name suffix, so it must be unique in the
  // table and made of letters, digits or underscores, as gtest demands of parameter names.
  std::string patient;
  std::string controller;              // the component type in the prefab
  std::string videoField;              // its field naming the video key
  std::vector<std::string> timeLists;  // its fields listing seconds of the video
  std::vector<float> fixedTimes;       // segments the controller plays by itself
  // gtest finds this by argument-dependent lookup and prints the patient's name for a failing
  // parameter instead of the struct's raw bytes.
  friend void PrintTo(const VideoPatient& p, std::ostream* os) { *os << p.patient; }
};

using F = game::FlytrapCtrl;
using G = game::GrandmaFinkoCtrl;
using S = game::SealPatientCtrl;

// Constants read from the controllers follow a change there by themselves; daddyFinko's 0.7 is
// typed in here and has to be kept in step by hand.
const VideoPatient kVideoPatients[] = {
    {"daddyFinko", "DaddyFinkoCtrl", "stepOneVideoName", {"stepOnePauseTimeList"}, {0.7f}},
    {"flytrap",
     "FlytrapCtrl",
     "videoName",
     {"step1PauseTimeList", "step2PauseTimeList"},
     {F::kOpeningLoop.to, F::kWaitingLoop.from, F::kWaitingLoop.to, F::kHammerSetUp.to, F::kJawBackTime,
      F::kChinSwollenTime, F::kChinPause, F::kChoiceAgain, F::kSong.from, F::kSong.to, F::kMicrophone.from,
      F::kMicrophone.to, F::kRedLight.from, F::kRedLight.to}},
    {"grandmaFinko",
     "GrandmaFinkoCtrl",
     "videoName",
     {"step1PauseTimeList"},
     {G::kOpeningLoopFrom, G::kOpeningLoopTo, G::kWaitingLoopFrom, G::kWaitingLoopTo, G::kQuestionFrom, G::kQuestionTo,
      G::kJewelFrom, G::kJewelTo, G::kKnifeFrom, G::kKnifeTo, G::kRightFrom, G::kRightTo}},
    {"seal",
     "SealPatientCtrl",
     "videoName",
     {"step1PauseTimeList"},
     {S::kOpeningLoopEnd, S::kWaitLoopFrom, S::kWaitLoopTo, S::kExtractionTime, S::kIceCreamFrom, S::kIceCreamTo,
      S::kNewTusksFrom, S::kNewTusksTo}},
};

class VideoTimes : public ::testing::TestWithParam<VideoPatient> {};

TEST_P(VideoTimes, EveryTimeLiesInsideTheClip) {
  const VideoPatient& p = GetParam();
  const std::string prefabPath =
      std::string(DENTIST_SOURCE_DIR) + "/assets/patients/" + p.patient + "/" + p.patient + "Patient.json";
  const std::optional<std::string> text = engine::ReadFile(prefabPath);
  ASSERT_TRUE(text) << prefabPath;
  const nlohmann::json prefab = nlohmann::json::parse(*text);
  const nlohmann::json* fields = nullptr;
  // `fields` points into `prefab`, so `prefab` must stay alive and unchanged until the test ends.
  // A component without a type reads as "" and is passed over.
  for (const nlohmann::json& c : prefab.at("root").at("components"))
    if (c.value("type", "") == p.controller) fields = &c.at("fields");
  ASSERT_NE(fields, nullptr) << p.controller << " on the prefab's root";

  const std::string key = fields->value(p.videoField, "");
  // A missing field also reads as "", so this stops the test before it looks for a clip named just
  // ".mp4".
  ASSERT_FALSE(key.empty()) << p.videoField;
  engine::VideoDecoder clip;
  std::string why;
  ASSERT_TRUE(clip.Open(std::string(DENTIST_GENERATED_DIR) + "/Videos/" + key + ".mp4", &why)) << key << ": " << why;
  const double length = clip.info().duration;

  // A copy, because the parameter is const and the prefab's points are added below.
  std::vector<float> times = p.fixedTimes;
  for (const std::string& list : p.timeLists) {
    ASSERT_TRUE(fields->contains(list)) << list;
    const std::vector<float> points = fields->at(list).get<std::vector<float>>();
    EXPECT_FALSE(points.empty()) << list;
    // Equal neighbours pass: 1, 1, 2 counts as sorted, while 2, 1 does not.
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end())) << list << " in order";
    times.insert(times.end(), points.begin(), points.end());
  }
  for (float t : times) {
    // Both bounds are strict. In a clip of 12.5 s, a time of 12.4 passes, while 0 and 12.5 fail.
    EXPECT_GT(t, 0.f);
    EXPECT_LT(t, length) << key << " (" << length << " s) ends before " << t << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Patients, VideoTimes, ::testing::ValuesIn(kVideoPatients),
                         [](const auto& info) { return info.param.patient; });

}  // namespace
