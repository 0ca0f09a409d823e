// The patient base with a tiny patient: the room's "BeginStep" runs the step
// of that number, the step ends with one "FinishStep", the room's mask events
// show and hide the patient's shade, and a chosen toolbox item arrives.
#include <memory>
#include <vector>

#include "game/treatment/patient_base.h"
#include "tests/game/treatment_drag/fixture.h"

namespace dragtest {
namespace {

// Records every step it runs; steps 2 and 5 end at once, the others when told.
class TinyPatient : public Named<TinyPatient, game::PatientBase> {
 public:
  std::vector<int> steps;
  std::vector<std::string> items;
  int registrations = 0;

  void RegisterEventFun() override {
    PatientBase::RegisterEventFun();
    ++registrations;
  }
  void SelectStep3Item(std::shared_ptr<Sprite> sprite) override { items.push_back(sprite ? sprite->name : "none"); }
  void StepOne() override { steps.push_back(1); }
  void StepTwo() override {
    steps.push_back(2);
    FinishStep();
  }
  void StepThree() override { steps.push_back(3); }
  void StepFour() override { steps.push_back(4); }
  void StepFive() override {
    steps.push_back(5);
    FinishStep();
  }
  void StepSix() override { steps.push_back(6); }
};

class PatientTest : public TreatmentFixture {
 protected:
  void SetUp() override { Begin(); }
  void Begin() {
    Fresh();
    probe->Listen("FinishStep");
    SceneObject* o = SceneObject::Create("TinyPatient");
    mask = SceneObject::Create("Mask", o);
    patient = o->Add<TinyPatient>();
    patient->maskObj = mask;
    Frame();
  }
  TinyPatient* patient = nullptr;
  SceneObject* mask = nullptr;
};

TEST_F(PatientTest, BeginStepRunsThatStepAndHidesTheMask) {
  struct Case {
    int step;
    std::vector<int> ran;
    int finished;
  } cases[] = {{1, {1}, 0}, {2, {2}, 1}, {3, {3}, 0}, {4, {4}, 0}, {5, {5}, 1}, {6, {6}, 0}, {0, {}, 0}, {7, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Begin();
    EXPECT_EQ(patient->registrations, 1);
    ASSERT_TRUE(mask->activeSelf());
    game::Msg::Send("BeginStep", c.step);
    EXPECT_EQ(patient->steps, c.ran);
    EXPECT_EQ(probe->Count("FinishStep"), c.finished);
    EXPECT_FALSE(mask->activeSelf());
  }
}

TEST_F(PatientTest, StepsRunInTheRoomsOrderAndEachFinishesOnce) {
  for (int step : {1, 2, 3}) {
    game::Msg::Send("BeginStep", step);
    if (step != 2) patient->FinishStep();
    EXPECT_EQ(probe->Count("FinishStep"), step);
  }
  EXPECT_EQ(patient->steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(PatientTest, MaskEventsShowAndHideTheShade) {
  game::Msg::Send("ClosePatientMask");
  EXPECT_FALSE(mask->activeSelf());
  game::Msg::Send("OpenPatientMask");
  EXPECT_TRUE(mask->activeSelf());

  // Without a mask the events and steps just do nothing about it.
  patient->maskObj.reset();
  game::Msg::Send("ClosePatientMask");
  game::Msg::Send("BeginStep", 1);
  EXPECT_TRUE(mask->activeSelf());
  EXPECT_EQ(patient->steps, (std::vector<int>{1}));
}

TEST_F(PatientTest, ChosenItemReachesThePatient) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "filler_blue";
  game::Msg::Send("SelectStep3Item", sprite);
  EXPECT_EQ(patient->items, (std::vector<std::string>{"filler_blue"}));
}

TEST_F(PatientTest, AnInactivePatientHearsNothing) {
  patient->object()->SetActive(false);
  game::Msg::Send("BeginStep", 2);
  EXPECT_TRUE(patient->steps.empty());
  EXPECT_EQ(probe->Count("FinishStep"), 0);
}

}  // namespace
}  // namespace dragtest
