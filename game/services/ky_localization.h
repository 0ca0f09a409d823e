#pragma once
// KyLocalization: the kit's texts in the contents language, looked up by
// term from the table "Localization/KyTerms" ({"term": {"en": ..., "ko": ...}}).
// A term the table lacks reads as the term itself, as a missing translation
// shows on screen; a missing or damaged table is logged once.
#include <string>

namespace kytheon::util {

class KyLocalization {
 public:
  static constexpr const char* kTable = "Localization/KyTerms";
  static std::string GetTermTranslation(const std::string& term);
  // Tests: read the table again on the next lookup.
  static void ResetForTests();
};

}  // namespace kytheon::util
