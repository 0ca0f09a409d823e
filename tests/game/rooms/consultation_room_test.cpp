// The waiting rooms played through their real assets: who is shown, who
// calls out and when, the arrows and the banner colour, picking a patient,
// and the room after treatments.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/core/log.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/hospital/consultation_room_ctrl.h"
#include "game/hospital/consultation_room_page.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/main_page.h"
#include "game/hospital/room_patient_ctrl.h"
#include "game/ui/game_mgr.h"
#include "tests/game/rooms/rooms_fixture.h"

namespace rooms_test {
namespace {

using game::ConsultationRoomCtrl;
using game::HospitalDataMgr;

// The animal room's roster, split by the screen each patient waits on. Left followed by right
// gives the order of the waiting list, and the tests also treat patients in this order.
const std::vector<std::string> kAnimalLeft = {"elephant", "crocodile", "flytrap"};
const std::vector<std::string> kAnimalRight = {"lion", "seal", "hippo"};

// One speech mark coming on. The time is read after the frame that showed it, so it is exact to
// one frame.
struct Call {
  double at;
  std::string who;
};

class RoomTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    Boot();
    // Boot() has to come first because it creates the listener that this subscription is tied to.
    // The handler captures the fixture and keeps just the latest colour, so a check sees the last
    // message sent.
    game::Msg::Add(
        "AdBgOnlySetColor", [this](const std::string& c) { bannerColor = c; }, listener);
  }

  // Runs `seconds` and notes every patient whose speech mark comes on.
  std::vector<Call> ListenToCalls(ConsultationRoomCtrl* r, double seconds) {
    // A call is the change from silent to speaking. The set remembers whose mark was on in the
    // previous frame, so a mark lit for many frames counts once, and going dark lets the same
    // patient be noted again. The set starts empty, so a mark already lit on the first frame
    // counts too.
    std::vector<Call> calls;
    std::set<std::string> speaking;
    const double end = Now() + seconds;
    while (Now() < end) {
      Frame();
      for (const auto& ref : r->patients) {
        engine::SceneObject* figure = ref.get();
        game::RoomPatientCtrl* voice = figure ? figure->Get<game::RoomPatientCtrl>() : nullptr;
        // The mark must be active together with its parents, so a lit mark inside a hidden patient
        // is not a call. Figures that are gone or have no voice count as silent.
        bool on = voice && voice->lineObj && voice->lineObj->activeInHierarchy();
        if (on && !speaking.count(figure->name())) calls.push_back({Now(), figure->name()});
        if (on)
          speaking.insert(figure->name());
        else
          speaking.erase(figure->name());
      }
    }
    return calls;
  }

  // Three calls in a row must come from three patients: A B C A passes, while A B A fails at the
  // third call. This can hold over a long list only where at least three patients take turns.
  static void ExpectNoOneTwiceWithinThree(const std::vector<Call>& calls) {
    for (size_t i = 1; i < calls.size(); ++i) {
      EXPECT_NE(calls[i].who, calls[i - 1].who) << "call " << i;
      if (i >= 2) {
        EXPECT_NE(calls[i].who, calls[i - 2].who) << "call " << i;
      }
    }
  }

  // An empty list passes, so a test that needs calls to happen checks their number itself.
  static void ExpectOnlyFrom(const std::vector<Call>& calls, const std::vector<std::string>& who) {
    for (const Call& c : calls) EXPECT_NE(std::find(who.begin(), who.end(), c.who), who.end()) << c.who;
  }

  // Returns a copy, so a list taken before a treatment does not change with it. The arrow helpers
  // below go through the room page and need it to exist already.
  std::vector<std::string> Waiting() const { return *HospitalDataMgr::Instance()->currentRoomPatientDataList; }
  engine::SceneObject* LeftArrow() const { return roomPage()->leftBtn->object(); }
  engine::SceneObject* RightArrow() const { return roomPage()->rightBtn->object(); }

