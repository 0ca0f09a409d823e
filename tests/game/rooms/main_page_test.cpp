// The main page played through its real asset: the carousel, the choice of a
// hospital, and the parental gate in front of the grown-ups' pages.
#include "game/hospital/main_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/stored_settings.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/base/server_address.h"
#include "game/hospital/consultation_room_page.h"
#include "game/hospital/contents_language_popup.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/hospital_kit.h"
#include "game/hospital/main_screen_scroller.h"
#include "game/services/ky_language_manager.h"
#include "game/services/ky_native_manager.h"
#include "game/services/parental_gate.h"
#include "game/ui/custom_btn_event.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/rooms/rooms_fixture.h"

namespace rooms_test {
namespace {

using engine::Log;
using game::GameData;
using game::HospitalDataMgr;
using kytheon::util::KyLanguageManager;

class MainPageTest : public RoomsTest {
 protected:
  static constexpr uint32_t kGateSeed = 2024;
  void SetUp() override {
    RoomsTest::SetUp();
    Boot();
  }
  engine::SceneObject* Button(const std::string& hospital) const {
    return Find("MainPage/Carousel/Content/" + hospital + "/Button");
  }
  engine::SceneObject* Hospital(const std::string& hospital) const {
    return Find("MainPage/Carousel/Content/" + hospital);
  }
  game::MainScreenScroller* scroller() const {
    return Find("MainPage/Carousel/Content")->Get<game::MainScreenScroller>();
  }
  game::ParentalGate* gate() const { return mainPage()->parentalGate.get(); }
  bool AdStripShown() const { return mainPage()->adObj->activeSelf(); }
  engine::SceneObject* Popup() const { return mainPage()->settingPopup.get(); }

