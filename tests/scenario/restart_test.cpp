// A parent's choice survives a restart: Korean chosen by taps past the
// parental gate on an English phone, then the game started again on the same
// data folder.
#include <algorithm>
#include <regex>
#include <string>

#include "game/hospital/main_page.h"
#include "game/services/ky_language_manager.h"
#include "game/services/parental_gate.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/support/globals.h"

namespace scenario_test {
namespace {

using kytheon::util::KyLanguageManager;

class RestartTest : public GameScenario {
 protected:
  game::MainPage* mainPage() {
    engine::SceneObject* o = Find("MainPage");
    return o ? o->Get<game::MainPage>() : nullptr;
  }
  // The sum the gate asks, read off its question as a grown-up would.
  int AnswerOnScreen() {
    std::smatch m;
    const std::string q = mainPage()->parentalGate->questionText->text;
    EXPECT_TRUE(std::regex_match(q, m, std::regex(R"((\d+) \+ (\d+) = \?)"))) << q;
    return std::stoi(m[1]) + std::stoi(m[2]);
  }
};

TEST_F(RestartTest, KoreanChosenInTheSettingsIsStillTheLanguageAfterARestart) {
  StartGame("en");
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 2));
  Wait(0.6);
  EXPECT_EQ(KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown), "en");
  Tap("MainPage/TopBar/Settings");
  ASSERT_TRUE(StepUntil([&] { return mainPage()->parentalGate->showing(); }, 1));
  const std::string englishTitle = mainPage()->parentalGate->titleText->text;
  const int answer = AnswerOnScreen();
  Tap("MainPage/ParentalGate/Panel/Keypad/Digit" + std::to_string(answer / 10));
  Tap("MainPage/ParentalGate/Panel/Keypad/Digit" + std::to_string(answer % 10));
  ASSERT_TRUE(StepUntil([&] { return mainPage()->settingPopup.alive(); }, 2)) << "the settings popup opens";
  Wait(0.6);
  Tap(mainPage()->settingPopup->FindPath("Panel/Korean"));
  Wait(0.6);
  ASSERT_EQ(KyLanguageManager::ContentsLanguage(), engine::SystemLanguage::Korean);

  // The program ends and starts again, the phone still set to English.
  host_.reset();
  test_support::ResetGlobals();
  StartGame("en");
  ASSERT_TRUE(StepUntil([&] { return Shown("MainPage"); }, 2));
  EXPECT_EQ(KyLanguageManager::ContentsLanguage(), engine::SystemLanguage::Korean);
  // And a parent sees it: the gate asks in Korean now.
  Wait(0.6);
  Tap("MainPage/TopBar/Settings");
  ASSERT_TRUE(StepUntil([&] { return mainPage()->parentalGate->showing(); }, 1));
  const std::string title = mainPage()->parentalGate->titleText->text;
  EXPECT_NE(title, englishTitle);
  EXPECT_TRUE(std::any_of(title.begin(), title.end(), [](char c) { return (unsigned char)c >= 0x80; }))
      << title << " is not Korean";
}

}  // namespace
}  // namespace scenario_test
