#pragma once
// Two-letter codes of the languages the game has contents for.
#include <string>

#include "engine/core/application.h"

namespace game {

class LanguageCode {
 public:
  // "ko" for Korean, "en" for English, "" for every language without contents.
  static std::string GetCode(engine::SystemLanguage language);
  // The code a voice, video or download path carries for `language`: "ko" for
  // Korean, "en" for every other language (English contents stand in).
  static std::string ContentsCode(engine::SystemLanguage language) {
    return language == engine::SystemLanguage::Korean ? "ko" : "en";
  }
};

}  // namespace game