  // The sum the gate asks for, read off its question as a grown-up would.
  int AnswerOnScreen() const {
    std::smatch m;
    const std::string q = gate()->questionText->text;
    EXPECT_TRUE(std::regex_match(q, m, std::regex(R"((\d+) \+ (\d+) = \?)"))) << q;
    return std::stoi(m[1]) + std::stoi(m[2]);
  }
  void TapDigit(int d) { Tap(Find("MainPage/ParentalGate/Panel/Keypad/Digit" + std::to_string(d))); }
  void TypeOnKeypad(int number) {
    TapDigit(number / 10);
    TapDigit(number % 10);
  }
  // Opens the gate by its button; the question comes from a fixed series,
  // so every run asks the same sums.
  void OpenGate(const char* button) {
    gate()->SeedQuestions(kGateSeed);
    TapAndSettle(Find(std::string("MainPage/TopBar/") + button));
    ASSERT_TRUE(gate()->showing());
    ASSERT_TRUE(gate()->object()->activeInHierarchy());
  }
};

TEST_F(MainPageTest, ShowsTheThreeHospitalsWithTheAnimalHospitalInTheMiddle) {
  EXPECT_FLOAT_EQ(Hospital("HospitalAnimal")->rect().localScale().x, 1.f);
  // 16:9 is not iPad-like: the side buttons are at 0.6, the video room at 0.7.
  EXPECT_FLOAT_EQ(Hospital("HospitalFinkoFamily")->rect().localScale().x, 0.6f);
  EXPECT_FLOAT_EQ(Hospital("HospitalVideo")->rect().localScale().x, 0.7f);
  EXPECT_TRUE(Button("HospitalAnimal")->Get<game::CustomBtn_Event>()->btnEnable);
  EXPECT_FALSE(Button("HospitalFinkoFamily")->Get<game::CustomBtn_Event>()->btnEnable);
  EXPECT_TRUE(AdStripShown());
  EXPECT_FALSE(mainPage()->downbObj->activeSelf());
}

TEST_F(MainPageTest, TappingTheAnimalHospitalTwiceStartsOneVisit) {
  Tap(Button("HospitalAnimal"));
  Frame();
  // The second tap's event arrives while the first choice is on its way (a
  // second finger, or a tap after the buttons' double-tap lock ran out): the
  // page's own guard holds.
  ASSERT_TRUE(mainPage()->object()->activeInHierarchy());
  ASSERT_TRUE(mainPage()->isSelect);
  game::Msg::Send("EnterHospitalAnimal");
  game::Msg::Send("EnterHospitalFinkoFamily");
  RunSeconds(2);
  EXPECT_EQ(Log::Count("Analytics event: select_animal"), 1);
  EXPECT_EQ(HospitalDataMgr::Instance()->currentConsultationRoomName, "AnimalRoom");
  EXPECT_TRUE(roomPage() && roomPage()->object()->activeInHierarchy());
  EXPECT_FALSE(mainPage()->object()->activeSelf());
}

TEST_F(MainPageTest, DraggingScalesTheButtonsAndReleasingSnapsToTheNearerOne) {
  // 1920x1080 shows the 2560x1440 canvas at 0.75 pixels per unit: dragging
  // 187.5 pixels left moves the carousel 250 units.
  glm::vec2 start = ScreenPointOf(Button("HospitalAnimal"));
  rt.pointer().Press(start);
  Frame();
  for (int i = 1; i <= 5; ++i) {
    rt.pointer().Move(start - glm::vec2(37.5f * i, 0));
    Frame();
  }
  EXPECT_NEAR(scroller()->DistanceToCenter(*Hospital("HospitalAnimal")), 250.f, 1.f);
  EXPECT_NEAR(Hospital("HospitalAnimal")->rect().localScale().x, 0.8f, 0.005f);
  // 650 units from the centre, the video room is still "away" at 0.7.
  EXPECT_NEAR(Hospital("HospitalVideo")->rect().localScale().x, 0.7f, 0.005f);

  // Past half way to the video room, then let go: it snaps to the centre.
  for (int i = 6; i <= 14; ++i) {
    rt.pointer().Move(start - glm::vec2(37.5f * i, 0));
    Frame();
  }
  rt.pointer().Release(start - glm::vec2(37.5f * 14, 0));
  Frame();
  EXPECT_NEAR(scroller()->DistanceToCenter(*Hospital("HospitalVideo")), 0.f, 0.5f);
  EXPECT_FLOAT_EQ(Hospital("HospitalVideo")->rect().localScale().x, 1.f);
  EXPECT_TRUE(Button("HospitalVideo")->Get<game::CustomBtn_Event>()->btnEnable);
  EXPECT_FALSE(Button("HospitalAnimal")->Get<game::CustomBtn_Event>()->btnEnable);
  RunSeconds(0.6);

  // Only the centred button reacts: the shrunk animal hospital ignores a tap.
  TapAndSettle(Button("HospitalAnimal"));
  EXPECT_EQ(Log::Count("Analytics event: select_animal"), 0);
  EXPECT_TRUE(mainPage()->object()->activeSelf());
}

TEST_F(MainPageTest, TheGateRefusesTapsThatAreNotTheAnswer) {
  OpenGate("Settings");
  const int answer = AnswerOnScreen();
  ASSERT_GE(answer, 20);
  ASSERT_LE(answer, 98);
  // A child mashing one key: the second tap ends the try, and it is wrong
  // (the key is the sum's first digit, or the next one when the sum is a
  // double digit itself).
  int key = answer / 10;
  if (key * 11 == answer) ++key;
  const int mashed = key * 11;
  TapDigit(key);
  EXPECT_TRUE(gate()->showing()) << "one digit is not an answer yet";
  EXPECT_EQ(gate()->answerText->text, std::to_string(key) + " _");
  TapDigit(key);
  ASSERT_NE(mashed, answer);
  EXPECT_FALSE(gate()->showing());
  EXPECT_FALSE(gate()->object()->activeSelf());
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FALSE(GameData::Instance()->isOpenPop);
  EXPECT_TRUE(AdStripShown()) << "a failed gate leaves the page as it was";

  // Taps on the dimmed backdrop around the question do nothing either.
  OpenGate("Settings");
  Tap(glm::vec2(60, 540));
  Tap(glm::vec2(1860, 100));
  EXPECT_TRUE(gate()->showing());
  Tap(Find("MainPage/ParentalGate/Panel/Close"));
  EXPECT_FALSE(gate()->showing());
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(MainPageTest, EveryWrongSumFailsAndANewQuestionComesEachTime) {
  // Every two-digit entry but the sum is refused (checked on the gate itself,
  // one opening per entry), and each opening asks again.
  OpenGate("Settings");
  int typedWrong = 0;
  int refused = 0;
  int sameAsBefore = 0;
  std::set<std::pair<int, int>> questions;
  std::string question = gate()->questionText->text;
  for (int typed = 10; typed <= 99; ++typed) {
    if (!gate()->showing()) {
      gate()->Show([&](bool passed) { refused += passed ? 0 : 1; });
      sameAsBefore += gate()->questionText->text == question ? 1 : 0;
      question = gate()->questionText->text;
    }
    questions.insert({gate()->first(), gate()->second()});
    EXPECT_EQ(question, std::to_string(gate()->first()) + " + " + std::to_string(gate()->second()) + " = ?");
    int answer = gate()->first() + gate()->second();
    if (typed == answer) continue;
    ++typedWrong;
    gate()->TypeDigit(typed / 10);
    gate()->TypeDigit(typed % 10);
    EXPECT_FALSE(gate()->showing());
  }
  // The first wrong entry answers the page's own opening, not the counter.
  EXPECT_EQ(refused, typedWrong - 1);
  // 1600 questions to draw from: a repeat at the next opening is rare.
  EXPECT_LE(sameAsBefore, 1);
  EXPECT_GE(questions.size(), 80u);
}

TEST_F(MainPageTest, TheRightAnswerOpensTheLanguagePopupAndTheChoiceIsStored) {
  OpenGate("Settings");
  TypeOnKeypad(AnswerOnScreen());
  ASSERT_TRUE(RunUntil([&] { return Popup() != nullptr; }, 30));
  EXPECT_TRUE(GameData::Instance()->isOpenPop);
  EXPECT_FALSE(AdStripShown());
  EXPECT_EQ(Log::Count("Analytics event: OpenSettingUI"), 1);
  EXPECT_EQ(Popup()->parent()->name(), "Pop");
  RunSeconds(0.6);

  // While the popup is open, "RefrashAd" changes nothing.
  game::Msg::Send("RefrashAd");
  EXPECT_FALSE(AdStripShown());

  TapAndSettle(Popup()->FindPath("Panel/Korean"));
  EXPECT_EQ(KyLanguageManager::ContentsLanguage(), engine::SystemLanguage::Korean);
  EXPECT_EQ(engine::StoredSettings::Get().GetInt("contentsLanguage", -999), 23);
  EXPECT_EQ(GameData::Instance()->defaltLanguage, engine::SystemLanguage::Korean);
  EXPECT_EQ(KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown), "ko");
  EXPECT_TRUE(Popup()->FindPath("Panel/Korean/Selected")->activeSelf());
  EXPECT_FALSE(Popup()->FindPath("Panel/English/Selected")->activeSelf());

  TapAndSettle(Popup()->FindPath("Panel/English"));
  EXPECT_EQ(engine::StoredSettings::Get().GetInt("contentsLanguage", -999), 10);
  EXPECT_EQ(KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown), "en");

