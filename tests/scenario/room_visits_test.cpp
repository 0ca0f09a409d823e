// Plays a whole waiting room: every animal is picked, treated tool by tool and
// leaves happy, until the room is empty and the main page comes back. The
// patients' own controllers are swapped for one that ends each step as soon
// as its tool is taken, so the test walks the visit pages, not the patients.
#include <fstream>

#include "engine/prefab/type_registry.h"
#include "engine/resources/resources.h"
#include "game/base/singleton.h"
#include "game/hospital/ending_room_page.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/play_patient_video_page.h"
#include "game/hospital/therapeutic_tool.h"
#include "game/hospital/treatment_room_page.h"
#include "game/services/ky_back_key.h"
#include "game/treatment/patient_base.h"
#include "game/ui/custom_btn.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario_test {

// Ends every step at once; a step that offers items ends when one is chosen.
class InstantPatientCtrl : public engine::Named<InstantPatientCtrl, game::PatientBase> {
 public:
  void StepOne() override { Begin(1); }
  void StepTwo() override { Begin(2); }
  void StepThree() override { Begin(3); }
  void StepFour() override { Begin(4); }
  void StepFive() override { Begin(5); }
  void StepSix() override { Begin(6); }
  void SelectStep3Item(std::shared_ptr<engine::Sprite>) override {
    if (!waitingForItem_) return;
    waitingForItem_ = false;
    FinishStep();
  }

 private:
  void Begin(int step) {
    const auto& steps = game::HospitalDataMgr::Instance()->currentPatientData->therapeuticStepList;
    if (step <= int(steps.size()) && !steps[step - 1].therapeuticStepItemList.empty()) {
      waitingForItem_ = true;
      return;
    }
    FinishStep();
  }
  bool waitingForItem_ = false;
};

}  // namespace scenario_test

ENGINE_COMPONENT(scenario_test::InstantPatientCtrl) { type.Base<game::PatientBase>(); }

namespace scenario_test {
namespace {

namespace fs = std::filesystem;
const char* kAnimals[] = {"elephant", "crocodile", "flytrap", "lion", "seal", "hippo"};

class RoomVisitsTest : public GameScenario {
 protected:
  void SetUp() override {
    for (const char* name : kAnimals) {
      fs::path dir = root() / "content" / "patients" / name;
      fs::create_directories(dir);
      std::ofstream(dir / (std::string(name) + "Patient.json")) << R"({"prefab": 1, "root": {
        "name": ")" << name << R"(Patient",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "InstantPatientCtrl", "fields": {"maskObj": "Mask"}}],
        "children": [{"name": "Mouth", "rect": {"sizeDelta": [900, 600]}},
                     {"name": "Mask", "active": false,
                      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]}})";
    }
    StartGame("ko");
    std::vector<std::string> roots = engine::Resources::roots();
    roots.insert(roots.begin(), (root() / "content").string());
    engine::Resources::SetRoots(roots);
  }
  // Taps a waiting patient, scrolling the room to its screen first.
  void PickPatient(const std::string& name) {
    engine::SceneObject* figure = Find(name);
    ASSERT_NE(figure, nullptr) << name;
    glm::vec2 at = app::GameHost::ScreenPointOf(*figure);
    if (at.x > host_->runtime().screenWidth()) Tap("ConsultationRoomPage/RightArrow");
    if (at.x < 0) Tap("ConsultationRoomPage/LeftArrow");
    Wait(1.0);
    Tap(figure);
  }
  bool PatientVideoPlaying() {
    auto* video = PageAs<game::PlayPatientVideoPage>(game::UIInfo::PlayPatientVideoPage);
    return video && video->videoPlayer->isPlaying();
  }
  bool TreatmentRoomShowsTheFirstTool() {
    auto* room = PageAs<game::TreatmentRoomPage>(game::UIInfo::TreatmentRoomPage);
    return room && room->object()->activeInHierarchy() && room->ToolOfStep(1);
  }
};

