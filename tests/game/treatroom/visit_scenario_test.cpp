// A whole visit with the test patient, played through the real game flow:
// consultation room and book (stubs), the patient video (skipped by a tap),
// the treatment room (every tool and the tray tapped), the ending room, and
// back to the consultation room without the treated patient.
#include <algorithm>

#include "engine/video/video_player.h"
#include "game/ads/ads_mgr.h"
#include "game/hospital/ending_room_page.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/play_patient_video_page.h"
#include "game/hospital/therapeutic_tool.h"
#include "game/hospital/treatment_room_page.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/treatroom/treatroom_fixture.h"

namespace treatroom_test {
namespace {

using game::UIInfo;

TEST_F(TreatroomTest, AVisitWalksFromThePatientVideoThroughTheTreatmentToTheEnding) {
  WriteStubVisitPages();
  game::HospitalDataMgr* data = game::HospitalDataMgr::Instance();
  data->currentConsultationRoomName = game::HospitalDataMgr::kAnimalRoom;
  data->currentRoomPatientDataList = std::vector<std::string>{"testKid", "elephant"};
  game::GameMgr* flow = game::GameMgr::Instance();
  flow->OpenStep();

  // The patient video: skipped once it plays.
  ASSERT_TRUE(RunUntil([&] {
    auto* video = PageAs<game::PlayPatientVideoPage>(UIInfo::PlayPatientVideoPage);
    return video && video->videoPlayer->isPlaying();
  }));
  EXPECT_EQ(flow->index, 2);
  auto* video = PageAs<game::PlayPatientVideoPage>(UIInfo::PlayPatientVideoPage);
  Tap(video->skipBtnObj.get());

  // The treatment room opens behind the transition once the ad has closed.
  ASSERT_TRUE(RunUntil([&] {
    auto* room = PageAs<game::TreatmentRoomPage>(UIInfo::TreatmentRoomPage);
    return room && room->object()->activeInHierarchy() && room->currentPatient;
  }));
  EXPECT_EQ(flow->index, 3);
  EXPECT_FALSE(video->object()->activeSelf());
  auto* room = PageAs<game::TreatmentRoomPage>(UIInfo::TreatmentRoomPage);
  engine::Ref<engine::SceneObject> patient = room->currentPatient;
  EXPECT_FALSE(game::UIMgr::Instance()->isInit) << "the room took the go";

  // Every tool in turn; step 2's tray offers three items.
  for (int step = 1; step <= 3; ++step) {
    game::TherapeuticTool* tool = room->ToolOfStep(step);
    ASSERT_TRUE(RunUntil([&] { return tool->customBtn_Event->btnEnable; }));
    RunSeconds(2.5);  // the previous tick, the box back in, the pulse
    Tap(tool->object());
    if (step == 2) {
      RunSeconds(1.6);
      Tap(room->object()->FindPath("ToolCell/Cells/Step3"));
    }
  }
  EXPECT_EQ(data->currentStepThreeCell, "cell3");

  // The ending room opens behind the tooth; the room and its patient go.
  ASSERT_TRUE(RunUntil([&] { return PageAs<game::EndingRoomPage>(UIInfo::EndingRoomPage) != nullptr; }));
  EXPECT_EQ(flow->index, 4);
  RunFrames(2);
  EXPECT_EQ(Page(UIInfo::TreatmentRoomPage), nullptr);
  EXPECT_FALSE(patient);

  // The goodbye video ends; the visit starts again in the same room.
  const size_t shownBefore = std::count(Trace().begin(), Trace().end(), "show:ConsultationRoomPage");
  ASSERT_TRUE(RunUntil(
      [&] { return size_t(std::count(Trace().begin(), Trace().end(), "show:ConsultationRoomPage")) > shownBefore; }));
  EXPECT_EQ(Page(UIInfo::EndingRoomPage), nullptr);
  EXPECT_EQ(*data->currentRoomPatientDataList, std::vector<std::string>{"elephant"});
  EXPECT_TRUE(data->currentPatientFinish);
  EXPECT_EQ(game::AdsMgr::Instance()->interstitialShowRequests, 2) << "after the video and after the ending";
}

}  // namespace
}  // namespace treatroom_test
