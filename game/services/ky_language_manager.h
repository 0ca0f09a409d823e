#pragma once
// The contents language: which of the game's two content languages (Korean,
// English) voices, videos and texts are taken in, and the code ("ko"/"en")
// that every voice, video and download path carries.
//
//   std::string code = KyLanguageManager::GetLanguageCode(engine::SystemLanguage::Unknown);  // the game's language
//
// The setting is stored under "contentsLanguage" (an int of the system-language
// numbering) and cached for the run once set.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"

namespace kytheon::util {

class KyLanguageManager {
 public:
  // Used when the phone's language has no contents.
  static constexpr engine::SystemLanguage defaltLanguage = engine::SystemLanguage::English;
  // The languages the game has contents for, in the order the settings show them.
  static const std::vector<engine::SystemLanguage> usableLanguages;

  // The contents language: the value set in this run, else the stored one,
  // else (first start) the phone's language when usable, otherwise English;
  // the first-start value is stored before it is returned.
  static engine::SystemLanguage ContentsLanguage();
  // Sets the contents language when it is usable (stored and cached); any
  // other language is logged and changes nothing.
  static void SetContentsLanguage(engine::SystemLanguage language);

  // The code of the paths: "ko" for Korean, "en" for every other language.
  // The unknown language (43) stands for the game's current language
  // (GameData::GetCurLanguage), which is how the game asks for its own code.
  static std::string GetLanguageCode(engine::SystemLanguage language);

  static bool IsUsableLanguage(engine::SystemLanguage language);

  // Tests: forgets the value cached in this run.
  static void ResetForTests();

 private:
  // Stores a usable language ("zh" languages as Chinese), caches it and saves.
  static engine::SystemLanguage Store(engine::SystemLanguage language);
  static std::optional<engine::SystemLanguage> contentslLanguage;
};

}  // namespace kytheon::util
