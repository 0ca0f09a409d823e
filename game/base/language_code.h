#pragma once
// Two-letter codes of the languages the game has contents for.
#include <string>

#include "engine/core/application.h"

namespace game {

class LanguageCode {
 public:
  // "ko" for Korean, "en" for English, "" for every language without contents.
  static std::string GetCode(engine::SystemLanguage language);
};

}  // namespace game