  // Closing brings the ad strip back and the popup goes half a second later.
  engine::Ref<engine::SceneObject> popup = Popup();
  Tap(popup->FindPath("Panel/Close"));
  EXPECT_FALSE(GameData::Instance()->isOpenPop);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_TRUE(AdStripShown());
  RunSeconds(0.6);
  EXPECT_FALSE(popup.alive());
}

TEST_F(MainPageTest, TheMoreAppsPageOpensOnlyPastTheGate) {
  // A desktop with a window and a server: the page opens in the browser.
  std::vector<std::string> opened;
  kytheon::util::KyNativeManager::SetLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  ASSERT_TRUE(game::ServerAddress::Set("http://127.0.0.1:9"));
  const bool wasHeadless = engine::Application::headless();
  engine::Application::SetHeadless(false);
  OpenGate("MoreApps");
  TapDigit(0);
  TapDigit(0);  // never a sum of two numbers from 10 up
  EXPECT_TRUE(opened.empty());
  RunSeconds(0.6);
  OpenGate("MoreApps");
  TypeOnKeypad(AnswerOnScreen());
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:9/moreapps"});
  EXPECT_EQ(Popup(), nullptr);
  engine::Application::SetHeadless(wasHeadless);
  game::ServerAddress::Clear();
  kytheon::util::KyNativeManager::ResetForTests();
}

}  // namespace
}  // namespace rooms_test
