/*
 * Gives an empty code for languages without contents, where ContentsCode falls back to English.
 */
#include "game/base/language_code.h"

namespace game {

std::string LanguageCode::GetCode(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::Korean:
      return "ko";
    case engine::SystemLanguage::English:
      return "en";
    default:
      return "";
  }
}

}  // namespace game
