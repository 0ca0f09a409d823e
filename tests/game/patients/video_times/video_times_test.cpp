// The video patients' times against their videos as built: every pause
// point, loop and scene a patient plays to lies inside its clip (a point past
// the end is refused by the video manager and the step would wait for ever),
// and each list of pause points runs forward.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/video/video_decoder.h"
#include "game/patients/flytrap/flytrap_ctrl.h"
#include "game/patients/seal/seal_patient_ctrl.h"

namespace {

using game::FlytrapCtrl;
using game::SealPatientCtrl;

struct VideoPatient {
  std::string patient;
  std::string controller;              // the controller's type in the prefab
  std::string videoField;              // its field naming the video's key
  std::vector<std::string> timeLists;  // its fields listing pause points
  std::vector<float> fixedTimes;       // times the controller plays to itself
};
void PrintTo(const VideoPatient& p, std::ostream* os) { *os << p.patient; }

const VideoPatient kVideoPatients[] = {
    {"daddyFinko", "DaddyFinkoCtrl", "stepOneVideoName", {"stepOnePauseTimeList"}, {}},
    {"flytrap",
     "FlytrapCtrl",
     "videoName",
     {"step1PauseTimeList", "step2PauseTimeList"},
     {FlytrapCtrl::kOpeningLoop.to, FlytrapCtrl::kWaitingLoop.to, FlytrapCtrl::kHammerSetUp.to,
      FlytrapCtrl::kJawBackTime, FlytrapCtrl::kChinSwollenTime, FlytrapCtrl::kChinPause, FlytrapCtrl::kChoiceAgain,
      FlytrapCtrl::kSong.to, FlytrapCtrl::kMicrophone.to, FlytrapCtrl::kRedLight.to}},
    {"seal",
     "SealPatientCtrl",
     "videoName",
     {"step1PauseTimeList"},
     {SealPatientCtrl::kOpeningLoopEnd, SealPatientCtrl::kWaitLoopTo, SealPatientCtrl::kExtractionTime,
      SealPatientCtrl::kIceCreamTo, SealPatientCtrl::kNewTusksTo}},
};

class VideoTimesTest : public ::testing::TestWithParam<VideoPatient> {};

TEST_P(VideoTimesTest, EveryTimeLiesInsideTheClip) {
  const VideoPatient& p = GetParam();
  const std::string prefabPath =
      std::string(DENTIST_SOURCE_DIR) + "/assets/patients/" + p.patient + "/" + p.patient + "Patient.json";
  std::ifstream in(prefabPath);
  ASSERT_TRUE(in) << prefabPath;
  const nlohmann::json prefab = nlohmann::json::parse(in);
  const nlohmann::json* fields = nullptr;
  for (const nlohmann::json& c : prefab["root"]["components"])
    if (c.value("type", "") == p.controller) fields = &c["fields"];
  ASSERT_NE(fields, nullptr) << p.controller << " on the prefab's root";

  const std::string key = fields->value(p.videoField, "");
  const std::string file = std::string(DENTIST_GENERATED_DIR) + "/Videos/" + key + ".mp4";
  engine::VideoDecoder clip;
  std::string why;
  ASSERT_TRUE(clip.Open(file, &why)) << file << ": " << why;
  const double length = clip.info().duration;

  std::vector<float> times = p.fixedTimes;
  for (const std::string& list : p.timeLists) {
    ASSERT_TRUE(fields->contains(list)) << list;
    const std::vector<float> points = (*fields)[list].get<std::vector<float>>();
    EXPECT_FALSE(points.empty()) << list;
    for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1], points[i]) << list << " runs forward";
    times.insert(times.end(), points.begin(), points.end());
  }
  for (float t : times) EXPECT_LT(t, length) << t << " s in " << key << " (" << length << " s long)";
}

INSTANTIATE_TEST_SUITE_P(Patients, VideoTimesTest, ::testing::ValuesIn(kVideoPatients),
                         [](const auto& info) { return info.param.patient; });

// The flytrap's hammer pieces come after its set-up and before the jaw
// clicks home, its x-ray ends where its waiting loop starts.
TEST(FlytrapVideoTimesTest, PausePointsSitBetweenItsFixedScenes) {
  std::ifstream in(std::string(DENTIST_SOURCE_DIR) + "/assets/patients/flytrap/flytrapPatient.json");
  ASSERT_TRUE(in);
  const nlohmann::json fields = nlohmann::json::parse(in)["root"]["components"][0]["fields"];
  const auto xray = fields["step1PauseTimeList"].get<std::vector<float>>();
  const auto hammer = fields["step2PauseTimeList"].get<std::vector<float>>();
  ASSERT_FALSE(xray.empty());
  ASSERT_FALSE(hammer.empty());
  EXPECT_GT(xray.front(), FlytrapCtrl::kOpeningLoop.to);
  EXPECT_FLOAT_EQ(xray.back(), FlytrapCtrl::kWaitingLoop.from);
  EXPECT_GT(hammer.front(), FlytrapCtrl::kHammerSetUp.to);
  EXPECT_LT(hammer.back(), FlytrapCtrl::kJawBackTime);
  EXPECT_EQ(fields["step1BtnList"].size() + 1, xray.size()) << "a button at every pause point but the last";
  EXPECT_EQ(fields["hammerPosList"].size(), hammer.size()) << "a hint for every tap";
}

}  // namespace
