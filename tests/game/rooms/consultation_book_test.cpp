// The consultation book in both modes, through its real asset: the sad face
// before the patient video, the stamp after the ending room, the room's
// colours, and the book chooser.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "game/base/msg.h"
#include "game/hospital/consultation_book_cut_to_page.h"
#include "game/hospital/consultation_book_sub_page.h"
#include "game/hospital/consultation_room_ctrl.h"
#include "game/hospital/consultation_room_page.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/main_page.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/rooms/rooms_fixture.h"

namespace rooms_test {
namespace {

using game::HospitalDataMgr;

// Boots the game before each test and adds two readings: which face the book shows and which step
// the visit has reached. The tests wait on these and on the book's active state rather than on
// fixed frame counts where the moment matters.
class BookTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    Boot();
  }
  // The path of the face's picture, or an empty string once the book has cleared it.
  std::string FaceShown() const {
    auto& sprite = book()->headIcon->sprite;
    return sprite ? sprite->sourcePath : std::string();
  }
  // The visit's step: 2 is the patient video, which follows the sad face, and 0 is where a new
  // visit starts.
  int index() const { return game::GameMgr::Instance()->index; }
};

TEST_F(BookTest, TheSadFaceStaysThreeSecondsAndTheBookTakesTheRoomsColours) {
  struct Case {
    const char* event;
    const char* patient;
  };
  // The animal room first: the family room must not keep its colours.
  for (const Case& c : {Case{"EnterHospitalAnimal", "crocodile"}, Case{"EnterHospitalFinkoFamily", "grandmaFinko"}}) {
    SCOPED_TRACE(c.patient);
    game::Msg::Send(c.event);
    // The room must have finished setting up as well as be visible before a patient can be picked.
    ASSERT_TRUE(RunUntil([&] { return roomPage() && roomPage()->check && roomPage()->object()->activeInHierarchy(); }));
    RunSeconds(0.6);
    PickPatient(c.patient);
    // Taken right after the pick, as the start of the three seconds measured below.
    const double shown = Now();
    EXPECT_NE(FaceShown().find(std::string(c.patient) + "_sad"), std::string::npos) << FaceShown();
    EXPECT_FALSE(book()->stamp->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return index() == 2; }, 400));
    // Allows one and a half frames at 60 per second, 0.025 s, since the step can only change on a
    // frame.
    EXPECT_NEAR(Now() - shown, 3.0, 1.5 / 60);

    // Read as soon as the step changes, before the frames below in which the book closes.
    const glm::vec4 ad = book()->adBg->color();
    const glm::vec4 bg = book()->bg->color();
    if (std::string(c.event) == "EnterHospitalAnimal") {
      // The tolerance is finer than one colour step, 1/255 or about 0.004, so even a neighbouring
      // value fails: 0x85 is 133, giving about 0.522.
      EXPECT_NEAR(ad.r, 0x85 / 255.f, 1e-3);
      EXPECT_NEAR(ad.g, 0xC8 / 255.f, 1e-3);
      EXPECT_NEAR(bg.g, 1.f, 1e-3);
      EXPECT_NEAR(bg.r, 0xCE / 255.f, 1e-3);
      EXPECT_NE(book()->decBg->sprite->sourcePath.find("book_animal"), std::string::npos);
    } else {
      EXPECT_EQ(ad.a, 0.f) << "the family room's banner backdrop is invisible";
      // The asset's own pink, not the animal room's green.
      EXPECT_NEAR(bg.r, 1.f, 1e-3);
      EXPECT_NEAR(bg.g, 0xD9 / 255.f, 1e-3);
      EXPECT_NE(book()->decBg->sprite->sourcePath.find("book_family"), std::string::npos);
    }
    // The patient video's step has closed the book, and the face is cleared.
    RunFrames(3);
    EXPECT_FALSE(book()->object()->activeSelf());
    EXPECT_EQ(FaceShown(), "");
    // Home, the way the home button goes.
    HospitalDataMgr::Instance()->ClearRoomName();
    listener->StartRoutine(game::UIMgr::Instance()->OpenUI(game::UIInfo::MainPage));
    RunSeconds(0.6);
  }
}

TEST_F(BookTest, CutToComeOutFindsTheBookHiddenAndLeavesItSo) {
  EnterHospital("HospitalAnimal");
  PickPatient("seal");
  ASSERT_TRUE(RunUntil([&] { return index() == 2; }, 400));
  RunFrames(3);
  ASSERT_FALSE(book()->object()->activeSelf());
  // The message arrives while the book is hidden. Two seconds later it must neither have shown the
  // book nor moved the visit on from step 2.
  game::Msg::Send("CutToComeOut");
  RunSeconds(2);
  EXPECT_FALSE(book()->object()->activeSelf());
  EXPECT_EQ(index(), 2);
}

