// The contents language, the code table, and the game's chosen language.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "game/base/game_data.h"
#include "game/base/msg.h"
#include "game/services/ky_language_manager.h"
#include "game/services/language_code.h"

using engine::Log;
using engine::StoredSettings;
using engine::SystemLanguage;
using game::GameData;
using kytheon::util::KyLanguageManager;
using kytheon::util::LanguageCode;
namespace lang = kytheon::util::languages;

namespace {

// Checks how the contents language, the language codes and the game's own current language are
// picked, stored and read back. The tests set the system language on engine::Application, call
// KyLanguageManager or GameData, and compare the answer with the stored "contentsLanguage" or
// "CurLanguage" number. That state is shared by the whole process, so the LanguageTest fixture
// clears it before and after its tests. The LanguageCodeTest cases only look things up in the code
// table and use no fixture.
class Listener : public engine::Named<Listener> {};

class LanguageTest : public ::testing::Test {
 protected:
  // A stored choice outlives KyLanguageManager::ResetForTests, as the first-start test relies on.
  // Settings and manager must both be cleared for a test to begin with no language chosen.
  void SetUp() override {
    game::ResetSingletonsForTests();
    game::Msg::Cleanup();
    engine::Application::ResetForTests();
    StoredSettings::Get().DeleteAll();
    KyLanguageManager::ResetForTests();
    Log::SetEcho(false);
    // Emptied so that a later Log::Contains can match only what the test itself caused.
    Log::Clear();
  }
  void TearDown() override {
    StoredSettings::Get().DeleteAll();
    KyLanguageManager::ResetForTests();
    engine::Application::SetSystemLanguage(SystemLanguage::English);
    game::Msg::Cleanup();
    game::ResetSingletonsForTests();
  }
  // As a member it is built before SetUp and destroyed after TearDown. The video path test sets
  // the screen size through it.
  engine::Runtime rt;
};

TEST(LanguageCodeTest, EveryValueOfTheNumberingHasItsCode) {
  struct Case {
    SystemLanguage language;
    const char* code;
  };
  // Several values may share one code, as the three Chinese ones do with "zh". Values without a
  // code give an empty string, and so do numbers outside the table: 44 is one past the last row
  // and -1 is below the first.
  const Case cases[] = {
      {lang::Afrikaans, "af"},
      {lang::Basque, "eu"},
      {lang::Chinese, "zh"},
      {lang::Czech, "cs"},
      {lang::Dutch, "nl"},
      {lang::English, "en"},
      {lang::Faroese, "fo"},
      {lang::Greek, "el"},
      {lang::Hebrew, "he"},
      {lang::Hungarian, "hu"},
      {lang::Icelandic, "is"},
      {lang::Indonesian, "id"},
      {lang::Japanese, "ja"},
      {lang::Korean, "ko"},
      {lang::Norwegian, "no"},
      {lang::Portuguese, "pt"},
      {lang::Romanian, "ro"},
      {lang::Russian, "ru"},
      {lang::Slovak, "sk"},
      {lang::Slovenian, "sl"},
      {lang::Spanish, "es"},
      {lang::Swedish, "sv"},
      {lang::Ukrainian, "uk"},
      {lang::Vietnamese, "vi"},
      {lang::ChineseSimplified, "zh"},
      {lang::ChineseTraditional, "zh"},
      {lang::SerboCroatian, ""},
      {lang::Hindi, ""},
      {lang::Unknown, ""},
      {SystemLanguage(44), ""},
      {SystemLanguage(-1), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageCode::GetCode(c.language), c.code) << int(c.language);
}

TEST(LanguageCodeTest, TheTableFollowsTheNumberingWithoutGaps) {
  // The numbering is stored; a row out of place would give a stored value another language.
  int expected = 0;
  // Rows must run 0, 1, 2 and so on, so the counter ends at the row count: 44 rows hold the values
  // 0 to 43.
  for (const LanguageCode::Entry& e : LanguageCode::kTable) EXPECT_EQ(e.value, expected++) << e.name;
  EXPECT_EQ(expected, 44);
  EXPECT_EQ(LanguageCode::NameOf(lang::Portuguese), "Portuguese");
  EXPECT_EQ(int(lang::Portuguese), 28);
  EXPECT_EQ(int(lang::Spanish), 34);
}

TEST_F(LanguageTest, FirstStartTakesAUsablePhoneLanguageElseEnglishAndStoresIt) {
  struct Case {
    SystemLanguage phone;
    SystemLanguage contents;
  };
  // Korean and English phones keep their language; Japanese and Traditional Chinese ones fall back
  // to English.
  for (Case c :
       {Case{SystemLanguage::Korean, SystemLanguage::Korean}, Case{SystemLanguage::Japanese, SystemLanguage::English},
        Case{SystemLanguage::English, SystemLanguage::English},
        Case{SystemLanguage::ChineseTraditional, SystemLanguage::English}}) {
    StoredSettings::Get().DeleteAll();
    KyLanguageManager::ResetForTests();
    engine::Application::SetSystemLanguage(c.phone);
    EXPECT_EQ(KyLanguageManager::ContentsLanguage(), c.contents) << int(c.phone);
    // The default -999 is no language number, so a missing entry cannot pass for a stored one.
    EXPECT_EQ(StoredSettings::Get().GetInt("contentsLanguage", -999), int(c.contents)) << int(c.phone);
    // Stored means kept: a later run on the same phone reads it back, even
    // after the phone changed language.
    KyLanguageManager::ResetForTests();
    // Korean is usable, so choosing afresh would now give Korean. The cases that expect English
    // therefore prove that the stored value wins over the phone.
    engine::Application::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(KyLanguageManager::ContentsLanguage(), c.contents) << int(c.phone);
  }
}

TEST_F(LanguageTest, SettingAnUnusableLanguageIsLoggedAndChangesNothing) {
  // With a Korean phone, English can only come from the explicit call, not from the first-start
  // choice.
  engine::Application::SetSystemLanguage(SystemLanguage::Korean);
  KyLanguageManager::SetContentsLanguage(SystemLanguage::English);
  ASSERT_EQ(KyLanguageManager::ContentsLanguage(), SystemLanguage::English);

  KyLanguageManager::SetContentsLanguage(SystemLanguage::Japanese);
  EXPECT_TRUE(Log::Contains("Japanese"));
  EXPECT_EQ(KyLanguageManager::ContentsLanguage(), SystemLanguage::English);
  // The rejected call must leave the stored number alone too, or the next run would start in
  // Japanese or fall back again.
  EXPECT_EQ(StoredSettings::Get().GetInt("contentsLanguage"), int(SystemLanguage::English));

  KyLanguageManager::SetContentsLanguage(SystemLanguage::Korean);
  EXPECT_EQ(KyLanguageManager::ContentsLanguage(), SystemLanguage::Korean);
  EXPECT_EQ(StoredSettings::Get().GetInt("contentsLanguage"), int(SystemLanguage::Korean));
}

TEST_F(LanguageTest, TheCodeIsKoForKoreanAndEnForEveryOtherLanguage) {
  EXPECT_EQ(KyLanguageManager::GetLanguageCode(SystemLanguage::Korean), "ko");
  // Portuguese is "pt" in the LanguageCode table but "en" here: this function answers only with
  // the languages that have contents.
  for (SystemLanguage l : {SystemLanguage::English, lang::Portuguese, SystemLanguage::Japanese, SystemLanguage::Chinese,
                           SystemLanguage::Hindi})
    EXPECT_EQ(KyLanguageManager::GetLanguageCode(l), "en") << int(l);
}

TEST_F(LanguageTest, CodeOfTheUnknownLanguageFollowsTheGamesLanguage) {
  engine::Application::SetSystemLanguage(SystemLanguage::Korean);
  EXPECT_EQ(KyLanguageManager::GetLanguageCode(SystemLanguage::Unknown), "ko") << "no stored choice: the device's";
  // The device stays Korean, so "en" shows that the game's choice goes before the device language.
  GameData::Instance()->ChangeLanguage(SystemLanguage::English);
  EXPECT_EQ(KyLanguageManager::GetLanguageCode(SystemLanguage::Unknown), "en");
  GameData::Instance()->ChangeLanguage(SystemLanguage::Korean);
  EXPECT_EQ(KyLanguageManager::GetLanguageCode(SystemLanguage::Unknown), "ko");
}

TEST_F(LanguageTest, ChineseDevicesFoldIntoChineseUntilALanguageIsChosen) {
  for (SystemLanguage device :
       {SystemLanguage::ChineseTraditional, SystemLanguage::ChineseSimplified, SystemLanguage::Chinese}) {
    StoredSettings::Get().DeleteAll();
    engine::Application::SetSystemLanguage(device);
    EXPECT_EQ(int(GameData::GetCurLanguage()), 6) << int(device);
  }
  // Folding touches Chinese only. Japanese passes through unchanged, although the contents
  // language would turn it into English.
  engine::Application::SetSystemLanguage(SystemLanguage::Japanese);
  EXPECT_EQ(GameData::GetCurLanguage(), SystemLanguage::Japanese);

  engine::Application::SetSystemLanguage(SystemLanguage::ChineseTraditional);
  GameData* data = GameData::Instance();
  data->ChangeLanguage(SystemLanguage::English);
  // 10 is the number of English. Once it is stored, the Traditional Chinese device no longer
  // matters.
  EXPECT_EQ(StoredSettings::Get().GetInt("CurLanguage", -1), 10);
  EXPECT_EQ(int(GameData::GetCurLanguage()), 10);
}

TEST_F(LanguageTest, ChangeLanguageTellsWhetherTheChoiceChangedAndAlwaysStoresAndAnnounces) {
  engine::Application::SetSystemLanguage(SystemLanguage::Korean);
  GameData* data = GameData::Instance();
  ASSERT_EQ(data->defaltLanguage, SystemLanguage::Korean);
  int events = 0;
  engine::SceneObject* listener = engine::SceneObject::Create("listener");
  auto* owner = listener->Add<Listener>();
  // The handler refers to the local counter, so it must not run after this test body has returned.
  game::Msg::Add(
      "ChangeLanguageEvent", [&events] { ++events; }, owner);

  data->ChangeLanguage(SystemLanguage::English);
  EXPECT_TRUE(data->isChangeLanguage);
  EXPECT_EQ(data->defaltLanguage, SystemLanguage::English);
  EXPECT_EQ(events, 1);

  // The key still holds 10 from the first call. Deleting it makes the second store visible even
  // though the language stays the same.
  StoredSettings::Get().DeleteKey("CurLanguage");
  data->ChangeLanguage(SystemLanguage::English);
  EXPECT_FALSE(data->isChangeLanguage);
  EXPECT_EQ(StoredSettings::Get().GetInt("CurLanguage", -1), 10) << "stored again";
  EXPECT_EQ(events, 2) << "sent again";
}

TEST_F(LanguageTest, VideoPathsTakeTheLanguageCodeAndTheScreenForm) {
  engine::Application::SetPersistentDataPath("/data/app");
  engine::Application::SetSystemLanguage(SystemLanguage::Korean);
  struct Case {
    int w, h;
    const char* form;
  };
  // The limit is 16:9, and exactly 16:9 still counts as "pad": 1920x1080 is 1.7778, while one
  // pixel more, 1921x1080, is 1.7787 and gives "phone".
  for (Case c :
       {Case{2048, 1536, "pad"}, Case{2400, 1080, "phone"}, Case{1920, 1080, "pad"}, Case{1921, 1080, "phone"}}) {
    rt.SetScreenSize(c.w, c.h);
    EXPECT_EQ(GameData::Instance()->PathVideo("video3"), std::string("/data/app/Videos/video3/ko/") + c.form)
        << c.w << "x" << c.h;
  }
  // The folder follows GetLanguageCode, so a Japanese game plays the videos in "en".
  GameData::Instance()->ChangeLanguage(SystemLanguage::Japanese);
  rt.SetScreenSize(2400, 1080);
  EXPECT_EQ(GameData::Instance()->PathVideo("video3"), "/data/app/Videos/video3/en/phone");
}

}  // namespace
