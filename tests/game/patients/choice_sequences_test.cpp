// The choice steps of the video patients, as one table: the steps before it
// are played by the patient's play script, then the tray's picks come in the
// order of the row (the wrong ones first, the right one last), each wrong one
// once the patient has brought the tray back ("MoveCellIn"). Whatever the
// order, the tray comes back once per wrong pick, every step ends with
// exactly one "FinishStep", and the right pick ends the step with the video
// at its end time.
#include <ostream>
#include <string>
#include <vector>

#include "engine/video/video_player.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/treatment/patient_base.h"
#include "tests/game/patients/patient_fixture.h"

namespace {

struct ChoiceCase {
  std::string patient;
  int choiceStep;                  // the step that offers the tray (the last step)
  std::vector<std::string> picks;  // the tray items in the order picked; the last is right
  float endsAt;                    // the video's time when the right pick ends the step
  friend void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.patient;
    for (const std::string& p : c.picks) *os << " " << p;
  }
};

const ChoiceCase kCases[] = {
    {"flytrap", 3, {"cell1"}, 55.f},
    {"flytrap", 3, {"cell2", "cell1"}, 55.f},
    {"flytrap", 3, {"cell3", "cell1"}, 55.f},
    {"flytrap", 3, {"cell2", "cell3", "cell1"}, 55.f},
    {"grandmaFinko", 2, {"cell2"}, 61.f},
    {"grandmaFinko", 2, {"cell1", "cell2"}, 61.f},
    {"grandmaFinko", 2, {"cell3", "cell2"}, 61.f},
    {"grandmaFinko", 2, {"cell1", "cell3", "cell2"}, 61.f},
    {"grandmaFinko", 2, {"cell3", "cell1", "cell2"}, 61.f},
    {"seal", 3, {"cell1"}, 39.5f},
    {"seal", 3, {"cell2", "cell1"}, 39.5f},
};

class ChoiceSequences : public patient_test::PatientTest, public ::testing::WithParamInterface<ChoiceCase> {
 protected:
  ChoiceSequences() : PatientTest(GetParam().patient) {}
  void SetUp() override {
    PatientTest::SetUp();
    bus->Listen("MoveCellIn");
    ASSERT_NE(PlacePatient<game::PatientBase>(), nullptr);
  }
  // The patient's video player.
  engine::VideoPlayer* Video() const {
    for (engine::VideoPlayer* p : rt.FindAll<engine::VideoPlayer>(false))
      for (engine::SceneObject* o = p->object(); o; o = o->parent())
        if (o == patient) return p;
    return nullptr;
  }
  // The tray's pick, as the toolbox hands it over.
  void Pick(const std::string& item) {
    game::HospitalDataMgr::Instance()->currentStepThreeCell = item;
    game::Msg::Send("SelectStep3Item", std::shared_ptr<engine::Sprite>());
  }
};

TEST_P(ChoiceSequences, WrongPicksBringTheTrayBackAndTheRightOneEndsTheStepOnce) {
  const ChoiceCase& c = GetParam();
  for (int step = 1; step < c.choiceStep; ++step) {
    BeginStep(step);
    PlayStep(step);
  }
  ASSERT_EQ(bus->Count("FinishStep"), c.choiceStep - 1);
  BeginStep(c.choiceStep);
  Run(3);
  const int wrong = int(c.picks.size()) - 1;
  for (int i = 0; i < wrong; ++i) {
    Pick(c.picks[i]);
    ASSERT_TRUE(RunUntil([&] { return bus->Count("MoveCellIn") == i + 1; }, 30))
        << c.picks[i] << ": the tray comes back";
    EXPECT_EQ(bus->Count("FinishStep"), c.choiceStep - 1) << c.picks[i] << " is wrong";
    Run(1.5);  // the tray slides in
  }
  Pick(c.picks.back());
  ASSERT_TRUE(RunUntil([&] { return bus->Count("FinishStep") == c.choiceStep; }, 30)) << "the right pick";
  ASSERT_NE(Video(), nullptr);
  EXPECT_NEAR(Video()->time(), c.endsAt, 0.1);
  Run(5);
  EXPECT_EQ(bus->Count("FinishStep"), c.choiceStep) << "one per step";
  EXPECT_EQ(bus->Count("MoveCellIn"), wrong);
}

INSTANTIATE_TEST_SUITE_P(VideoPatients, ChoiceSequences, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.patient;
  for (const std::string& p : info.param.picks) name += "_" + p;
  return name;
});

}  // namespace
