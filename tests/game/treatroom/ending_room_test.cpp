// The ending room: the goodbye video, then the patient leaves the waiting
// list and the visit goes back to the room, or to the main page once the
// room is empty. It acts on its end exactly once.
#include <algorithm>

#include "engine/audio/sound_source.h"
#include "engine/video/video_player.h"
#include "game/ads/ads_mgr.h"
#include "game/hospital/ending_room_page.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/treatroom/treatroom_fixture.h"

namespace treatroom_test {
namespace {

class EndingRoomTest : public TreatroomTest {
 protected:
  void SetUp() override {
    TreatroomTest::SetUp();
    // A visit is under way: the main page is hidden.
    Find("MainPage")->SetActive(false);
    Trace().clear();
  }
  // Opens the ending room as the visit does at step 4: behind the "Tooth" transition.
  void OpenEndingRoom() {
    game::GameMgr* flow = game::GameMgr::Instance();
    flow->index = 4;
    flow->uIInfoStep = game::UIInfo::EndingRoomPage;
    game::UIMgr::Instance()->OpenLoading(game::LoadingType::Tooth, [flow] { flow->Function(); });
    ASSERT_TRUE(RunUntil([&] { return Ending() != nullptr; }));
  }
  game::EndingRoomPage* Ending() const { return PageAs<game::EndingRoomPage>(game::UIInfo::EndingRoomPage); }
  game::HospitalDataMgr* Data() const { return game::HospitalDataMgr::Instance(); }
  int CountInTrace(const std::string& entry) const { return int(std::count(Trace().begin(), Trace().end(), entry)); }
};

TEST_F(EndingRoomTest, AfterTheLastWaitingPatientTheMainPageOpens) {
  MakePatientCurrent({"testKid"});
  OpenEndingRoom();
  engine::Ref<game::EndingRoomPage> page = Ending();
  ASSERT_TRUE(RunUntil([&] { return page->videoPlayer->isPlaying(); }));
  EXPECT_NE(page->videoPlayer->url().find("testKid_ending.mp4"), std::string::npos);
  EXPECT_TRUE(page->audioSource->isPlaying());

  ASSERT_TRUE(RunUntil([&] { return !page; })) << "the video ends, the room closes itself";
  EXPECT_EQ(CountInTrace("show:MainPage"), 1);
  EXPECT_TRUE(Find("MainPage")->activeSelf());
  EXPECT_TRUE(Data()->currentConsultationRoomName.empty());
  EXPECT_TRUE(Data()->currentPatientName.empty());
  EXPECT_EQ(Data()->currentPatientData, nullptr);
  EXPECT_TRUE(Data()->currentRoomPatientDataList->empty());
  EXPECT_EQ(game::AdsMgr::Instance()->interstitialShowRequests, 1);
  EXPECT_EQ(game::GameMgr::Instance()->index, 4) << "no new visit";
}

TEST_F(EndingRoomTest, WhilePatientsRemainTheVisitStartsAgainInTheRoom) {
  WriteStubVisitPages(false);
  MakePatientCurrent({"elephant", "testKid", "lion"});
  OpenEndingRoom();
  engine::Ref<game::EndingRoomPage> page = Ending();
  ASSERT_TRUE(RunUntil([&] { return !page; }));
  RunFrames(3);
  EXPECT_EQ(CountInTrace("show:ConsultationRoomPage"), 1);
  EXPECT_EQ(CountInTrace("show:MainPage"), 0);
  EXPECT_EQ(*Data()->currentRoomPatientDataList, (std::vector<std::string>{"elephant", "lion"}));
  EXPECT_TRUE(Data()->currentPatientFinish);
  EXPECT_EQ(Data()->currentConsultationRoomName, game::HospitalDataMgr::kAnimalRoom);
  EXPECT_EQ(Data()->currentPatientData, nullptr);
  EXPECT_EQ(game::GameMgr::Instance()->index, 0);
  EXPECT_EQ(game::AdsMgr::Instance()->interstitialShowRequests, 1);
}

TEST_F(EndingRoomTest, ASkipActsOnceWhateverFollows) {
  WriteStubVisitPages(false);
  // Twice in the list: acting twice would take both.
  MakePatientCurrent({"testKid", "testKid", "elephant"});
  OpenEndingRoom();
  engine::Ref<game::EndingRoomPage> page = Ending();
  engine::SceneObject* skip = page->object()->FindPath("SkipBtn");
  ASSERT_TRUE(RunUntil([&] { return page->videoPlayer->isPlaying(); }));
  Tap(skip);
  ASSERT_TRUE(RunUntil([&] { return page->isSkip; }, 10));
  EXPECT_FALSE(page->videoPlayer->isPlaying());
  EXPECT_EQ(page->audioSource->clip(), nullptr);
  // A second skip, and the end of the video arriving late, while the room
  // is still on its way out.
  ASSERT_TRUE(page);
  page->Skip_Btn();
  engine::VideoPlayer* player = page->videoPlayer.get();
  if (player->onEndReached) player->onEndReached(*player);
  ASSERT_TRUE(RunUntil([&] { return !page; }));
  RunSeconds(1);
  EXPECT_EQ(*Data()->currentRoomPatientDataList, (std::vector<std::string>{"testKid", "elephant"}));
  EXPECT_EQ(CountInTrace("show:ConsultationRoomPage"), 1);
  EXPECT_EQ(game::AdsMgr::Instance()->interstitialShowRequests, 1);
}

}  // namespace
}  // namespace treatroom_test