  std::string bannerColor;
};

TEST_F(RoomTest, TheAnimalRoomOpensOnItsLeftScreenAndTheCallsTakeTurns) {
  // Tapped directly and not through EnterHospital(), which runs another 0.6 s after the room
  // opens. That would move the starting point from which the first call is timed.
  Tap(Find("MainPage/Carousel/Content/HospitalAnimal/Button"));
  ASSERT_TRUE(RunUntil([&] { return room("AnimalRoom") && room("AnimalRoom")->object()->activeInHierarchy(); }));
  const double shown = Now();
  ConsultationRoomCtrl* r = room("AnimalRoom");
  ASSERT_EQ(r->patients.size(), 6u);
  for (const auto& p : r->patients) EXPECT_TRUE(p->activeSelf()) << p->name();
  EXPECT_EQ(Waiting(), (std::vector<std::string>{"elephant", "crocodile", "flytrap", "lion", "seal", "hippo"}));

  std::vector<Call> calls = ListenToCalls(r, 60);
  EXPECT_NEAR(r->ScrollPosition(), 0.f, 1e-3);
  EXPECT_FALSE(LeftArrow()->activeSelf());
  EXPECT_TRUE(RightArrow()->activeSelf());
  EXPECT_FALSE(mainPage()->object()->activeSelf());
  EXPECT_EQ(bannerColor, "45C2C7");

  ASSERT_GE(calls.size(), 3u);
  // Only a lower bound is checked; the 0.001 s of slack absorbs rounding in the clock.
  EXPECT_GE(calls.front().at - shown, 1.5 - 1e-3) << "the first call comes after 0.5 s and one more second";
  EXPECT_NE(calls.front().who, "elephant") << "never the first patient of the screen first";
  ExpectOnlyFrom(calls, kAnimalLeft);
  ExpectNoOneTwiceWithinThree(calls);
}

TEST_F(RoomTest, TheArrowsScrollInHalfASecondAndTheBannerTakesTheRoomsColour) {
  EnterHospital("HospitalAnimal");
  ConsultationRoomCtrl* r = room("AnimalRoom");
  Tap(RightArrow());
  // Read once the whole tap is over. The tolerance of 2.5/60 is about 0.042 s, so the scroll has
  // to arrive between roughly 0.458 s and 0.542 s after this moment.
  const double tapped = Now();
  ASSERT_TRUE(RunUntil([&] { return r->ScrollPosition() >= 0.999f; }, 120));
  // The click reaches the page one frame after the release.
  EXPECT_NEAR(Now() - tapped, 0.5, 2.5 / 60);
  EXPECT_FALSE(r->scrollRect->horizontal) << "no dragging between the automatic scrolls";
  // The position may reach the end in the very frame that stops RunUntil, so the room gets one
  // more frame before its colour and arrows are read.
  Frame();
  EXPECT_EQ(bannerColor, "fab543");
  EXPECT_TRUE(LeftArrow()->activeSelf());
  EXPECT_FALSE(RightArrow()->activeSelf());
  EXPECT_EQ(r->currentList, 1);
  RunSeconds(0.6);
  ExpectOnlyFrom(ListenToCalls(r, 16), kAnimalRight);

  Tap(LeftArrow());
  ASSERT_TRUE(RunUntil([&] { return r->ScrollPosition() <= 0.001f; }, 120));
  Frame();
  EXPECT_EQ(bannerColor, "45C2C7");
  EXPECT_TRUE(RightArrow()->activeSelf());
}