TEST_F(RoomVisitsTest, EveryAnimalIsTreatedAndTheEmptyRoomLeadsHome) {
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 2));
  Wait(0.6);
  Tap(Find("HospitalAnimal/Button"));
  ASSERT_TRUE(StepUntil([&] { return Shown("AnimalRoom"); }, 8));
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();

  for (int visit = 0; visit < 6; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit + 1));
    ASSERT_TRUE(StepUntil([&] { return Shown("AnimalRoom") && game::GameMgr::Instance()->index == 0; }, 10));
    ASSERT_EQ(data->currentRoomPatientDataList->size(), size_t(6 - visit));
    const std::string patient = data->currentRoomPatientDataList->front();
    Wait(1.0);
    PickPatient(patient);
    ASSERT_TRUE(
        StepUntil([&] { return data->currentPatientName == patient && game::GameMgr::Instance()->index >= 2; }, 10))
        << patient << " is picked and the book has shown";

    // The video, skipped; the house ad, closed.
    ASSERT_TRUE(StepUntil([&] { return PatientVideoPlaying(); }, 8));
    Tap(PageAs<game::PlayPatientVideoPage>(game::UIInfo::PlayPatientVideoPage)->skipBtnObj.get());
    ASSERT_TRUE(CloseInterstitial());

    // Every tool in turn; a tray item where the step offers a choice.
    ASSERT_TRUE(StepUntil([&] { return TreatmentRoomShowsTheFirstTool(); }, 10));
    auto* room = PageAs<game::TreatmentRoomPage>(game::UIInfo::TreatmentRoomPage);
    const auto& steps = data->currentPatientData->therapeuticStepList;
    for (int step = 1; step <= int(steps.size()); ++step) {
      game::TherapeuticTool* tool = room->ToolOfStep(step);
      ASSERT_NE(tool, nullptr) << patient << " step " << step;
      ASSERT_TRUE(StepUntil([&] { return tool->customBtn_Event->btnEnable; }, 10));
      Wait(2.5);
      Tap(tool->object());
      if (!steps[step - 1].therapeuticStepItemList.empty()) {
        Wait(1.6);
        Tap(room->object()->FindPath("ToolCell/Cells/Step1"));
      }
    }

    // The happy goodbye, then the curtain and a house ad.
    ASSERT_TRUE(StepUntil([&] { return game::GameMgr::Instance()->index == 4; }, 15)) << patient << " is treated";
    ASSERT_TRUE(CloseInterstitial(25)) << "an interstitial after the ending video";
    if (visit < 5) {  // the last one leaves the room, which clears the flag
      ASSERT_TRUE(StepUntil([&] { return data->currentPatientFinish; }, 5));
      auto& waiting = *data->currentRoomPatientDataList;
      EXPECT_EQ(std::count(waiting.begin(), waiting.end(), patient), 0) << patient << " went home";
    }
  }
  ASSERT_TRUE(StepUntil(
      [&] { return Shown("MainPage") && game::UIMgr::Instance()->currentPage == game::UIInfo::MainPage; }, 10))
      << "the empty room sends the child back to the main page";
  EXPECT_TRUE(data->currentConsultationRoomName.empty());
}

// Escape in the treatment room is its home button: back to the waiting
// room. On the patient's video it does nothing.
TEST_F(RoomVisitsTest, EscapeInTheTreatmentRoomGoesBackByItsHomeButton) {
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 2));
  Wait(0.6);
  Tap(Find("HospitalAnimal/Button"));
  ASSERT_TRUE(StepUntil([&] { return Shown("AnimalRoom") && game::GameMgr::Instance()->index == 0; }, 10));
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  const std::string patient = data->currentRoomPatientDataList->front();
  Wait(1.0);
  PickPatient(patient);
  ASSERT_TRUE(StepUntil([&] { return PatientVideoPlaying(); }, 10));
  EXPECT_FALSE(kytheon::util::KyBackKey::Press()) << "the video has no way back";
  Tap(PageAs<game::PlayPatientVideoPage>(game::UIInfo::PlayPatientVideoPage)->skipBtnObj.get());
  ASSERT_TRUE(CloseInterstitial());
  ASSERT_TRUE(StepUntil([&] { return TreatmentRoomShowsTheFirstTool(); }, 10));
  Wait(1.0);
  engine::SceneObject* target = kytheon::util::KyBackKey::Target();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name(), "HomeBtn");
  EXPECT_TRUE(kytheon::util::KyBackKey::Press());
  EXPECT_TRUE(StepUntil(
      [&] { return Shown("AnimalRoom") && game::UIMgr::Instance()->currentPage == game::UIInfo::ConsultationRoomPage; },
      10))
      << "back in the waiting room";
}

}  // namespace
}  // namespace scenario_test
