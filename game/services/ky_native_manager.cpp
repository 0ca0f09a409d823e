#include "game/services/ky_native_manager.h"

#include <cctype>
#include <cstdlib>

namespace kytheon::util {
namespace {
std::string& Override() {
  static std::string code;
  return code;
}
}  // namespace

std::string KyNativeManager::NormaliseCountry(const std::string& code) {
  if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
      !std::isalpha(static_cast<unsigned char>(code[1])))
    return "";
  return {char(std::toupper(static_cast<unsigned char>(code[0]))),
          char(std::toupper(static_cast<unsigned char>(code[1])))};
}

std::string KyNativeManager::CountryOfLocale(const std::string& locale) {
  const size_t underscore = locale.find('_');
  if (underscore == std::string::npos) return "";
  const size_t end = locale.find_first_of(".@", underscore);
  return NormaliseCountry(
      locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1));
}

void KyNativeManager::SetCountryOverride(const std::string& code) { Override() = NormaliseCountry(code); }

std::string KyNativeManager::GetCountryCodeFromNative() {
  if (!Override().empty()) return Override();
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return CountryOfLocale(v);
  }
  return "";
}

}  // namespace kytheon::util