TEST_F(RoomTest, TheFamilyRoomsRightScreenHasItsOwnBannerColour) {
  Tap(Find("MainPage/Carousel/Content/HospitalFinkoFamily/Button"));  // shrunk: nothing happens
  RunSeconds(0.6);
  EXPECT_EQ(roomPage(), nullptr);
  // The message takes the place of dragging the carousel: the family hospital is off centre, where
  // its button ignores taps. The wait that follows uses the page's own check flag, as
  // EnterHospital() does.
  game::Msg::Send("EnterHospitalFinkoFamily");
  ASSERT_TRUE(RunUntil([&] { return room("FinkoFamilyRoom") && roomPage()->check; }));
  RunSeconds(0.6);
  ConsultationRoomCtrl* r = room("FinkoFamilyRoom");
  for (const char* name : {"momFinko", "brotherFinko", "daddyFinko", "sisterFinko", "grandmaFinko", "grandpaFinko"})
    EXPECT_NE(r->Patient(name), nullptr) << name;
  Tap(RightArrow());
  ASSERT_TRUE(RunUntil([&] { return r->ScrollPosition() >= 0.999f; }, 120));
  Frame();
  EXPECT_EQ(bannerColor, "f6b463");
}

TEST_F(RoomTest, APickIsFinalUntilThePageShowsAgain) {
  EnterHospital("HospitalAnimal");
  ConsultationRoomCtrl* r = room("AnimalRoom");
  Tap(r->Patient("elephant"));
  Frame();
  // Another patient tapped while the curtain closes.
  game::Msg::Send("PatientSelection", game::EventOptions{{"index", "crocodile"}});
  ASSERT_TRUE(RunUntil([&] { return game::GameMgr::Instance()->index >= 1; }, 120));
  RunSeconds(0.5);
  // Waiting for at least 1 and then comparing with exactly 1 after another half second shows that
  // the second selection did not push the flow a step further.
  EXPECT_EQ(game::GameMgr::Instance()->index, 1);
  EXPECT_EQ(HospitalDataMgr::Instance()->currentPatientName, "elephant");
  EXPECT_FALSE(HospitalDataMgr::Instance()->currentPatientFinish);
  // Two selections were sent but one is counted, and the log checks below show that it was the
  // first.
  EXPECT_EQ(game::GameData::Instance()->clickPeopleCount, 1);
  EXPECT_EQ(engine::Log::Count("Analytics event: elephant_click"), 1);
  EXPECT_EQ(engine::Log::Count("Analytics event: crocodile_click"), 0);
  EXPECT_TRUE(engine::Log::Contains("Analytics event: selectPeople hospitalName=AnimalRoom patientName=elephant num=1"));
  ASSERT_NE(HospitalDataMgr::Instance()->GetNpcData("elephant"), nullptr);
  EXPECT_FALSE(roomPage()->object()->activeSelf()) << "the book's step closes the room";
}

TEST_F(RoomTest, ATreatedPatientLeavesAndTheOtherTwoAlternate) {
  EnterHospital("HospitalAnimal");
  Treat("elephant");
  ConsultationRoomCtrl* r = room("AnimalRoom");
  ASSERT_TRUE(roomPage()->object()->activeInHierarchy());
  EXPECT_FALSE(r->Patient("elephant")->activeSelf());
  EXPECT_TRUE(r->Patient("crocodile")->activeSelf());
  EXPECT_EQ(Waiting(), (std::vector<std::string>{"crocodile", "flytrap", "lion", "seal", "hippo"}));
  EXPECT_NEAR(r->ScrollPosition(), 0.f, 1e-3);

  std::vector<Call> calls = ListenToCalls(r, 60);
  ASSERT_GE(calls.size(), 4u);
  ExpectOnlyFrom(calls, {"crocodile", "flytrap"});
  // Two patients alternate, the second of them first.
  EXPECT_EQ(calls.front().who, "flytrap");
  // With two patients left, A B A cannot be avoided, so the three-in-a-row rule is applied to the
  // first two calls alone. The loop below then compares neighbours, which for two names amounts to
  // strict alternation.
  ExpectNoOneTwiceWithinThree({calls.begin(), calls.begin() + 2});
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_NE(calls[i].who, calls[i - 1].who);

  // Then the hippo, from the right screen: the waiting list keeps roster order.
  Tap(RightArrow());
  // Longer than the half-second scroll, so the hippo has come to rest on the screen before Treat()
  // looks up its position and taps it.
  RunSeconds(0.8);
  Treat("hippo");
  EXPECT_EQ(Waiting(), (std::vector<std::string>{"crocodile", "flytrap", "lion", "seal"}));
  EXPECT_FALSE(r->Patient("hippo")->activeSelf());
  EXPECT_NEAR(r->ScrollPosition(), 1.f, 1e-3) << "the right screen still has patients";
}

