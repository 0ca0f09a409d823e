#pragma once
// KyNativeManager: what the kit asks the device itself. On the desktop the
// country comes from `--country` when given, else from the locale of the
// environment (LC_ALL, LC_MESSAGES, LANG: "ko_KR.UTF-8" is "KR"); "" when
// neither says.
#include <string>

namespace kytheon::util {

class KyNativeManager {
 public:
  // The two-letter country code in upper case, or "".
  static std::string GetCountryCodeFromNative();
  // The country the program was told (`--country`); "" goes back to the locale.
  static void SetCountryOverride(const std::string& code);
  // The country of a locale name ("ko_KR.UTF-8" → "KR"); "" when it has none.
  static std::string CountryOfLocale(const std::string& locale);
  // A two-letter code in upper case, or "" when `code` is not two letters.
  static std::string NormaliseCountry(const std::string& code);
};

}  // namespace kytheon::util
