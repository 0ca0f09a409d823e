// The patient video page: it plays the patient's video with its voice once
// prepared, and acts on the end or a skip once per showing.
#include <chrono>
#include <thread>

#include "engine/audio/sound_source.h"
#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "engine/resources/resources.h"
#include "engine/video/video_player.h"
#include "game/base/msg.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/play_patient_video_page.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/treatroom/test_media.h"
#include "tests/game/treatroom/treatroom_fixture.h"

namespace treatroom_test {
namespace {

using game::PlayPatientVideoPage;

// Sends a bus event when it starts: made right after a page in the same
// frame, it starts after the page (which registers its handlers when it
// starts) and before any player of that frame reports being prepared.
class SendOnStart : public engine::Named<SendOnStart> {
 public:
  std::string event;
  void OnStart() override { game::Msg::Send(event); }
};

class PatientVideoPageTest : public TreatroomTest {
 protected:
  void SetUp() override {
    TreatroomTest::SetUp();
    probe->Listen("CutToComeOut");
    probe->Listen("PlayPatientVideoPageShowInterstitialAd");
  }
  // Opens the page as the visit does at step 2.
  void OpenVideoPage() {
    game::GameMgr::Instance()->index = 2;
    host->StartRoutine(game::UIMgr::Instance()->OpenUI(game::UIInfo::PlayPatientVideoPage));
  }
  PlayPatientVideoPage* VideoPage() const {
    auto it = game::UIMgr::Instance()->pageDic.find(game::UIInfo::PlayPatientVideoPage);
    if (it == game::UIMgr::Instance()->pageDic.end() || !it->second->obj) return nullptr;
    return it->second->obj->Get<PlayPatientVideoPage>();
  }
  engine::VideoPlayer* Player() const { return VideoPage()->videoPlayer.get(); }
  int Index() const { return game::GameMgr::Instance()->index; }
  int Interstitials() const { return probe->Count("PlayPatientVideoPageShowInterstitialAd"); }
};

TEST_F(PatientVideoPageTest, PlaysHalfASecondAfterPreparedAndASkipActsOnce) {
  MakePatientCurrent();
  OpenVideoPage();
  Frame();
  PlayPatientVideoPage* page = VideoPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(probe->Count("CutToComeOut"), 1);
  EXPECT_TRUE(page->CheckVideoIsPlaying);
  EXPECT_TRUE(page->skipBtnObj->activeSelf());
  EXPECT_FLOAT_EQ(page->audioSource->volume(), PlayPatientVideoPage::kVoiceVolume);
  ASSERT_NE(page->audioSource->clip(), nullptr);
  EXPECT_NE(Player()->url().find("testKid_video.mp4"), std::string::npos);

  ASSERT_TRUE(RunUntil([&] { return Player()->isPrepared(); }));
  const double prepared = Now();
  EXPECT_FALSE(Player()->isPlaying());
  ASSERT_TRUE(RunUntil([&] { return Player()->isPlaying(); }));
  EXPECT_NEAR(Now() - prepared, PlayPatientVideoPage::kStartDelay, 2 * kFrame);
  EXPECT_TRUE(page->audioSource->isPlaying());

  Tap(page->skipBtnObj.get());
  ASSERT_TRUE(RunUntil([&] { return Index() == 3; }));
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(page->ClickSkinNum, 1);
  EXPECT_FALSE(Player()->isPlaying());
  EXPECT_EQ(page->audioSource->clip(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Analytics event: testKid_skip"));
  EXPECT_TRUE(engine::Log::Contains("Analytics event: jumpPatientVideo hospitalName=AnimalRoom patientName=testKid"));
  // A second skip of the same showing does nothing.
  page->Skip_Btn();
  RunSeconds(1.5);
  EXPECT_EQ(Index(), 3);
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(engine::Log::Count("Analytics event: testKid_skip"), 1);
  // The game flow closed the page behind its transition; it let go of its video.
  EXPECT_FALSE(page->object()->activeSelf());
  EXPECT_TRUE(page->videoPlayer->url().empty());
  EXPECT_EQ(page->videoClipHandle, nullptr);
  EXPECT_EQ(page->audioClipHandle, nullptr);
}

TEST_F(PatientVideoPageTest, ASkipBeforeThePlayerIsPreparedAdvancesOnceAndStopsLoading) {
  MakePatientCurrent();
  OpenVideoPage();
  engine::SceneObject::Create("skipper")->Add<SendOnStart>()->event = "Skip";
  ASSERT_NE(VideoPage(), nullptr);
  EXPECT_FALSE(Player()->isPrepared());
  Frame();
  EXPECT_EQ(Index(), 3);
  EXPECT_EQ(Interstitials(), 1);
  engine::VideoPlayer* player = Player();
  EXPECT_FALSE(player->isPrepared());
  for (int i = 0; i < 30; ++i) {
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(player->isPrepared()) << "the skip stopped the preparation";
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(Index(), 3);
  EXPECT_FALSE(VideoPage()->object()->activeSelf());
  EXPECT_TRUE(player->url().empty());
}

TEST_F(PatientVideoPageTest, TheEndActsOnceAndTheNextShowingPlaysAgain) {
  MakePatientCurrent();
  OpenVideoPage();
  ASSERT_TRUE(RunUntil([&] { return Index() == 3; })) << "the one-second video ends";
  PlayPatientVideoPage* page = VideoPage();
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_FALSE(page->CheckVideoIsPlaying);
  // A skip that comes after the end (the page has not closed yet) counts as
  // an acting but neither advances the visit nor asks for a second ad.
  page->Skip_Btn();
  EXPECT_EQ(page->ClickSkinNum, 2);
  RunFrames(5);
  EXPECT_EQ(Index(), 3);
  EXPECT_EQ(Interstitials(), 1);

  // The next visit shows the page again: it starts from scratch.
  RunFrames(5);
  OpenVideoPage();
  Frame();
  EXPECT_TRUE(page->object()->activeSelf());
  EXPECT_EQ(page->ClickSkinNum, 0);
  EXPECT_FALSE(page->isClick_Btn);
  EXPECT_EQ(probe->Count("CutToComeOut"), 2);
  ASSERT_TRUE(RunUntil([&] { return Index() == 3; }));
  EXPECT_EQ(Interstitials(), 2);
}

TEST_F(PatientVideoPageTest, WithoutItsVideoThePageGoesOnAsIfItHadEnded) {
  game::HospitalDataMgr::Instance()->currentPatientName = "ghost";
  OpenVideoPage();
  ASSERT_TRUE(RunUntil([&] { return Index() == 3; }, 10));
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_TRUE(engine::Log::Contains("Couldn't load \"ghost_video\""));
  RunFrames(10);
  EXPECT_EQ(Index(), 3);
}

TEST_F(PatientVideoPageTest, OnlyTheDinosaursVideoShakesThePhoneInItsFirstSeconds) {
  AddVideo(temp.string(), "dinosaur_video", TwoSecondClip());
  AddVoice(temp.string(), "dinosaur_ko");
  AddVoice(temp.string(), "dinosaur_en");
  engine::Resources::ClearCache();
  int shakes = 0;
  PlayPatientVideoPage::vibrate = [&] { ++shakes; };
  for (const char* patient : {"testKid", "dinosaur"}) {
    SCOPED_TRACE(patient);
    shakes = 0;
    game::HospitalDataMgr::Instance()->currentPatientName = patient;
    OpenVideoPage();
    ASSERT_TRUE(RunUntil([&] { return Index() == 3; }));
    // Every 0.5 s while the video plays: four times in a two-second video.
    EXPECT_EQ(shakes, std::string(patient) == "dinosaur" ? 4 : 0);
    RunFrames(5);
  }
  PlayPatientVideoPage::vibrate = nullptr;
}

}  // namespace
}  // namespace treatroom_test

ENGINE_COMPONENT(treatroom_test::SendOnStart) {}