// The room's music starts once each time the room shows: a second start in
// the same showing would play its opening again.
TEST_F(RoomTest, TheWaitingRoomMusicStartsOncePerShowing) {
  // The recorder is created before the room opens, so its first start is heard. The count runs on
  // through the test: 2 at the end means that the second showing added exactly one.
  engine::SoundStartRecorder heard;
  auto starts = [&] {
    const std::vector<std::string> names = heard.names();
    return std::count(names.begin(), names.end(), "waiting room");
  };
  EnterHospital("HospitalAnimal");
  RunSeconds(1);
  EXPECT_EQ(starts(), 1) << "entering the hospital";
  Treat("elephant");
  RunSeconds(1);
  EXPECT_EQ(starts(), 2) << "back in the room after a treatment";
}

TEST_F(RoomTest, AnEmptiedLeftScreenOpensOnTheRightWithTheLeftArrow) {
  EnterHospital("HospitalAnimal");
  // While someone still waits on the left, the room reopens there after a treatment, so the next
  // patient can be tapped without using an arrow.
  for (const std::string& name : kAnimalLeft) Treat(name);
  ConsultationRoomCtrl* r = room("AnimalRoom");
  EXPECT_NEAR(r->ScrollPosition(), 1.f, 1e-3);
  EXPECT_TRUE(LeftArrow()->activeSelf());
  EXPECT_FALSE(RightArrow()->activeSelf());
  EXPECT_EQ(bannerColor, "fab543");
  EXPECT_EQ(r->currentList, 1);
  std::vector<Call> calls = ListenToCalls(r, 60);
  ASSERT_GE(calls.size(), 4u);
  ExpectOnlyFrom(calls, kAnimalRight);
  ExpectNoOneTwiceWithinThree(calls);
}

TEST_F(RoomTest, TheLastPatientSendsTheChildHomeAndTheRoomFillsAgain) {
  EnterHospital("HospitalAnimal");
  for (const std::string& name : kAnimalLeft) Treat(name);
  // The left screen is empty by now and the room opens on the right, so these two are within reach
  // at once.
  for (const char* name : {"lion", "seal"}) Treat(name);
  // The steps of Treat() are spelled out for the last patient, so the main page is checked as soon
  // as the stamp is done and not after the 0.6 s that Treat() adds.
  PickPatient("hippo");
  ASSERT_TRUE(RunUntil([&] { return game::GameMgr::Instance()->index == 2; }, 400));
  FinishTreatment("hippo");
  EXPECT_TRUE(mainPage()->object()->activeInHierarchy());
  EXPECT_EQ(HospitalDataMgr::Instance()->currentConsultationRoomName, "");
  EXPECT_TRUE(Waiting().empty());

  RunSeconds(0.6);
  EnterHospital("HospitalAnimal");
  ConsultationRoomCtrl* r = room("AnimalRoom");
  for (const auto& p : r->patients) EXPECT_TRUE(p->activeSelf()) << p->name();
  // The second visit starts from the full roster of six although all of them were treated in the
  // first.
  EXPECT_EQ(Waiting().size(), 6u);
  EXPECT_NEAR(r->ScrollPosition(), 0.f, 1e-3);
  EXPECT_TRUE(RightArrow()->activeSelf());
  EXPECT_FALSE(LeftArrow()->activeSelf());
}

}  // namespace
}  // namespace rooms_test
