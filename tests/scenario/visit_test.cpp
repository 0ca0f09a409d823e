// Plays the real game headless: the main scene from its assets, scripted
// touches at the screen points of what a child would tap.
#include "game/ads/ads_mgr.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/play_patient_video_page.h"
#include "game/hospital/therapeutic_tool.h"
#include "game/hospital/treatment_room_page.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

class VisitTest : public GameScenario {
 protected:
  void SetUp() override { StartGame("en"); }
};

TEST_F(VisitTest, AChildPicksTheAnimalHospitalAndHippo) {
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 2)) << "the main page shows at start";
  Wait(0.6);  // the lock of the first frames and the carousel settle
  Tap("HospitalAnimal/Button");
  ASSERT_TRUE(StepUntil([&] { return Shown("ConsultationRoomPage") && Shown("AnimalRoom"); }, 8))
      << "the animal waiting room opens behind the brushing transition";
  EXPECT_EQ(game::HospitalDataMgr::Instance()->currentConsultationRoomName, "AnimalRoom");
  EXPECT_EQ(game::HospitalDataMgr::Instance()->currentRoomPatientDataList->size(), 6u);
  EXPECT_EQ(game::UIMgr::Instance()->currentPage, game::UIInfo::ConsultationRoomPage);

  Wait(1.0);
  Tap("ConsultationRoomPage/RightArrow");  // hippo waits on the right screen
  Wait(1.0);
  Tap("hippo");
  ASSERT_TRUE(StepUntil([&] { return game::HospitalDataMgr::Instance()->currentPatientName == "hippo"; }, 5));
  ASSERT_TRUE(StepUntil([&] { return Shown("ConsultationBookCutToPage"); }, 5)) << "the book comes up";
  ASSERT_NE(game::HospitalDataMgr::Instance()->GetNpcData("hippo"), nullptr) << "hippo's data is loaded";
  ASSERT_TRUE(StepUntil([&] { return game::GameMgr::Instance()->index >= 2; }, 6))
      << "after the sad face the patient video page opens";

  // Hippo's video plays; the child skips it.
  ASSERT_TRUE(StepUntil(
      [&] {
        auto* video = PageAs<game::PlayPatientVideoPage>(game::UIInfo::PlayPatientVideoPage);
        return video && video->skipBtnObj && video->skipBtnObj->activeInHierarchy() && video->videoPlayer->isPlaying();
      },
      8))
      << "the patient video plays";
  auto* video = PageAs<game::PlayPatientVideoPage>(game::UIInfo::PlayPatientVideoPage);
  Tap(video->skipBtnObj.get());

  // A house ad between the video and the treatment room; the visit waits for it.
  ASSERT_TRUE(CloseInterstitial()) << "an interstitial shows behind the brushing transition";
  EXPECT_GE(game::AdsMgr::Instance()->interstitialShowRequests, 1);

  // The treatment room with hippo's toolbox: the first tool is the one to take.
  ASSERT_TRUE(StepUntil(
      [&] {
        auto* room = PageAs<game::TreatmentRoomPage>(game::UIInfo::TreatmentRoomPage);
        return room && room->object()->activeInHierarchy() && room->ToolOfStep(1);
      },
      10));
  auto* room = PageAs<game::TreatmentRoomPage>(game::UIInfo::TreatmentRoomPage);
  EXPECT_EQ(game::GameMgr::Instance()->index, 3);
  const auto& steps = game::HospitalDataMgr::Instance()->GetNpcData("hippo")->therapeuticStepList;
  ASSERT_FALSE(steps.empty());
  game::TherapeuticTool* first = room->ToolOfStep(1);
  EXPECT_EQ(first->therapeuticToolName, steps.front().therapeuticToolName);
  ASSERT_TRUE(StepUntil([&] { return first->tool_glow && first->tool_glow->object()->activeInHierarchy(); }, 5))
      << "the first tool glows";
  ASSERT_GT(steps.size(), 1u) << "hippo has a second tool to leave dark";
  game::TherapeuticTool* second = room->ToolOfStep(2);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->tool_glow && second->tool_glow->object()->activeInHierarchy() && second->tool_glow->enabled())
      << "only the tool to take glows";
}

}  // namespace
}  // namespace scenario_test