TEST_F(BookTest, TheStampModeTakesThePatientOffTheListAndStartsTheNextVisit) {
  EnterHospital("HospitalAnimal");
  PickPatient("lion");
  ASSERT_TRUE(RunUntil([&] { return index() == 2; }, 400));
  // The book must be gone from its first use, or the checks below could see the sad-face mode
  // still running.
  ASSERT_TRUE(RunUntil([&] { return !book()->object()->activeInHierarchy(); }, 60));

  game::UIMgr* ui = game::UIMgr::Instance();
  // The book takes its mode from the page it is opened from, so this has to be set before
  // `OpenUI`; the happy face below shows that the stamp mode was chosen.
  ui->currentPage = game::UIInfo::EndingRoomPage;
  listener->StartRoutine(ui->OpenUI(game::UIInfo::ConsultationBookCutToPage));
  RunFrames(2);
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  EXPECT_NE(FaceShown().find("lion_happy"), std::string::npos) << FaceShown();
  // The lion is gone and the others keep their order.
  EXPECT_EQ(*data->currentRoomPatientDataList,
            (std::vector<std::string>{"elephant", "crocodile", "flytrap", "seal", "hippo"}));
  EXPECT_FALSE(book()->stampAnim->object()->activeSelf()) << "the stamp comes after a second";
  // With the two frames above this passes the one-second mark at which the stamp appears.
  RunSeconds(1.1);
  EXPECT_TRUE(book()->stampAnim->object()->activeSelf());
  EXPECT_EQ(index(), 2) << "the visit waits for the stamp";

  // The visit returns to step 0 with the room visible again while the book is still on screen; the
  // checks up to the next wait describe that moment.
  ASSERT_TRUE(RunUntil([&] { return index() == 0 && roomPage()->object()->activeInHierarchy(); }, 120));
  EXPECT_TRUE(data->currentPatientFinish);
  EXPECT_TRUE(book()->stamp->activeSelf());
  EXPECT_TRUE(book()->object()->activeSelf()) << "the book slides away over the room";
  EXPECT_FALSE(room("AnimalRoom")->Patient("lion")->activeSelf());
  // Still held here, which gives the null check after the next wait its meaning: the record is
  // dropped between the two.
  ASSERT_NE(data->currentPatientData, nullptr);

  ASSERT_TRUE(RunUntil([&] { return !book()->object()->activeSelf(); }, 200));
  EXPECT_EQ(data->currentPatientData, nullptr) << "the record is dropped as the book goes";
  EXPECT_FALSE(book()->stampAnim->object()->activeSelf());
}

// Covers what a tap on a book sets and clears, how often the room is told to refresh, and the two
// outcomes of the close button.
TEST_F(BookTest, TheBookChooserSetsTheRoomOrGoesHome) {
  game::UIMgr* ui = game::UIMgr::Instance();
  int refreshes = 0;
  game::Msg::Add(
      "RefreshRoom", [&] { ++refreshes; }, listener);
  listener->StartRoutine(ui->OpenUI(game::UIInfo::ConsultationBookSubPage));
  RunFrames(3);
  engine::SceneObject* chooser = PageObject(int(game::UIInfo::ConsultationBookSubPage));
  ASSERT_NE(chooser, nullptr);
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  // Leftovers of an earlier visit, set by hand so that the tap's clearing of them can be seen.
  data->currentPatientName = "seal";
  data->currentPatientFinish = true;

  TapAndSettle(chooser->FindPath("OccupationBook"));
  EXPECT_EQ(data->currentConsultationRoomName, "OccupationRoom");
  EXPECT_EQ(data->currentPatientName, "");
  EXPECT_FALSE(data->currentPatientFinish);
  EXPECT_EQ(refreshes, 1);
  TapAndSettle(chooser->FindPath("AnimalBook"));
  EXPECT_EQ(data->currentConsultationRoomName, "AnimalRoom");
  // One more than before: each of the two taps sent a single refresh.
  EXPECT_EQ(refreshes, 2);

  // With a room chosen, closing does nothing; without one, it goes home.
  listener->StartRoutine(ui->OpenUI(game::UIInfo::ConsultationRoomPage));
  RunSeconds(0.6);
  // The main page is hidden first, so that it staying hidden proves the close button did nothing.
  ui->CloseUI(game::UIInfo::MainPage);
  TapAndSettle(chooser->FindPath("Close"));
  EXPECT_FALSE(mainPage()->object()->activeSelf());
  // With the room's name gone, the same button now opens the main page and hides the room.
  data->ClearRoomName();
  TapAndSettle(chooser->FindPath("Close"));
  EXPECT_TRUE(mainPage()->object()->activeSelf());
  EXPECT_FALSE(roomPage()->object()->activeSelf());
}

}  // namespace
}  // namespace rooms_test
