// The link checks of KyNativeManager, apart from the rest of the native
// bridge: the program's options check a link given on the command line with
// them, before anything of the kit is up.
#include <cctype>
#include <string>

#include "game/services/ky_native_manager.h"

namespace kytheon::util {

std::string KyNativeManager::SchemeOf(const std::string& urlscheme) {
  std::string scheme = urlscheme.substr(0, urlscheme.find(':'));
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return "";
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '.' && c != '-') return "";
  return scheme;
}

bool KyNativeManager::IsValidURL(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || SchemeOf(url).empty()) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7f) return false;
  return true;
}

}  // namespace kytheon::util
