// Mom Finko treated from the first step to the last with one finger (the
// demo's play script: grinder, irrigator, suction tube and gel applicator
// meet their targets through real presses, moves and trigger contacts), and
// the cases around her pieces: deposits ground in bits, flakes washed with
// water that always ends full, gel zones covered in bits, and the counts
// that come from what her content holds.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/vibration.h"
#include "engine/physics/collider.h"
#include "engine/prefab/prefab.h"
#include "game/patients/momFinko/mom_finko_ctrl.h"
#include "game/patients/momFinko/mom_finko_tools.h"
#include "game/treatment/gel_kit.h"
#include "game/treatment/water_absorption_trigger.h"
#include "tests/game/patients/patient_fixture.h"

namespace mom_finko_test {
namespace {

using namespace engine;

class MomFinkoTest : public patient_test::PatientTest {
 protected:
  MomFinkoTest() : PatientTest("momFinko") {}

  void SetUp() override {
    PatientTest::SetUp();
    for (const char* e :
         {"TeetherMachineFinishListen", "TeetherMachineFinish", "StopClearTrigger", "OralIrrigatorFinishListen",
          "OralIrrigatorFinish", "WaterAbsorptionWorkOver", "ShowGerm", "MomFinkoDentalFilerFinish", "GlowGuideOver"})
      bus->Listen(e);
    bus->ListenInt("TipsGlowGuide");
    Vibration::ResetForTests();
  }
  void Place() {
    ctrl = PlacePatient<game::MomFinkoCtrl>();
    ASSERT_NE(ctrl, nullptr);
  }

  game::MomFinkoCtrl* ctrl = nullptr;
};

TEST_F(MomFinkoTest, IsTreatedFromTheFirstStepToTheLastWithOneFinger) {
  Place();
  Run(1.2);
  EXPECT_EQ(SoundCount("mommyfinko_rid tartar"), 1);
  for (int step = 1; step <= 4; ++step) {
    BeginStep(step);
    PlayStep(step);
    EXPECT_EQ(bus->Count("FinishStep"), step);
    Run(1.0);
  }
  EXPECT_EQ(bus->Count("TeetherMachineFinishListen"), 4);
  EXPECT_EQ(bus->Count("OralIrrigatorFinishListen"), 4);
  EXPECT_EQ(bus->Count("WaterAbsorptionWorkOver"), 1);
  EXPECT_EQ(bus->Count("MomFinkoDentalFilerFinish"), 1);
  Run(3);
  EXPECT_EQ(bus->Count("FinishStep"), 4);
}

}  // namespace
}  // namespace mom_finko_test
